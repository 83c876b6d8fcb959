#include "reference.h"

#include <initializer_list>
#include <utility>

#include <boost/math/constants/constants.hpp>
#include <boost/math/quadrature/tanh_sinh.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>

namespace exact::highprec {
namespace {

using Real = boost::multiprecision::cpp_bin_float_50;

const Real kPi = boost::math::constants::pi<Real>();
const Real kTolerance = Real("1e-32");

Real Integrate(const auto& f) {
  static boost::math::quadrature::tanh_sinh<Real> integrator;  // Boost 1.74: integrate() not const
  return integrator.integrate(f, Real(0), kPi, kTolerance);
}

// Squared distance from (x, 0, z) to (R cos phi, R sin phi, z), free of cancellation near phi = 0.
Real Rho2(const Real& R, const Real& x, const Real& phi) {
  const Real half = sin(phi / 2);
  return (x - R) * (x - R) + 4 * x * R * half * half;
}

// A sheet of radius R (mu0 times its current density = 1 T) with rims at distances a above and
// b below the point. With rho the distance to the sheet's line at angle phi, the Biot-Savart law
// integrated over the height gives per unit angle
//   radial: R cos(phi) (1/sqrt(rho^2 + a^2) - 1/sqrt(rho^2 + b^2)) / 4pi,
//   axial:  R (R - x cos(phi)) / rho^2 (a/sqrt(rho^2 + a^2) + b/sqrt(rho^2 + b^2)) / 4pi.
struct Field {
  Real radial;
  Real axial;
};

Field Sheet(const Real& R, const Real& x, const Real& a, const Real& b) {
  const Real radial = Integrate([&](const Real& phi) -> Real {
    const Real rho2 = Rho2(R, x, phi);
    return cos(phi) * (1 / sqrt(rho2 + a * a) - 1 / sqrt(rho2 + b * b));
  });
  const Real axial = Integrate([&](const Real& phi) -> Real {
    const Real rho2 = Rho2(R, x, phi);
    const Real half = sin(phi / 2);
    const Real lever = (R - x) + 2 * x * half * half;  // R - x cos(phi), without cancellation
    // On the sheet lever / rho^2 is 1 / 2R for every phi; taken so, it cannot meet 0 / 0 where
    // the abscissa comes within underflow of phi = 0.
    const Real ratio = x == R ? 1 / (2 * R) : lever / rho2;
    return ratio * (a / sqrt(rho2 + a * a) + b / sqrt(rho2 + b * b));
  });
  // Both integrands are even in phi: twice the half turn.
  return {2 * R * radial / (4 * kPi), 2 * R * axial / (4 * kPi)};
}

// Force on sheet 2 (radius R2, heights s .. s + h2 above the top face of sheet 1, which has
// radius R1 and height h1), both with mu0 times their current density = 1 T, in units of 1/mu0.
// The push -2 pi R2 K2 Bx of sheet 1's radial induction Bx (whose kernel per unit angle and
// height is cos(phi) u / (rho^2 + u^2)^(3/2), u the height difference) integrates over both
// heights to cos(phi) times asinh(u / rho) taken at the four differences of the faces' heights.
Real SheetPairForce(const Real& R1, const Real& h1, const Real& R2, const Real& h2, const Real& s) {
  const Real integral = Integrate([&](const Real& phi) -> Real {
    const Real rho = sqrt(Rho2(R1, R2, phi));
    if (rho == 0) {
      return 0;  // equal radii, phi within underflow of 0: a log singularity of no weight there
    }
    return cos(phi) * (asinh((s + h2) / rho) - asinh(s / rho) - asinh((s + h1 + h2) / rho) +
                       asinh((s + h1) / rho));
  });
  return -R1 * R2 * integral;  // -R1 R2 / 2 times the full turn
}

}  // namespace

FieldValue ReferenceRingField(const Ring& ring, long double x, long double z) {
  const Real h = ring.height;
  const Real a = h / 2 - Real(z);
  const Real b = h / 2 + Real(z);
  const Field outer = Sheet(Real(ring.outerDiameter) / 2, x, a, b);
  Field hole{0, 0};
  if (ring.holeDiameter > 0) {
    hole = Sheet(Real(ring.holeDiameter) / 2, x, a, b);
  }
  const Real scale = Real(ring.remanence) * ring.orientation;
  return {static_cast<long double>(scale * (outer.radial - hole.radial)),
          static_cast<long double>(scale * (outer.axial - hole.axial))};
}

long double ReferenceF12(const model::MagnetSystem& m) {
  const Real mu0 = Real("4e-7") * kPi;
  Real sum = 0;
  for (const auto& [R1, sign1] : {std::pair{Real(m.D12) / 2, 1}, {Real(m.D11) / 2, -1}}) {
    for (const auto& [R2, sign2] : {std::pair{Real(m.D22) / 2, 1}, {Real(m.D21) / 2, -1}}) {
      if (R1 > 0 && R2 > 0) {
        sum += sign1 * sign2 * SheetPairForce(R1, m.h1, R2, m.h2, m.s);
      }
    }
  }
  return static_cast<long double>(Real(m.Orient1) * m.Br1 * m.Br2 / mu0 * sum);
}

}  // namespace exact::highprec
