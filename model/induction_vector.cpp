// Magnitude and angle of an induction from its two components.
#include <cmath>

#include "model/constants.h"
#include "model/model.h"

namespace model {

long double InductionMagnitude(long double X, long double Z) {
  return sqrtl(Z * Z + X * X);
}

long double InductionAngle(long double X, long double Z) {
  using constants::kPi;
  // Zeros of either sign fall through the comparisons as 0.
  if (Z > 0) {
    return X != 0 ? (atanl(X / Z) * 180) / kPi : 0;
  }
  if (Z < 0) {
    if (X > 0)
      return (atanl(X / Z) * 180) / kPi + 180;
    if (X < 0)
      return (atanl(X / Z) * 180) / kPi + -180;
    return -180;  // straight down the axis: never +180
  }
  if (X > 0)
    return 90;
  if (X < 0)
    return -90;
  return 360;  // no field, no direction
}

}  // namespace model
