// Rim terms of a current sheet from the Biot-Savart law, integrated in closed form over the
// sheet's height and then around the axis with Carlson's symmetric elliptic integrals.
#include "exact/rim_terms.h"

#include <cmath>
#include <limits>

#include <boost/math/constants/constants.hpp>
#include <boost/math/special_functions/ellint_rd.hpp>
#include <boost/math/special_functions/ellint_rf.hpp>
#include <boost/math/special_functions/ellint_rj.hpp>

namespace exact {
namespace {

constexpr long double kPi = boost::math::constants::pi<long double>();

}  // namespace

// (R / 4pi) times the integral over the turn of cos(phi) / sqrt(rho^2 + Z^2), with rho the
// distance from the field point to the sheet's line at angle phi. In Legendre's form this is
// ((2 - k^2) K(k) - 2 E(k)) / k^2, which near the axis is a difference of nearly equal numbers;
// Gauss's (descending Landen) transformation to k1 = k^2 / (1 + k')^2 turns it into
// 2 (1 + k') (K(k1) - E(k1)) = 2 (1 + k') k1^2 R_D(0, 1 - k1^2, 1) / 3, a product of positive
// factors that keeps full relative precision everywhere.
long double RadialRimTerm(long double R, long double x, long double Z) {
  const long double far = Distance(x + R, Z);
  const long double near = Distance(x - R, Z);
  if (near == 0) {
    return std::numeric_limits<long double>::infinity();  // on the rim: logarithmic divergence
  }
  const long double kc = near / far;  // complementary modulus k'
  const long double k2 = (4 * x * R) / (far * far);
  const long double onePlusKc = 1 + kc;
  const long double y = (4 * kc) / (onePlusKc * onePlusKc);  // 1 - k1^2
  return (2 * R * k2) / (3 * kPi * onePlusKc * onePlusKc * onePlusKc * far) *
         boost::math::ellint_rd(0.0L, y, 1.0L);
}

// The axial part, in the form of Derby and Olbert (Am. J. Phys. 78 (2010) 229):
// (1/pi) R / (R + x) * Z / sqrt((R + x)^2 + Z^2) * cel(k', g^2, 1, g), g = (R - x) / (R + x),
// with Bulirsch's cel(k', p, 1, g) = R_F(0, k'^2, 1) + (g - p) / 3 * R_J(0, k'^2, 1, p).
long double AxialRimTerm(long double R, long double x, long double Z) {
  const long double far = Distance(x + R, Z);
  const long double near = Distance(x - R, Z);
  const long double kc2 = (near / far) * (near / far);
  if (Z == 0 || kc2 == 0) {
    return 0;  // in the rim's plane; near the rim it vanishes like Z log Z
  }
  long double cel = boost::math::ellint_rf(0.0L, kc2, 1.0L);
  const long double g = (R - x) / (R + x);
  // On the sheet g = 0: the term jumps between -+pi/(2k') and is left out, giving the mean.
  if (g * g > 0) {
    const long double gMinusP = (2 * x * (R - x)) / ((R + x) * (R + x));  // g - g^2
    cel += gMinusP / 3 * boost::math::ellint_rj(0.0L, kc2, 1.0L, g * g);
  }
  return R / (kPi * (R + x)) * (Z / far) * cel;
}

}  // namespace exact
