/*
 * Reduces a magnet facing a plate to a two-magnet system solved by ExactF12.
 */
#include "exact/plate_pull.h"

#include "exact/exact.h"

namespace exact {

model::MagnetSystem PlateImagePair(const model::MagnetSystem& m, long double gap) {
  model::MagnetSystem pair = m;
  pair.Orient1 = 1;
  pair.D21 = m.D11;
  pair.D22 = m.D12;
  pair.h2 = m.h1;
  pair.Br2 = m.Br1;
  pair.s = 2 * gap;
  // Centre distance, which must stay consistent with s: h1 = 10 and gap = 2 give s = 4, dZ = 14.
  pair.dZ = (m.h1 / 2 + pair.s) + m.h1 / 2;
  return pair;
}

long double ExactPlatePull(const model::MagnetSystem& m, long double gap) {
  return -ExactF12(PlateImagePair(m, gap));
}

}  // namespace exact
