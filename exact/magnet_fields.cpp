// Exact induction of each magnet and of the pair, placed in the model's frame.
#include <array>

#include "exact/exact.h"
#include "exact/far_field.h"
#include "exact/ring_field.h"
#include "model/frame.h"

namespace exact {
namespace {

using model::frame::Magnet1;
using model::frame::Magnet2;

// A magnet with the distances from the point's height up to its top face and down to its bottom
// face, each one subtraction from the face's height in the frame: exact where the point is close
// to a face, and equal for two faces at the same height.
struct Placed {
  Ring ring;
  long double top;
  long double bottom;
};

std::array<Placed, 2> PlacedMagnets(const model::MagnetSystem& m, long double z) {
  using namespace model::frame;
  return {{{Magnet2(m), Magnet2Top(m) - z, z - Magnet2Bottom(m)},
           {Magnet1(m), Magnet1Top(m) - z, z - Magnet1Bottom(m)}}};
}

}  // namespace

long double ExactBx1(const model::MagnetSystem& m, long double x, long double z) {
  return RingRadial(Magnet1(m), x, m.h1 / 2 - z, m.h1 / 2 + z);
}
long double ExactBz1(const model::MagnetSystem& m, long double x, long double z) {
  return RingAxial(Magnet1(m), x, m.h1 / 2 - z, m.h1 / 2 + z);
}
long double ExactBx2(const model::MagnetSystem& m, long double x, long double z) {
  return RingRadial(Magnet2(m), x, m.h2 / 2 - z, m.h2 / 2 + z);
}
long double ExactBz2(const model::MagnetSystem& m, long double x, long double z) {
  return RingAxial(Magnet2(m), x, m.h2 / 2 - z, m.h2 / 2 + z);
}

// The rims of both magnets near the point are summed together: where a rim of one meets a rim of
// the other their logarithmic infinities cancel.
long double ExactB12x(const model::MagnetSystem& m, long double x, long double z) {
  RadialRimSum rims;
  long double far = 0;
  for (const Placed& p : PlacedMagnets(m, z)) {
    const long double centre = (p.bottom - p.top) / 2;
    if (IsFarFromRing(p.ring, x, centre)) {
      far += RingFarField(p.ring, x, centre).radial;
    } else {
      rims.AddRing(p.ring, p.top, p.bottom);
    }
  }
  return rims.Value(x) + far;
}

long double ExactB12z(const model::MagnetSystem& m, long double x, long double z) {
  long double sum = 0;
  for (const Placed& p : PlacedMagnets(m, z)) {
    sum += RingAxial(p.ring, x, p.top, p.bottom);
  }
  return sum;
}

}  // namespace exact
