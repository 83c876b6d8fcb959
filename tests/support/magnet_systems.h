// Magnet systems that tests and benchmarks share: the window's default case and the nested case.
#pragma once

#include "model/model.h"

namespace test_systems {

// Two equal rings, both north pole up, gap s (touching face to face at s = 0): hole 0.01 m,
// outside 0.03 m, height 0.02 m, remanence 0.9 T.
inline model::MagnetSystem TouchingRings(long double s = 0) {
  model::MagnetSystem m;
  m.D11 = m.D21 = 0.01L;
  m.D12 = m.D22 = 0.03L;
  m.h1 = m.h2 = 0.02L;
  m.Br1 = m.Br2 = 0.9L;
  m.Orient1 = 1;
  m.s = s;
  return m;
}

// A solid magnet 2 centred in the hole of magnet 1 (dZ = 0): no axial force by symmetry.
inline model::MagnetSystem CentredInHole() {
  model::MagnetSystem m;
  m.D11 = 0.03L;
  m.D12 = 0.05L;
  m.h1 = 0.02L;
  m.Br1 = 0.9L;
  m.Orient1 = 1;
  m.D22 = 0.02L;
  m.h2 = 0.02L;
  m.Br2 = 0.9L;
  m.s = -0.02L;
  return m;
}

// The window's default case (TouchingRings) with the field point off the axis, at x = 10 mm,
// z = 5 mm.
inline model::MagnetSystem TouchingRingsOffAxis() {
  model::MagnetSystem m = TouchingRings();
  m.x0 = 0.01L;
  m.z0 = 0.005L;
  return m;
}

// The finite-element reference's cylinders: 20 mm across and high, Br 1.3 T (magnet 2: br2), at
// the gap s; hole 0 or 10 mm.
inline model::MagnetSystem ReferenceCylinders(long double s, long double orient1,
                                              long double hole = 0, long double br2 = 1.3L) {
  model::MagnetSystem m{.D11 = hole,
                        .D12 = 0.02L,
                        .h1 = 0.02L,
                        .Br1 = 1.3L,
                        .Orient1 = orient1,
                        .D21 = hole,
                        .D22 = 0.02L,
                        .h2 = 0.02L,
                        .Br2 = br2,
                        .s = s};
  m.dZ = (m.s + m.h1 / 2) + m.h2 / 2;
  return m;
}

// Every length times `factor`: the force of a pair scales with the square of its size.
inline model::MagnetSystem Scaled(model::MagnetSystem m, long double factor) {
  for (long double* length : {&m.D11, &m.D12, &m.h1, &m.D21, &m.D22, &m.h2, &m.s}) {
    *length *= factor;
  }
  return m;
}

// Magnet 1 turned over: the force changes sign.
inline model::MagnetSystem Flipped(model::MagnetSystem m) {
  m.Orient1 = -1;
  return m;
}

}  // namespace test_systems
