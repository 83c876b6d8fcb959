// Exact axial force of magnet 1 on magnet 2: the current sheets of magnet 2 (density Br2/mu0)
// pushed along the axis by magnet 1's exact radial induction, integrated over magnet 2's height
// by tanh-sinh quadrature, which copes with the logarithmic singularity of that induction at
// magnet 1's rims when a rim touches a face of magnet 2.
#include <algorithm>
#include <vector>

#include <boost/math/constants/constants.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>

#include "exact/constants.h"
#include "exact/ring_field.h"
#include "model/frame.h"
#include "tests/exact/quadrature_force.h"

namespace exact::quadrature {
namespace {

// Relative change between two tanh-sinh levels at which the sum stops; each level roughly
// doubles the correct digits, so the last level is good to about 1e-16 (against the 50-digit
// reference: touching rims, nested magnets, magnets 100 m apart), and a level less than with
// 1e-12 keeps --exact within three times the fixed rules' time per point.
constexpr long double kTolerance = 1e-9L;

// One per thread. Boost 1.74 grows the integrator's tables lazily and publishes a new level's
// count before the level is filled, so a second thread could read a half-written table. Not
// const: that version declares the two-argument integrate() without const.
// Its nodes stop 1e-40 of a half piece from the ends, not at long double's least number: the
// integrand is at worst logarithmic there, so the part left out is below 1e-36 of the piece
// (log 1e-4951 is -11400), and the nodes in the tails, more than half the time, are saved.
boost::math::quadrature::tanh_sinh<long double>& Integrator() {
  constexpr std::size_t kMaxRefinements = 15;  // Boost's own
  constexpr long double kClosestToAnEnd = 1e-40L;
  thread_local boost::math::quadrature::tanh_sinh<long double> integrator(kMaxRefinements,
                                                                          kClosestToAnEnd);
  return integrator;
}

// Magnet 1's radial induction at magnet 2's sheets, at the height d above magnet 1's top face,
// times each sheet's radius: the force's integrand up to its constant factor. The distances to
// magnet 1's faces are built from `end`, exact near a rim height (-h1 + h1 is exactly 0).
long double ForceIntegrand(const model::MagnetSystem& m, const Ring& magnet1, long double end,
                           long double fromEnd) {
  const long double outer = m.D22 / 2;
  const long double inner = m.D21 / 2;
  const long double aboveTop = end - fromEnd;
  const long double aboveBottom = (end + m.h1) - fromEnd;
  const long double outerTerm = outer * RingRadial(magnet1, outer, -aboveTop, aboveBottom);
  const long double innerTerm =
      inner > 0 ? inner * RingRadial(magnet1, inner, -aboveTop, aboveBottom) : 0;
  return outerTerm - innerTerm;
}

// A current I = (Br2 / mu0) dz around a circle of radius r in a radial induction Bx feels the
// axial force -2 pi r I Bx: F12 = -ForceFactor * integral of ForceIntegrand over magnet 2.
long double ForceFactor(const model::MagnetSystem& m) {
  return (2 * kPi * m.Br2) / kMu0;
}

}  // namespace

long double QuadratureF12(const model::MagnetSystem& m) {
  const Ring magnet1 = model::frame::Magnet1(m);

  // Heights d are measured above magnet 1's top face: magnet 2 spans s .. s + h2, and magnet 1's
  // rims lie at d = 0 and d = -h1. Where a rim height falls inside magnet 2 the range is cut
  // there, so that every singularity sits at an end of a piece.
  std::vector<long double> cuts{m.s, m.s + m.h2};
  for (const long double rim : {0.0L, -m.h1}) {
    if (rim > cuts.front() && rim < cuts.back()) {
      cuts.insert(cuts.end() - 1, rim);
    }
  }
  std::sort(cuts.begin(), cuts.end());

  long double integral = 0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const long double lo = cuts[i];
    const long double hi = cuts[i + 1];
    if (!(hi > lo)) {
      continue;  // a height lost to rounding against s carries no force
    }
    // The integrator passes the distance to the nearer end (negative from `lo`, positive from
    // `hi`).
    const auto integrand = [&](long double, long double fromEnd) {
      return ForceIntegrand(m, magnet1, fromEnd < 0 ? lo : hi, fromEnd);
    };
    integral += Integrator().integrate(integrand, lo, hi, kTolerance);
  }
  return -ForceFactor(m) * integral;
}

long double QuadratureK12(const model::MagnetSystem& m) {
  // The force integrates over s .. s + h2 an integrand that does not depend on s.
  const Ring magnet1 = model::frame::Magnet1(m);
  const long double atTop = ForceIntegrand(m, magnet1, m.s + m.h2, 0);
  const long double atBottom = ForceIntegrand(m, magnet1, m.s, 0);
  return ForceFactor(m) * (atTop - atBottom);
}

}  // namespace exact::quadrature
