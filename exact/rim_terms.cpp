// Rim terms of a current sheet from the Biot-Savart law, integrated in closed form over the
// sheet's height and then around the axis with Bulirsch's complete elliptic integral.
#include "exact/rim_terms.h"

#include <cmath>
#include <limits>

#include <boost/math/constants/constants.hpp>

#include "exact/bulirsch_cel.h"
#include "exact/constants.h"

namespace exact {
namespace {}  // namespace

// (R / 4pi) times the integral over the turn of cos(phi) / sqrt(rho^2 + Z^2), with rho the
// distance from the field point to the sheet's line at angle phi: R / (pi far) times
// cel(k', 1, -1, 1) = ((2 - k^2) K(k) - 2 E(k)) / k^2, far = sqrt((x + R)^2 + Z^2). In Legendre's
// form that is a difference of nearly equal numbers near the axis, and so is Bulirsch's first
// step, 2 (1 - k'); taken by hand as 2 k^2 / (1 + k'), it leaves steps that add only positive
// numbers and keep full relative precision everywhere. With p = 1 Bulirsch's p stays equal to
// the arithmetic mean m and e / p to the geometric one, so each step needs one division.
long double RadialRimTerm(long double R, long double x, long double Z) {
  const long double far = Distance(x + R, Z);
  const long double near = Distance(x - R, Z);
  if (near == 0) {
    return std::numeric_limits<long double>::infinity();  // on the rim: logarithmic divergence
  }
  const long double kc = near / far;  // complementary modulus k'
  const long double k2 = (4 * x * R) / (far * far);
  // The state after the first step: means m and g, a and b of cel(k', 1, a, b).
  long double m = 1 + kc;
  long double g = 2 * sqrtl(kc);
  long double a = 0;
  long double b = 2 * k2 / m;
  for (;;) {
    const long double f = a;
    a += b / m;
    b = 2 * (b + f * g);
    const long double previous = m;
    m += g;
    if (!(std::fabs(previous - g) > previous * kCelAgreement)) {
      break;
    }
    g = 2 * sqrtl(g * previous);
  }
  return R / (kPi * far) * (kPi / 2) * (a * m + b) / (2 * m * m);
}

// The axial part, in the form of Derby and Olbert (Am. J. Phys. 78 (2010) 229):
// (1/pi) R / (R + x) * Z / sqrt((R + x)^2 + Z^2) * cel(k', g^2, 1, g), g = (R - x) / (R + x).
long double AxialRimTerm(long double R, long double x, long double Z) {
  const long double far = Distance(x + R, Z);
  const long double near = Distance(x - R, Z);
  const long double kc = near / far;
  if (Z == 0 || kc * kc == 0) {
    return 0;  // in the rim's plane; near the rim it vanishes like Z log Z
  }
  const long double g = (R - x) / (R + x);
  // On the sheet g = 0: the part that jumps between -+pi/(2k') is left out, giving the mean, K.
  const long double cel = g * g > 0 ? Cel(kc, g * g, 1, g) : Cel(kc, 1, 1, 1);
  return R / (kPi * (R + x)) * (Z / far) * cel;
}

}  // namespace exact
