// The face-pair term in closed form.
//
// The force on the sheet of radius R2 (rims at heights 0 and h2) from that of radius R1 (rims at
// -h1 and 0), each of mu0 times its current density 1 T, is the push of R1's radial induction on
// R2's current. Integrated over both heights it leaves, per rim pair u apart (rho the distance
// between the sheets' lines at the angle phi, w = sqrt(rho^2 + u^2)),
//   Phi(u) = -R1 R2 integral over 0 .. pi of cos(phi) asinh(u / rho) dphi
//          = -(R1 R2)^2 u integral over 0 .. pi of sin^2(phi) / (rho^2 w) dphi
// (by parts, as rho drho/dphi = R1 R2 sin phi). With phi = pi - 2t, rho^2 is
// (R1 + R2)^2 cos^2 t + (R1 - R2)^2 sin^2 t, and
//   Phi(u) = -2 R1 R2 u / far * (cel(k', 1, 0, 1) - p cel(k', p, 0, 1)),
// far = sqrt((R1 + R2)^2 + u^2), near = sqrt((R1 - R2)^2 + u^2), k' = near / far and
// p = ((R1 - R2) / (R1 + R2))^2. In Legendre's integrals the first cel is (K - E) / k^2 and the
// second p (Pi(1 - p) - K) / (1 - p): differences of nearly equal numbers for small k and for p
// near 1; as cels, whose iterations add only positive numbers, each keeps full relative
// precision. Their difference is the integral of (1 - p) s^2 c^2 / ((c^2 + p s^2) sqrt(...)),
// positive, and loses at most a factor (R1 + R2)^2 / (4 R1 R2) to rounding.
//
// The derivative dPhi/du = -R1 R2 integral of cos(phi) / w is -2 pi R2 times the radial rim
// term of rim_terms.h, itself a cel without cancellation. Only ratios of lengths enter the
// cels, so the terms are the same at any scale.
#include "exact/face_pair_force.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include <boost/math/constants/constants.hpp>

#include "exact/bulirsch_cel.h"
#include "exact/rim_terms.h"

namespace exact {
namespace {

constexpr long double kPi = boost::math::constants::pi<long double>();
constexpr long double kMu0 = 4e-7L * kPi;

// The rim distances of a pair of cylinders, each with its sign in the sum.
struct RimGap {
  long double u;
  long double sign;
};

template <typename Term>
void ForEachFacePair(const model::MagnetSystem& m, const Term& term) {
  const RimGap gaps[] = {{m.s + m.h2, 1}, {m.s, -1}, {(m.s + m.h1) + m.h2, -1}, {m.s + m.h1, 1}};
  for (const auto& [R1, sign1] : {std::pair{m.D12 / 2, 1.0L}, {m.D11 / 2, -1.0L}}) {
    for (const auto& [R2, sign2] : {std::pair{m.D22 / 2, 1.0L}, {m.D21 / 2, -1.0L}}) {
      if (R1 > 0 && R2 > 0) {
        for (const RimGap& gap : gaps) {
          term(R1, R2, gap.u, sign1 * sign2 * gap.sign);
        }
      }
    }
  }
}

long double PairFactor(const model::MagnetSystem& m) {
  return m.Orient1 * m.Br1 * m.Br2 / kMu0;
}

}  // namespace

long double FacePairForce(long double R1, long double R2, long double u) {
  if (u == 0) {
    return 0;  // odd in u; also where equal radii meet, near u log u
  }
  const long double far = Distance(R1 + R2, u);
  const long double near = Distance(R1 - R2, u);
  const long double kc = near / far;
  const long double g = (R1 - R2) / (R1 + R2);
  const long double p = g * g;
  // At p = 0 the second term tends to 0 like sqrt(p).
  const long double second = p > 0 ? p * Cel(kc, p, 0, 1) : 0;
  return -2 * R1 * R2 * (u / far) * (Cel(kc, 1, 0, 1) - second);
}

long double FacePairSlope(long double R1, long double R2, long double u) {
  return -2 * kPi * R2 * RadialRimTerm(R1, R2, std::fabs(u));
}

long double ClosedFormF12(const model::MagnetSystem& m) {
  long double sum = 0;
  ForEachFacePair(m, [&](long double R1, long double R2, long double u, long double sign) {
    sum += sign * FacePairForce(R1, R2, u);
  });
  return PairFactor(m) * sum;
}

long double ClosedFormK12(const model::MagnetSystem& m) {
  // Where rims of equal radius meet (u = 0) the slope is infinite, its logarithm's weight
  // proportional to the radius; the sign of the weights' sum is that of the stiffness.
  long double sum = 0;
  long double infiniteWeight = 0;
  ForEachFacePair(m, [&](long double R1, long double R2, long double u, long double sign) {
    if (R1 == R2 && u == 0) {
      infiniteWeight += sign * R1;
    } else {
      sum += sign * FacePairSlope(R1, R2, u);
    }
  });
  if (infiniteWeight != 0) {  // k = -dF/ds, each slope -infinity
    return PairFactor(m) * infiniteWeight * std::numeric_limits<long double>::infinity();
  }
  return -PairFactor(m) * sum;
}

}  // namespace exact
