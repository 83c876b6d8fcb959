// The magnet's field is that of the magnetic charges +-Br/mu0 on its faces. Outside a sphere
// about its centre that holds them, the scalar potential is the sum over n of
// q_n P_n(cos theta) / r^(n+1), with q_n the charges' moments r'^n P_n(cos theta'); the two faces
// are mirror images with opposite charge, so only odd n remain. The solid harmonic r^n P_n is a
// polynomial in the height and the radius, so each moment is a finite sum over the annulus.
// Differentiated, term n gives the induction
//   axial  = mu0 q_n / 4pi (n + 1) P_(n+1)(cos theta) / r^(n+2),
//   radial = mu0 q_n / 4pi sin theta P'_(n+1)(cos theta) / r^(n+2).
// All lengths are taken over r, so no power overflows or loses range.
#include "exact/far_field.h"

#include <cmath>

#include "exact/rim_terms.h"

namespace exact {
namespace {

constexpr long double kFarRadii = 16;

long double EnclosingRadius(const Ring& ring) {
  return Distance(ring.outerDiameter / 2, ring.height / 2);
}

// mu0 q_n / (4 pi r^(n+2)) for odd n with Br = 1: half the sum over k of c(n, k) u^(n-2k)
// (o^(2k+2) - i^(2k+2)) / (k + 1), u, o, i the half height and the radii over r, c(n, k) the
// coefficients of r^n P_n = sum c(n, k) z^(n-2k) rho^(2k).
long double Moment(int n, long double u, long double o, long double i) {
  long double c = 1;  // c(n, 0)
  long double sum = 0;
  for (int k = 0; 2 * k <= n; ++k) {
    const long double radial = std::pow(o, 2 * k + 2) - std::pow(i, 2 * k + 2);
    sum += c * std::pow(u, n - 2 * k) * radial / (k + 1);
    c *= -static_cast<long double>((n - 2 * k) * (n - 2 * k - 1)) / (4.0L * (k + 1) * (k + 1));
  }
  return sum / 2;
}

}  // namespace

bool IsFarFromRing(const Ring& ring, long double x, long double z) {
  const long double outer = ring.outerDiameter / 2;
  const long double half = ring.height / 2;
  return x * x + z * z > (kFarRadii * kFarRadii) * (outer * outer + half * half);
}

FarField RingFarField(const Ring& ring, long double x, long double z) {
  const long double r = Distance(x, z);
  const long double mu = z / r;
  const long double sine = x / r;
  const long double u = ring.height / 2 / r;
  const long double o = ring.outerDiameter / 2 / r;
  const long double i = ring.holeDiameter / 2 / r;
  // Term n is at most (sqrt 2 R / r)^n o^2 in size, R the enclosing radius: the sum stops where
  // that bound falls below 1e-21 of the dipole's term, u (o^2 - i^2).
  const long double ratio = std::sqrt(2.0L) * EnclosingRadius(ring) / r;
  const long double enough = 1e-21L * u * (o * o - i * i) / (o * o);

  // Legendre polynomials P_n(mu) and their derivatives, by the upward recurrences.
  long double pPrev = 1, p = mu;  // P_0, P_1
  long double dPrev = 0, d = 1;   // P'_0, P'_1
  long double radial = 0, axial = 0;
  long double bound = ratio;
  for (int n = 1; n < 400 && bound > enough; n += 2, bound *= ratio * ratio) {
    // Advance to P_(n+1) and P'_(n+1): from (P_(n-1), P_n) two steps when n > 1.
    const long double pNext = ((2 * n + 1) * mu * p - n * pPrev) / (n + 1);
    const long double dNext = dPrev + (2 * n + 1) * p;
    const long double moment = Moment(n, u, o, i);
    axial += moment * (n + 1) * pNext;
    radial += moment * sine * dNext;
    // On to P_(n+2), so that the next odd n finds (P_(n+1), P_(n+2)).
    const int m = n + 1;
    const long double pAfter = ((2 * m + 1) * mu * pNext - m * p) / (m + 1);
    const long double dAfter = d + (2 * m + 1) * pNext;
    pPrev = pNext;
    p = pAfter;
    dPrev = dNext;
    d = dAfter;
  }
  const long double scale = ring.remanence * ring.orientation;
  return {scale * radial, scale * axial};
}

}  // namespace exact
