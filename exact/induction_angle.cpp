#include <cmath>
#include <numbers>

#include "exact/exact.h"

namespace exact {

long double ExactFi12(long double X, long double Z) {
  if (std::isnan(X) || std::isnan(Z)) {
    return X + Z;
  }
  if (X == 0 && Z == 0) {
    return 360;  // no field, no direction
  }
  if (X == 0) {
    return Z > 0 ? 0 : -180;  // straight down the axis: never +180, whatever the zero's sign
  }
  return std::atan2(X, Z) * (180 / std::numbers::pi_v<long double>);
}

}  // namespace exact
