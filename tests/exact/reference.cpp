#include "reference.h"

#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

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

// The sheets of one radius R: each with its weight (remanence times its current's direction) and
// its rims at a above and b below the point. Summed under the integral, so that two rims at the
// same place with opposite weights cancel there exactly, as their currents do.
struct SheetRims {
  Real weight, a, b;
};

Field Sheets(const Real& R, const Real& x, const std::vector<SheetRims>& sheets) {
  const Real radial = Integrate([&](const Real& phi) -> Real {
    const Real rho2 = Rho2(R, x, phi);
    if (rho2 == 0) {
      return 0;  // on a rim's circle, phi within underflow of 0: a log singularity of no weight
    }
    Real sum = 0;
    for (const SheetRims& s : sheets) {
      sum += s.weight * (1 / sqrt(rho2 + s.a * s.a) - 1 / sqrt(rho2 + s.b * s.b));
    }
    return cos(phi) * sum;
  });
  const Real axial = Integrate([&](const Real& phi) -> Real {
    const Real rho2 = Rho2(R, x, phi);
    const Real half = sin(phi / 2);
    const Real lever = (R - x) + 2 * x * half * half;  // R - x cos(phi), without cancellation
    // On the sheet lever / rho^2 is 1 / 2R for every phi; taken so, it cannot meet 0 / 0 where
    // the abscissa comes within underflow of phi = 0.
    const Real ratio = x == R ? 1 / (2 * R) : lever / rho2;
    if (rho2 == 0) {
      return 0;  // as above; the axial integrand is bounded there
    }
    Real sum = 0;
    for (const SheetRims& s : sheets) {
      sum += s.weight * (s.a / sqrt(rho2 + s.a * s.a) + s.b / sqrt(rho2 + s.b * s.b));
    }
    return ratio * sum;
  });
  // Both integrands are even in phi: twice the half turn.
  return {2 * R * radial / (4 * kPi), 2 * R * axial / (4 * kPi)};
}

Field Sheet(const Real& R, const Real& x, const Real& a, const Real& b) {
  return Sheets(R, x, {{1, a, b}});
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

FieldValue ReferencePairField(const model::MagnetSystem& m, long double x, long double z) {
  // Faces in the frame: magnet 1 from -(s/2 + h1) to -s/2, magnet 2 from s/2 to s/2 + h2.
  const Real Z = z;
  const Real half = Real(m.s) / 2;
  struct Magnet {
    Real hole, outer, bottom, top, weight;
  };
  const Magnet magnets[] = {
      {Real(m.D11) / 2, Real(m.D12) / 2, -(half + m.h1), -half, Real(m.Br1) * m.Orient1},
      {Real(m.D21) / 2, Real(m.D22) / 2, half, half + m.h2, Real(m.Br2)}};
  std::map<Real, std::vector<SheetRims>> byRadius;
  for (const Magnet& g : magnets) {
    byRadius[g.outer].push_back({g.weight, g.top - Z, Z - g.bottom});
    if (g.hole > 0) {
      byRadius[g.hole].push_back({-g.weight, g.top - Z, Z - g.bottom});
    }
  }
  Field sum{0, 0};
  for (const auto& [R, sheets] : byRadius) {
    const Field f = Sheets(R, x, sheets);
    sum.radial += f.radial;
    sum.axial += f.axial;
  }
  // On the axis the radial induction is 0 by symmetry; the quadrature leaves a residue there.
  return {x == 0 ? 0 : static_cast<long double>(sum.radial), static_cast<long double>(sum.axial)};
}

// The force's derivative in s: each asinh(u / rho) with u = s + const gives 1 / sqrt(rho^2 + u^2).
Real SheetPairStiffness(const Real& R1, const Real& h1, const Real& R2, const Real& h2,
                        const Real& s) {
  const Real integral = Integrate([&](const Real& phi) -> Real {
    const Real rho2 = Rho2(R1, R2, phi);
    const auto inv = [&](const Real& u) { return 1 / sqrt(rho2 + u * u); };
    return cos(phi) * (inv(s + h2) - inv(s) - inv(s + h1 + h2) + inv(s + h1));
  });
  return R1 * R2 * integral;  // k = -dF/ds
}

long double ReferenceK12(const model::MagnetSystem& m) {
  const Real mu0 = Real("4e-7") * kPi;
  Real sum = 0;
  for (const auto& [R1, sign1] : {std::pair{Real(m.D12) / 2, 1}, {Real(m.D11) / 2, -1}}) {
    for (const auto& [R2, sign2] : {std::pair{Real(m.D22) / 2, 1}, {Real(m.D21) / 2, -1}}) {
      if (R1 > 0 && R2 > 0) {
        sum += sign1 * sign2 * SheetPairStiffness(R1, m.h1, R2, m.h2, m.s);
      }
    }
  }
  return static_cast<long double>(Real(m.Orient1) * m.Br1 * m.Br2 / mu0 * sum);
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
