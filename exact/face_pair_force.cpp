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
//
// For a thin magnet the four terms of a pair of cylinders are nearly equal two by two; the
// differences Phi(u + h) - Phi(u) over the thin height are then integrated from the slope
// instead, which leaves one cancellation (of the thick magnet's height over the distance)
// where the plain sum has two.
#include "exact/face_pair_force.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include <boost/math/constants/constants.hpp>

#include "exact/bulirsch_cel.h"
#include "exact/constants.h"
#include "exact/rim_terms.h"

namespace exact {
namespace {

// A rise of a face-pair term over a height at most this part of its distance from the term's
// singularities is integrated from the slope (Gauss-Legendre) rather than taken as the
// difference of two terms, which for thin magnets agree in all but their last digits.
constexpr long double kShortRise = 0.05L;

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

namespace {

bool IsShortRise(long double R1, long double R2, long double from, long double height) {
  // The slope is analytic but at u = +-i (R1 - R2) (and at u = 0 for equal radii).
  const long double to = from + height;
  const long double gap = from >= 0 ? from : (to <= 0 ? -to : 0);
  const long double apart = R1 - R2;
  return height * height <= (kShortRise * kShortRise) * (gap * gap + apart * apart);
}

long double FacePairRise(long double R1, long double R2, long double from, long double height) {
  if (!IsShortRise(R1, R2, from, height)) {
    return FacePairForce(R1, R2, from + height) - FacePairForce(R1, R2, from);
  }
  // Gauss-Legendre with 6 nodes: its error is about (height / (4 distance))^12, below 1e-23.
  constexpr long double kNodes[] = {0.2386191860831969086305017216807119L,
                                    0.6612093864662645136613995950199053L,
                                    0.9324695142031520278123015544939946L};
  constexpr long double kWeights[] = {0.4679139345726910473898703439895510L,
                                      0.3607615730481386075698335138377161L,
                                      0.1713244923791703450402961021246944L};
  const long double half = height / 2;
  const long double middle = from + half;
  long double sum = 0;
  for (int i = 0; i < 3; ++i) {
    sum += kWeights[i] * (FacePairSlope(R1, R2, middle - half * kNodes[i]) +
                          FacePairSlope(R1, R2, middle + half * kNodes[i]));
  }
  return half * sum;
}

}  // namespace

long double ClosedFormF12(const model::MagnetSystem& m) {
  const bool secondThinner = m.h2 <= m.h1;
  const long double thin = secondThinner ? m.h2 : m.h1;
  const long double thick = secondThinner ? m.h1 : m.h2;
  long double sum = 0;
  for (const auto& [R1, sign1] : {std::pair{m.D12 / 2, 1.0L}, {m.D11 / 2, -1.0L}}) {
    for (const auto& [R2, sign2] : {std::pair{m.D22 / 2, 1.0L}, {m.D21 / 2, -1.0L}}) {
      if (!(R1 > 0 && R2 > 0)) {
        continue;
      }
      // The four terms as two rises over the thinner magnet's height, s .. s + thin and
      // s + thick .. s + thick + thin, where that height is short beside the distance to the
      // slope's singularities: there the terms differ only in their last digits.
      const long double sign = sign1 * sign2;
      const long double first = m.s;
      const long double second = m.s + thick;
      if (IsShortRise(R1, R2, first, thin) || IsShortRise(R1, R2, second, thin)) {
        sum += sign * (FacePairRise(R1, R2, first, thin) - FacePairRise(R1, R2, second, thin));
        continue;
      }
      sum += sign * FacePairForce(R1, R2, m.s + m.h2);
      sum -= sign * FacePairForce(R1, R2, m.s);
      sum -= sign * FacePairForce(R1, R2, (m.s + m.h1) + m.h2);
      sum += sign * FacePairForce(R1, R2, m.s + m.h1);
    }
  }
  return PairFactor(m) * sum;
}

long double FaceTermSumF12(const model::MagnetSystem& m) {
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
