// Induction of the pair: each magnet placed at its height in the frame, the fields added.
#include <cmath>

#include "model/induction_angle.h"
#include "model/model.h"

namespace model {
namespace {

// Height of the point above the centre of magnet 1 and of magnet 2.
long double AboveMagnet1(const MagnetSystem& m, long double z) {
  return (m.h1 / 2 + z) + m.s / 2;
}
long double AboveMagnet2(const MagnetSystem& m, long double z) {
  return (z - m.h2 / 2) - m.s / 2;
}

}  // namespace

long double B12x(const MagnetSystem& m, long double x, long double z) {
  return Bx2(m, x, AboveMagnet2(m, z)) + Bx1(m, x, AboveMagnet1(m, z));
}

long double B12z(const MagnetSystem& m, long double x, long double z) {
  return Bz2(m, x, AboveMagnet2(m, z)) + Bz1(m, x, AboveMagnet1(m, z));
}

long double B12(const MagnetSystem& m, long double x, long double z) {
  const long double X = B12x(m, x, z);
  const long double Z = B12z(m, x, z);
  return sqrtl(Z * Z + X * X);
}

long double Fi12(const MagnetSystem& m, long double x, long double z) {
  return InductionAngle(B12x(m, x, z), B12z(m, x, z));
}

}  // namespace model
