// Each magnet is the charge +-Br/mu0 on its faces. Outside a sphere about its centre its scalar
// potential is sum over n of q_n P_n(cos theta) / (4 pi r^(n+1)), q_n the moment of r^n P_n over
// the faces, odd n only (the faces are mirror images with opposite charge). Expanded about the
// centre of magnet 2, d above, P_n / r^(n+1) is sum over m of (-1)^m C(n + m, n) r2^m P_m /
// d^(n+m+1), so the energy of magnet 2's charges in it is mu0 / 4pi sum q_n Q_m (-1)^m C(n+m, n) /
// d^(n+m+1) and F12 = -dU/dd. With mu_n = q_n / (2 pi n! d^(n+2)), lengths over d, and N = n + m:
//   F12 = -P pi d^2 sum over N of (N + 1)! sum over n + m = N of mu_n nu_m,
//   k   = -P pi d   sum over N of (N + 2)! sum over n + m = N of mu_n nu_m,
// P = Orient1 Br1 Br2 / mu0. The moments come by a recurrence over n, without powers.
#include "exact/pair_far_field.h"

#include <array>
#include <cmath>

#include <boost/math/constants/constants.hpp>

#include "exact/constants.h"
#include "exact/rim_terms.h"

namespace exact {
namespace {

// Beyond this many sums of the enclosing radii the face-pair terms lose up to 3e-13 to rounding
// on discs a hundredth of their diameter thick and 1e-13 on long rods, more the farther apart;
// the series needs at most 54 orders there (t = 1/3), 28 at 9 sums and fewer beyond.
constexpr long double kFarPairSpheres = 3;

// Orders are summed until a bound on the rest falls below this part of the dipoles' term.
constexpr long double kSeriesTolerance = 2e-20L;
constexpr int kMaxOrder = 200;

long double EnclosingRadius(long double outerDiameter, long double height) {
  return Distance(outerDiameter / 2, height / 2);
}

long double CentreDistance(const model::MagnetSystem& m) {
  return (m.h1 / 2 + m.s) + m.h2 / 2;
}

// The pure numbers of the series, made once, as divisions would cost more than the rest of it:
// 1 / j, 2 / n! and the bound's growth from order N to N + 2, (N + 3) (N + 2) / (N (N - 1)).
struct SeriesNumbers {
  std::array<long double, kMaxOrder + 3> inverse{};
  std::array<long double, kMaxOrder + 1> twoOverFactorial{};
  std::array<long double, kMaxOrder + 1> growth{};

