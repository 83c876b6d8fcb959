// The magnet systems and field points whose every output is pinned to its last bit in
// golden_values.inc. The generator (make_golden_values.cpp) and the test (golden_test.cpp) read
// this one list, so a case added here is a case of both.
#pragma once

#include <array>

#include "model/model.h"

namespace model_golden {

struct GoldenCase {
  const char* name;
  model::MagnetSystem system;  // x0 and z0 are the field point, in the pair's frame
};

// One system: magnet 1, magnet 2, the gap and the point; dZ follows from s.
constexpr model::MagnetSystem System(long double D11, long double D12, long double h1,
                                     long double Br1, long double Orient1, long double D21,
                                     long double D22, long double h2, long double Br2,
                                     long double s, long double x0, long double z0) {
  model::MagnetSystem m;
  m.D11 = D11;
  m.D12 = D12;
  m.h1 = h1;
  m.Br1 = Br1;
  m.Orient1 = Orient1;
  m.D21 = D21;
  m.D22 = D22;
  m.h2 = h2;
  m.Br2 = Br2;
  m.s = s;
  m.dZ = s + h1 / 2 + h2 / 2;
  m.x0 = x0;
  m.z0 = z0;
  return m;
}

// Shapes the window meets (its default rings, solid cylinders), the frame's special places
// (axis, mid-plane, a face's rim, inside a magnet, a side face), and the extremes of size and
// distance that the fixed rules still take.
inline constexpr std::array kShapes = {
    GoldenCase{"window rings, gap 0, at origin",
               System(0.01L, 0.03L, 0.02L, 0.9L, 1, 0.01L, 0.03L, 0.02L, 0.9L, 0, 0, 0)},
    GoldenCase{
        "window rings, like poles down, off axis",
        System(0.01L, 0.03L, 0.02L, 0.9L, -1, 0.01L, 0.03L, 0.02L, 0.9L, 0.005L, 0.012L, 0.003L)},
    GoldenCase{
        "window rings, point on magnet 2's bottom outer rim",
        System(0.01L, 0.03L, 0.02L, 0.9L, 1, 0.01L, 0.03L, 0.02L, 0.9L, 0.004L, 0.015L, 0.002L)},
    GoldenCase{
        "window rings, point on magnet 1's top inner rim",
        System(0.01L, 0.03L, 0.02L, 0.9L, 1, 0.01L, 0.03L, 0.02L, 0.9L, 0.004L, 0.005L, -0.002L)},
    GoldenCase{
        "window rings, point inside magnet 1",
        System(0.01L, 0.03L, 0.02L, 0.9L, 1, 0.01L, 0.03L, 0.02L, 0.9L, 0.002L, 0.01L, -0.011L)},
    GoldenCase{
        "window rings, point on magnet 2's outer side face",
        System(0.01L, 0.03L, 0.02L, 0.9L, 1, 0.01L, 0.03L, 0.02L, 0.9L, 0.002L, 0.015L, 0.011L)},
    GoldenCase{"solid cylinders, attracting, on axis",
               System(0, 0.02L, 0.02L, 1.3L, 1, 0, 0.02L, 0.02L, 1.3L, 0.002L, 0, 0.0005L)},
    GoldenCase{"solid cylinders, repelling, in the hole's place",
               System(0, 0.02L, 0.02L, 1.3L, -1, 0, 0.02L, 0.02L, 1.3L, 0.002L, 0.003L, 0)},
    GoldenCase{"solid cylinders, touching",
               System(0, 0.02L, 0.02L, 1.3L, 1, 0, 0.02L, 0.02L, 1.3L, 0, 0.005L, 0)},
    GoldenCase{"unequal cylinders and remanences",
               System(0, 0.05L, 0.01L, 1.2L, 1, 0, 0.012L, 0.03L, 0.4L, 0.003L, 0.02L, 0.02L)},
    GoldenCase{"ring over cylinder of its hole's size",
               System(0.02L, 0.04L, 0.01L, 1.1L, 1, 0, 0.02L, 0.01L, 1.1L, 0.001L, 0.01L, 0.0005L)},
    GoldenCase{"cylinder centred in a ring's hole",
               System(0.03L, 0.05L, 0.02L, 0.9L, 1, 0, 0.02L, 0.02L, 0.9L, -0.02L, 0.012L, 0)},
    GoldenCase{"cylinder partly in a ring's hole", System(0.03L, 0.05L, 0.02L, 0.9L, -1, 0, 0.02L,
                                                          0.02L, 0.9L, -0.013L, 0.02L, -0.004L)},
    GoldenCase{"ring inside a ring, nested", System(0.04L, 0.06L, 0.01L, 1.0L, 1, 0.02L, 0.038L,
                                                    0.01L, 1.0L, -0.01L, 0.03L, 0.001L)},
    GoldenCase{"magnet 1 above magnet 2",
               System(0, 0.02L, 0.01L, 1.0L, 1, 0, 0.03L, 0.01L, 0.8L, -0.025L, 0.004L, 0.001L)},
    GoldenCase{"near-equal radii",
               System(0, 0.02L, 0.01L, 1.3L, 1, 0, 0.0201L, 0.01L, 1.3L, 0.001L, 0.01L, 0)},
    GoldenCase{"thin discs",
               System(0, 0.04L, 0.0005L, 1.2L, 1, 0, 0.04L, 0.0005L, 1.2L, 0.0002L, 0.01L, 0.001L)},
    GoldenCase{"thin-walled rings", System(0.0398L, 0.04L, 0.01L, 1.2L, 1, 0.0398L, 0.04L, 0.01L,
                                           1.2L, 0.001L, 0.0199L, 0)},
    GoldenCase{"long rods",
               System(0, 0.004L, 0.1L, 1.3L, 1, 0, 0.004L, 0.1L, 1.3L, 0.01L, 0.003L, 0.05L)},
    GoldenCase{"far apart",
               System(0, 0.01L, 0.01L, 1.3L, 1, 0, 0.01L, 0.01L, 1.3L, 0.5L, 0.1L, 0.2L)},
    GoldenCase{"very far apart",
               System(0, 0.01L, 0.01L, 1.3L, 1, 0, 0.01L, 0.01L, 1.3L, 100, 0, 0)},
    GoldenCase{"micrometre magnets",
               System(0, 2e-6L, 1e-6L, 1.3L, 1, 0, 2e-6L, 1e-6L, 1.3L, 1e-7L, 1e-6L, 0)},
    GoldenCase{"kilometre magnets",
               System(500, 2000, 1000, 1.3L, -1, 500, 2000, 1000, 1.3L, 100, 700, 30)},
    GoldenCase{"no remanence in magnet 1",
               System(0.01L, 0.03L, 0.02L, 0, 1, 0.01L, 0.03L, 0.02L, 0.9L, 0.001L, 0.01L, 0)},
    GoldenCase{"ferrite rings, point far off axis",
               System(0.008L, 0.022L, 0.006L, 0.38L, -1, 0.008L, 0.022L, 0.006L, 0.38L, 0.004L,
                      0.2L, -0.05L)},
    GoldenCase{"point on the axis below both",
               System(0.01L, 0.03L, 0.02L, 0.9L, 1, 0.01L, 0.03L, 0.02L, 0.9L, 0.002L, 0, -0.04L)},
    GoldenCase{"point in magnet 2's hole", System(0.01L, 0.03L, 0.02L, 0.9L, 1, 0.01L, 0.03L, 0.02L,
                                                  0.9L, 0.002L, 0.002L, 0.01L)},
    GoldenCase{"large gap of ten diameters, repelling",
               System(0.01L, 0.03L, 0.02L, 0.9L, -1, 0.01L, 0.03L, 0.02L, 0.9L, 0.3L, 0.05L, 0.1L)},
};

// The window's rings and a pair of unequal cylinders over a range of gaps, each orientation, and
// points that move with the gap: the force's slice sum and the field's node sums in many
// roundings, so that a change of their order shows in some last bit; and a ring near the
// centre of a larger ring's hole.
inline constexpr std::size_t kSeriesLength = 24;
constexpr std::array<GoldenCase, 3 * kSeriesLength> GapSeries() {
  std::array<GoldenCase, 3 * kSeriesLength> series{};
  for (std::size_t k = 0; k < kSeriesLength; ++k) {
    const long double step = static_cast<long double>(k + 1);
    const long double orient = k % 2 == 0 ? 1 : -1;
    series[k] = {"window rings, gap series",
                 System(0.01L, 0.03L, 0.02L, 0.9L, orient, 0.01L, 0.03L, 0.02L, 0.9L,
                        0.0007L * step, 0.0011L * step, 0.0004L * step)};
    series[kSeriesLength + k] = {"unequal cylinders, gap series",
                                 System(0, 0.025L, 0.008L, 1.25L, orient, 0, 0.015L, 0.012L, 1.05L,
                                        0.0013L * step, 0.0009L * step, -0.0006L * step)};
    // Near the centre of the hole the force is a small difference of large slice terms.
    series[2 * kSeriesLength + k] = {
        "ring near the centre of a larger ring's hole",
        System(0.03L, 0.05L, 0.02L, 0.9L, orient, 0.01L, 0.02L, 0.02L, 0.9L,
               -0.02L + 0.00015L * step, 0.014L, 0.0001L * step)};
  }
  return series;
}

template <std::size_t A, std::size_t B>
constexpr std::array<GoldenCase, A + B> Joined(const std::array<GoldenCase, A>& a,
                                               const std::array<GoldenCase, B>& b) {
  std::array<GoldenCase, A + B> all{};
  for (std::size_t i = 0; i < A; ++i)
    all[i] = a[i];
  for (std::size_t i = 0; i < B; ++i)
    all[A + i] = b[i];
  return all;
}

inline constexpr auto kCases = Joined(kShapes, GapSeries());

}  // namespace model_golden
