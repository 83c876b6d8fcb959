// Bulirsch's general complete elliptic integral
//   cel(kc, p, a, b) = integral over 0 .. pi/2 of
//                      (a cos^2 t + b sin^2 t) / ((cos^2 t + p sin^2 t) sqrt(cos^2 t + kc^2 sin^2
//                      t)),
// by his iteration (R. Bulirsch, Numer. Math. 13 (1969) 305), a Gauss-Landen (arithmetic-geometric
// mean) transformation per step that squares the relative error, in long double. Here only for
// p > 0 and kc > 0. With a, b >= 0 every step adds positive numbers, so the result keeps full
// relative precision; it is several times faster than Carlson's forms by duplication.
#pragma once

#include <cmath>

namespace exact {

// The step that takes the agreement of the means below this is the last but one: the next squares
// it to below long double's rounding.
constexpr long double kCelAgreement = 1e-10L;

// The iteration from a state of it: kc and m the two means (geometric and arithmetic, unscaled),
// e = kc m before the first step's kc is taken, p, a and b as they stand after the setup.
inline long double CelSteps(long double kc, long double e, long double m, long double p,
                            long double a, long double b) {
  constexpr long double kHalfPi = 1.570796326794896619231321691639751442L;
  for (;;) {
    const long double f = a;
    a += b / p;
    const long double g = e / p;
    b = 2 * (b + f * g);
    p += g;
    const long double previous = m;
    m += kc;
    if (!(std::fabs(previous - kc) > previous * kCelAgreement)) {
      break;
    }
    kc = 2 * sqrtl(e);
    e = kc * m;
  }
  return kHalfPi * (a * m + b) / (m * (m + p));
}

inline long double Cel(long double kc, long double p, long double a, long double b) {
  const long double root = sqrtl(p);
  return CelSteps(kc, kc, 1, root, a, b / root);
}

}  // namespace exact
