// Exact induction of each magnet and of the pair, placed in the model's frame.
#include "exact/exact.h"
#include "exact/ring_field.h"

namespace exact {
namespace {

Ring Magnet1(const model::MagnetSystem& m) {
  return {m.D11, m.D12, m.h1, m.Br1, m.Orient1};
}
// Magnet 2 is always magnetised north pole up.
Ring Magnet2(const model::MagnetSystem& m) {
  return {m.D21, m.D22, m.h2, m.Br2, 1};
}

// Heights of the point above the centre of magnet 1 and of magnet 2, as the model places them.
long double AboveMagnet1(const model::MagnetSystem& m, long double z) {
  return (m.h1 / 2 + z) + m.s / 2;
}
long double AboveMagnet2(const model::MagnetSystem& m, long double z) {
  return (z - m.h2 / 2) - m.s / 2;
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

long double ExactB12x(const model::MagnetSystem& m, long double x, long double z) {
  return ExactBx2(m, x, AboveMagnet2(m, z)) + ExactBx1(m, x, AboveMagnet1(m, z));
}
long double ExactB12z(const model::MagnetSystem& m, long double x, long double z) {
  return ExactBz2(m, x, AboveMagnet2(m, z)) + ExactBz1(m, x, AboveMagnet1(m, z));
}

}  // namespace exact
