// The pull on an ideal steel plate and the forces on an offset magnet 2, each against a
// computation that shares nothing with it: the plate's pull from Maxwell's stress on the plate's
// surface and from the force's older quadrature; the offset forces from a plain two-dimensional
// quadrature over magnet 2's faces in its own polar coordinates, and at no offset from the
// closed-form axial force and stiffness.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <boost/math/constants/constants.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "exact/constants.h"
#include "exact/exact.h"
#include "exact/offset_force.h"
#include "exact/plate_pull.h"
#include "quadrature_force.h"

namespace {

using boost::math::quadrature::gauss_kronrod;
using exact::kMu0;
using exact::kPi;

model::MagnetSystem Pair(long double D11, long double D12, long double h1, long double orient,
                         long double D21, long double D22, long double h2, long double s) {
  model::MagnetSystem m;
  m.D11 = D11;
  m.D12 = D12;
  m.h1 = h1;
  m.Br1 = 1.3L;
  m.Orient1 = orient;
  m.D21 = D21;
  m.D22 = D22;
  m.h2 = h2;
  m.Br2 = 1.2L;
  m.s = s;
  m.dZ = (h1 / 2 + s) + h2 / 2;
  return m;
}

template <typename F>
long double Integral(F f, long double a, long double b) {
  return gauss_kronrod<long double, 61>::integrate(f, a, b, 15, 1e-14L);
}

// Maxwell's stress on the plate's surface, where the plate leaves only the normal field, twice
// the magnet's own: pull = integral of (2 Bz)^2 / (2 mu0) over the plane.
long double StressPull(const model::MagnetSystem& m, long double gap) {
  const long double z = -(m.h1 / 2 + gap);  // the plane, from the magnet's centre
  const auto density = [&](long double rho) {
    const long double Bz = exact::ExactBz1(m, rho, z);
    return 2 * kPi * rho * 2 * Bz * Bz / kMu0;
  };
  const long double R = m.D12 / 2;
  return Integral(density, 0, R) + Integral(density, R, 4 * R) +
         Integral(density, 4 * R, std::numeric_limits<long double>::infinity());
}

TEST(PlatePull, EqualsTheStressOnThePlateAndTheImagePairsQuadratureForce) {
  struct Case {
    long double D11, D12, h1, gap;
  };
  for (const Case c : {Case{0, 0.02L, 0.01L, 0.001L}, Case{0, 0.02L, 0.01L, 0.0001L},
                       Case{0.01L, 0.03L, 0.005L, 0.002L}, Case{0, 0.01L, 0.02L, 0.01L}}) {
    SCOPED_TRACE(c.gap);
    model::MagnetSystem m = Pair(c.D11, c.D12, c.h1, -1, 0, 0.01L, 0.01L, 0);
    const long double pull = exact::ExactPlatePull(m, c.gap);
    EXPECT_GT(pull, 0);
    EXPECT_NEAR(pull, StressPull(m, c.gap), 1e-10L * pull);
    EXPECT_NEAR(pull, -exact::quadrature::QuadratureF12(exact::PlateImagePair(m, c.gap)),
                1e-10L * pull);
    // Which pole faces the plate, and magnet 2's inputs, do not matter.
    m.Orient1 = 1;
    m.D22 = 0.05L;
    EXPECT_EQ(exact::ExactPlatePull(m, c.gap), pull);
  }
}

// The same forces by brute force: Gauss-Kronrod over magnet 2's radius r and angle phi about its
// own axis, magnet 1's field projected onto x at each point. Slow, and good away from magnet 1's
// rims only.
exact::OffsetForces DirectOffsetForces(const model::MagnetSystem& m, long double e) {
  exact::OffsetForces f;
  const long double charge = m.Br2 / kMu0;
  for (int face = 0; face < 2; ++face) {
    const long double sign = face == 0 ? -1 : 1;
    const long double arm = sign * m.h2 / 2;
    const long double z = m.h1 / 2 + m.s + (face == 0 ? 0 : m.h2);  // above magnet 1's centre
    const auto overArc = [&](long double r, int what) {
      return Integral(
          [&](long double phi) {
            const long double x = e + r * std::cos(phi), y = r * std::sin(phi);
            const long double rho = std::hypot(x, y);
            const long double Bx = rho == 0 ? 0 : exact::ExactBx1(m, rho, z) * x / rho;
            const long double Bz = exact::ExactBz1(m, rho, z);
            const long double values[3] = {Bx, Bz, arm * Bx - (x - e) * Bz};
            return 2 * r * values[what];
          },
          0, kPi);
    };
    const auto overFace = [&](int what) {
      return Integral([&](long double r) { return overArc(r, what); }, m.D21 / 2, m.D22 / 2);
    };
    f.Fx += sign * charge * overFace(0);
    f.Fz += sign * charge * overFace(1);
    f.torque += sign * charge * overFace(2);
  }
  return f;
}

TEST(OffsetForces, OnTheAxisAreTheAxialForceAlone) {
  // Rims of magnet 1 under magnet 2's faces, touching faces, nested rings, far apart.
  for (const model::MagnetSystem& m :
       {Pair(0.01L, 0.03L, 0.02L, 1, 0.01L, 0.03L, 0.02L, 0.002L),
        Pair(0.01L, 0.03L, 0.02L, 1, 0.01L, 0.03L, 0.02L, 1e-6L),
        Pair(0.01L, 0.03L, 0.02L, -1, 0.01L, 0.03L, 0.02L, 0),
        Pair(0, 0.02L, 0.01L, 1, 0, 0.03L, 0.005L, 0),
        Pair(0.02L, 0.04L, 0.01L, -1, 0.008L, 0.018L, 0.01L, -0.012L),
        Pair(0, 0.02L, 0.01L, -1, 0.005L, 0.02L, 0.01L, 0.2L),
        Pair(0, 0.02L, 0.01L, 1, 0, 0.01L, 0.005L, -0.02L)}) {  // magnet 2 below magnet 1
    SCOPED_TRACE(m.s);
    const exact::OffsetForces f = exact::ExactOffsetForces(m, 0);
    EXPECT_EQ(f.Fx, 0);
    EXPECT_EQ(f.torque, 0);
    const long double F12 = exact::ExactF12(m);
    EXPECT_NEAR(f.Fz, F12, 1e-9L * std::fabs(F12));
  }
}

TEST(OffsetForces, AgreeWithADirectQuadratureOverTheFaces) {
  struct Case {
    model::MagnetSystem m;
    long double e;
  };
  for (const Case& c : {Case{Pair(0.01L, 0.03L, 0.02L, 1, 0.01L, 0.03L, 0.02L, 0.003L), 0.004L},
                        Case{Pair(0, 0.02L, 0.01L, -1, 0.004L, 0.03L, 0.01L, 0.004L), 0.012L},
                        Case{Pair(0, 0.02L, 0.01L, 1, 0, 0.01L, 0.01L, 0.005L), 0.03L}}) {
    SCOPED_TRACE(c.e);
    const exact::OffsetForces f = exact::ExactOffsetForces(c.m, c.e);
    const exact::OffsetForces direct = DirectOffsetForces(c.m, c.e);
    const long double scale = std::hypot(direct.Fx, direct.Fz);
    EXPECT_NEAR(f.Fx, direct.Fx, 1e-10L * scale);
    EXPECT_NEAR(f.Fz, direct.Fz, 1e-10L * scale);
    EXPECT_NEAR(f.torque, direct.torque, 1e-10L * scale * c.m.D22);
  }
}

// Earnshaw: the stiffnesses of a body in a static field sum to zero, so for coaxial magnets
// k_radial = -k_axial / 2. The lateral force at small offsets, by the direct quadrature, is
// -k_radial e + O(e^3); Richardson's step removes the cube.
TEST(OffsetForces, SmallOffsetsGiveEarnshawsRadialStiffness) {
  for (const model::MagnetSystem& m :
       {Pair(0.01L, 0.03L, 0.02L, 1, 0.01L, 0.03L, 0.02L, 0.003L),
        Pair(0, 0.02L, 0.01L, -1, 0, 0.02L, 0.01L, 0.002L),
        Pair(0.02L, 0.04L, 0.01L, -1, 0.008L, 0.018L, 0.01L, -0.01L)}) {
    SCOPED_TRACE(m.s);
    const long double kRadial = -exact::ExactK12(m) / 2;
    const long double e = 1e-5L;
    const auto slope = [&](long double at) { return DirectOffsetForces(m, at).Fx / at; };
    const long double k = -(4 * slope(e) - slope(2 * e)) / 3;
    EXPECT_NEAR(k, kRadial, 1e-8L * std::fabs(kRadial));
    const long double production = -exact::ExactOffsetForces(m, e).Fx / e;
    EXPECT_NEAR(production, -slope(e), 1e-9L * std::fabs(kRadial));
  }
}

TEST(OffsetForces, OverlapIsFoundOnlyWhereTheHeightsOverlap) {
  const model::MagnetSystem nested = Pair(0.02L, 0.04L, 0.01L, -1, 0.008L, 0.018L, 0.01L, -0.01L);
  EXPECT_FALSE(exact::OffsetMagnetsOverlap(nested, 0.001L));
  EXPECT_TRUE(exact::OffsetMagnetsOverlap(nested, 0.0011L));
  EXPECT_FALSE(exact::OffsetMagnetsOverlap(Pair(0, 0.02L, 0.01L, 1, 0, 0.02L, 0.01L, 0), 0.05L));
}

}  // namespace
