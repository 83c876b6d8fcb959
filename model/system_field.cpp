// Induction of the pair: each magnet placed at its height in the frame, the fields added.
#include "model/frame.h"
#include "model/model.h"

namespace model {
using frame::AboveMagnet1;
using frame::AboveMagnet2;

long double B12x(const MagnetSystem& m, long double x, long double z) {
  return Bx2(m, x, AboveMagnet2(m, z)) + Bx1(m, x, AboveMagnet1(m, z));
}

long double B12z(const MagnetSystem& m, long double x, long double z) {
  return Bz2(m, x, AboveMagnet2(m, z)) + Bz1(m, x, AboveMagnet1(m, z));
}

long double B12(const MagnetSystem& m, long double x, long double z) {
  const long double X = B12x(m, x, z);
  const long double Z = B12z(m, x, z);
  return InductionMagnitude(X, Z);
}

long double Fi12(const MagnetSystem& m, long double x, long double z) {
  return InductionAngle(B12x(m, x, z), B12z(m, x, z));
}

}  // namespace model
