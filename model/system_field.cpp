// Induction of the pair: each magnet placed at its height in the frame, the fields added.
#include <cmath>

#include "model/constants.h"
#include "model/model.h"

namespace model {
namespace {

// Height of the point above the centre of magnet 1 and of magnet 2.
long double AboveMagnet1(const MagnetSystem& m, long double z) { return (m.h1 / 2 + z) + m.s / 2; }
long double AboveMagnet2(const MagnetSystem& m, long double z) { return (z - m.h2 / 2) - m.s / 2; }

// Angle of (X, Z) from +Z toward +X in degrees, with pi = 3.1415926 in the conversion.
long double AngleFromAxis(long double X, long double Z) {
  using constants::kPi;
  if (Z > 0) {
    return X != 0 ? (atanl(X / Z) * 180) / kPi : 0;
  }
  if (Z < 0) {
    if (X > 0) return (atanl(X / Z) * 180) / kPi + 180;
    if (X < 0) return (atanl(X / Z) * 180) / kPi + -180;
    return -180;
  }
  if (X > 0) return 90;
  if (X < 0) return -90;
  return 360;  // no field, no direction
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
  return AngleFromAxis(B12x(m, x, z), B12z(m, x, z));
}

}  // namespace model
