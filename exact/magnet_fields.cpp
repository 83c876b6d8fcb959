// Exact induction of each magnet and of the pair, placed in the model's frame.
#include "exact/exact.h"
#include "exact/ring_field.h"
#include "model/frame.h"

namespace exact {

using model::frame::AboveMagnet1;
using model::frame::AboveMagnet2;
using model::frame::Magnet1;
using model::frame::Magnet2;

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