  SeriesNumbers() {
    for (int j = 1; j < kMaxOrder + 3; ++j) {
      inverse[j] = 1.0L / j;
    }
    long double factorial = 1;
    for (int n = 1; n <= kMaxOrder; ++n) {
      factorial *= n;
      twoOverFactorial[n] = 2 / factorial;
    }
    for (int N = 2; N <= kMaxOrder; N += 2) {
      growth[N] = static_cast<long double>((N + 3) * (N + 2)) / (N * (N - 1));
    }
  }
};

const SeriesNumbers& Numbers() {
  static const SeriesNumbers numbers;
  return numbers;
}

// Adds weight times mu_n, n odd from 3 to maxOrder, of the pair of discs of radius R at the
// heights +-u (charges +-1; lengths over d). A disc's moment is read off its potential on the
// axis, 2 pi (sqrt((z - u)^2 + R^2) - (z - u)), whose expansion in a / z, a^2 = u^2 + R^2, is
// the generating function of the Gegenbauer polynomials C_j of index -1/2:
// q_n = 2 pi a^(n+2) C_(n+2)(u / a). Their recurrence
//   j C_j(x) = (2j - 3) x C_(j-1)(x) - (j - 3) C_(j-2)(x)
// starts from C_2 = (1 - x^2) / 2 and C_3 = x (1 - x^2) / 2, 1 - x^2 = R^2 / a^2 taken exactly.
void AddDiscMoments(long double u, long double R, long double weight, int maxOrder,
                    std::array<long double, kMaxOrder + 1>& mu) {
  const SeriesNumbers& numbers = Numbers();
  const long double a2 = u * u + R * R;
  const long double a = sqrtl(a2);
  const long double x = u / a;
  const long double rest = R * R / a2;  // 1 - x^2
  long double previous = rest / 2;      // C_(n+1)
  long double current = x * rest / 2;   // C_(n+2)
  long double power = weight * a2 * a;  // weight a^(n+2)
  for (int n = 3; n <= maxOrder; n += 2) {
    for (const int j : {n + 1, n + 2}) {
      const long double next =
          ((2 * j - 3) * x * current - (j - 3) * previous) * numbers.inverse[j];
      previous = current;
      current = next;
    }
    power *= a2;
    mu[n] += power * current * numbers.twoOverFactorial[n];
  }
}

// mu_n for odd n <= maxOrder at index n, of a ring with half height u, radii o and i over d;
// the dipole's, u (o^2 - i^2), without the difference of the discs' terms.
void ScaledMoments(long double u, long double o, long double i, int maxOrder,
                   std::array<long double, kMaxOrder + 1>& mu) {
  for (int n = 1; n <= maxOrder; n += 2) {
    mu[n] = 0;
  }
  mu[1] = u * ((o - i) * (o + i));
  AddDiscMoments(u, o, 1, maxOrder, mu);
  if (i > 0) {
    AddDiscMoments(u, i, -1, maxOrder, mu);
  }
}

}  // namespace

bool IsFarPair(const model::MagnetSystem& m) {
  const long double spheres = EnclosingRadius(m.D12, m.h1) + EnclosingRadius(m.D22, m.h2);
  return std::fabs(CentreDistance(m)) > kFarPairSpheres * spheres;
}

FarForce FarPairForce(const model::MagnetSystem& m) {
  // Magnet 2 below magnet 1 is the mirror image of the pair at the distance -d: each magnet is
  // symmetric about its centre, and a mirror turns both magnetisations, so the force changes
  // sign and the stiffness does not.
  const long double centres = CentreDistance(m);
  const long double d = std::fabs(centres);
  const long double t = (EnclosingRadius(m.D12, m.h1) + EnclosingRadius(m.D22, m.h2)) / d;

  // Order N's terms are at most (N + 1) N (N - 1) / 6 t^(N-2) of the dipoles' term: a moment is
  // the difference of r^n P_n between the faces, at most h n a^(n-1) over the face's area
  // (a the enclosing radius), i.e. q_n <= n a^(n-1) q_1, and the binomials sum to (a1 + a2)^N.
  // From order to order the bound falls by about t^2.
  const long double t2 = t * t;
  const long double enough = kSeriesTolerance * (1 - t2);
  int maxOrder = 2;
  for (long double bound = 1; maxOrder < kMaxOrder && bound > enough; maxOrder += 2) {
    bound *= t2 * Numbers().growth[maxOrder];
  }

  std::array<long double, kMaxOrder + 1> mu1;
  std::array<long double, kMaxOrder + 1> mu2;
  ScaledMoments(m.h1 / 2 / d, m.D12 / 2 / d, m.D11 / 2 / d, maxOrder - 1, mu1);
  ScaledMoments(m.h2 / 2 / d, m.D22 / 2 / d, m.D21 / 2 / d, maxOrder - 1, mu2);

  long double force = 0;
  long double stiffness = 0;
  long double factorial = 2;  // (N + 1)! at N = 2 is 6, built as the loop goes
  for (int N = 2; N <= maxOrder; N += 2) {
    factorial *= (N + 1) * (N > 2 ? N : 1);  // (N + 1)!
    long double sum = 0;
    for (int n = 1; n < N; n += 2) {
      sum += mu1[n] * mu2[N - n];
    }
    force += factorial * sum;
    stiffness += factorial * (N + 2) * sum;
  }
  const long double P = m.Orient1 * m.Br1 * m.Br2 / kMu0;
  const long double side = centres < 0 ? -1 : 1;
  return {-side * P * kPi * d * d * force, -P * kPi * d * stiffness};
}

}  // namespace exact
