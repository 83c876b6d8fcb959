// The exact pair field, angle, force and stiffness against the 50-digit reference, over the
// places where closed forms are hardest to keep exact: rims that two magnets share, points
// 1e-9 m from a rim, coincident faces, nested magnets, far points and magnets metres apart.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exact/exact.h"
#include "model/model.h"
#include "reference.h"
#include "tests/support/magnet_systems.h"

namespace exact {
namespace {

using test_systems::Flipped;
using test_systems::Scaled;

constexpr long double kRelative = 1e-12L;
constexpr long double kAbsoluteAtZero = 1e-15L;

// Within 1e-12 of the reference, or 1e-15 where the reference is 0. A component that is only a
// residue of the field (5e-9 T of B12x beside 0.34 T, 1e-9 m above the contact plane) is held to
// 1e-18 of the field instead: the point's height above each face carries about that much in long
// double, and the residue is the difference of terms of the field's size.
void ExpectClose(long double value, long double reference, long double scale, const char* what) {
  const long double tolerance = reference == 0
                                    ? kAbsoluteAtZero
                                    : std::fmax(kRelative * std::fabs(reference), 1e-18L * scale);
  EXPECT_NEAR(value, reference, tolerance) << what;
}

model::MagnetSystem Unequal() {  // touching, outer radii 15 mm and 20 mm: one face's rim alone
  model::MagnetSystem m = test_systems::TouchingRings();
  m.D22 = 0.04L;
  m.Br2 = 1.2L;
  return m;
}

model::MagnetSystem Solid() {  // two unequal solid cylinders 5 mm apart
  model::MagnetSystem m = test_systems::TouchingRings(0.005L);
  m.D11 = m.D21 = 0;
  m.D22 = 0.012L;
  m.h2 = 0.04L;
  return m;
}

struct PointCase {
  std::string where;
  model::MagnetSystem m;
  long double x, z;
};

TEST(ExactAccuracy, PairFieldAndAngleMatchTheReference) {
  const model::MagnetSystem touching = test_systems::TouchingRings();
  const std::vector<PointCase> cases = {
      {"shared outer rim", touching, 0.015L, 0},
      {"shared hole rim", touching, 0.005L, 0},
      {"1e-9 m beside the shared rim", touching, 0.015L + 1e-9L, 0},
      {"1e-9 m above the shared rim", touching, 0.015L, 1e-9L},
      {"1e-9 m below and inside the shared rim", touching, 0.015L - 1e-9L, -1e-9L},
      {"1e-9 m from an outer rim", touching, 0.015L, 0.02L - 1e-9L},
      {"1e-9 m from a hole rim", touching, 0.005L + 1e-9L, -0.02L},
      {"contact plane, in the hole", touching, 0.002L, 0},
      {"contact plane, unlike poles", Flipped(touching), 0.01L, 0},
      {"coincident faces, unequal radii", Unequal(), 0.012L, 0},
      {"coincident faces, 1e-9 m from the larger rim", Unequal(), 0.02L - 1e-9L, 1e-9L},
      {"nested: in the gap", test_systems::CentredInHole(), 0.012L, 0.005L},
      {"nested: on the hole's face", test_systems::CentredInHole(), 0.015L, 0.002L},
      {"nested: axis above", test_systems::CentredInHole(), 0, 0.0101L},
      {"axis, 100 m", touching, 0, 100},
      {"axis, 1 km", touching, 0, 1000},
      {"axis, 30 km (1e6 sizes)", touching, 0, 3e4L},
      {"axis below, 30 km", touching, 0, -3e4L},
      {"off the axis, 1 m", touching, 0.7L, 0.7L},
      {"off the axis, 1 km", touching, 800, -600},
      {"off the axis, 30 km", touching, 2e4L, 2.2e4L},
      {"equatorial, 10 km", touching, 1e4L, 0.001L},
      {"unlike poles, axis 1 km", Flipped(touching), 0, 1000},
      {"unlike poles, off the axis 30 km", Flipped(touching), 3e4L, 1e3L},
      {"solid cylinders, off the axis 1 km", Solid(), 700, 700},
      {"solid cylinders, 20 sizes off", Solid(), 0.5L, -0.4L},
      {"nested, axis 10 km", test_systems::CentredInHole(), 0, 1e4L},
      {"nested, off the axis 1 km", test_systems::CentredInHole(), 900, -300},
      {"10 m apart: beside magnet 2", test_systems::TouchingRings(10), 0.02L, 5.01L},
      {"10 m apart: between them", test_systems::TouchingRings(10), 0.01L, 0.3L},
      // Beside a sheet Bulirsch's cel for the axial induction has p = g^2 near 0.
      {"1e-12 m outside the outer side face", touching, 0.015L + 1e-12L, 0.01L},
      {"1e-12 m inside the outer side face", touching, 0.015L - 1e-12L, -0.013L},
      {"1e-12 m inside the hole's side face", touching, 0.005L - 1e-12L, 0.007L},
      {"1e-6 m outside the hole's side face", touching, 0.005L + 1e-6L, -0.002L},
      {"axis, 1e-9 m above the top face", touching, 0, 0.02L + 1e-9L},
      {"axis, in magnet 1's hole", touching, 0, -0.0123L},
      {"just inside the far-field distance", touching, 0.2L, 0.21L},
      {"micrometre magnets, beside", Scaled(touching, 1e-6L), 2e-8L, 1.1e-8L},
      {"kilometre magnets, in the hole", Scaled(touching, 1e5L), 300, -700},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.where);
    const highprec::FieldValue reference = highprec::ReferencePairField(c.m, c.x, c.z);
    const long double X = ExactB12x(c.m, c.x, c.z);
    const long double Z = ExactB12z(c.m, c.x, c.z);
    const long double B = std::hypot(reference.radial, reference.axial);
    ExpectClose(X, reference.radial, B, "B12x");
    ExpectClose(Z, reference.axial, B, "B12z");
    ExpectClose(std::hypot(X, Z), B, B, "B12");
    // The angle's residue on the same terms: 1e-18 rad is 6e-17 degrees.
    ExpectClose(ExactFi12(X, Z), ExactFi12(reference.radial, reference.axial), 60, "Fi12");
  }
}

TEST(ExactAccuracy, SharedRimsCancelAndSingleRimsAreInfinite) {
  const model::MagnetSystem touching = test_systems::TouchingRings();
  // Equal currents continue through the shared rims: B12x is 0 there by symmetry.
  EXPECT_EQ(ExactB12x(touching, 0.015L, 0), 0);
  EXPECT_EQ(ExactB12x(touching, 0.005L, 0), 0);
  EXPECT_NEAR(std::hypot(ExactB12x(touching, 0.015L, 0), ExactB12z(touching, 0.015L, 0)),
              0.3423681638639L, 1e-13L);
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  // Unlike poles: the currents meeting at the rim differ, as does a rim of one magnet alone.
  EXPECT_EQ(std::fabs(ExactB12x(Flipped(touching), 0.015L, 0)), kInfinity);
  EXPECT_EQ(std::fabs(ExactB12x(Unequal(), 0.02L, 0)), kInfinity);
  EXPECT_EQ(std::fabs(ExactB12x(touching, 0.015L, 0.02L)), kInfinity);
  EXPECT_TRUE(std::isfinite(ExactB12z(Flipped(touching), 0.015L, 0)));
  EXPECT_EQ(ExactFi12(kInfinity, -0.3L), 90);
}

TEST(ExactAccuracy, AngleFollowsTheModelsRowsWithTruePi) {
  EXPECT_EQ(ExactFi12(0, 0), 360);
  EXPECT_EQ(ExactFi12(0, -1), -180);
  EXPECT_EQ(ExactFi12(-0.0L, -1), -180);
  EXPECT_EQ(ExactFi12(0, 1), 0);
  EXPECT_EQ(ExactFi12(1, 0), 90);
  EXPECT_EQ(ExactFi12(-1, 0), -90);
  EXPECT_EQ(ExactFi12(1, 1), 45);
  EXPECT_NEAR(ExactFi12(1, -1), 135, 1e-16L);
  EXPECT_NEAR(ExactFi12(-1, -1), -135, 1e-16L);
}

struct ForceCase {
  std::string name;
  model::MagnetSystem m;
};

TEST(ExactAccuracy, ForceAndStiffnessMatchTheReference) {
  model::MagnetSystem unequalApart = Unequal();
  unequalApart.s = 0.003L;
  const std::vector<ForceCase> cases = {
      {"touching rings", test_systems::TouchingRings()},
      {"rings 1 mm apart", test_systems::TouchingRings(0.001L)},
      {"unequal rings 3 mm apart", unequalApart},
      {"coincident faces, unequal radii", Unequal()},
      {"nested, centred", test_systems::CentredInHole()},
      {"1 m apart", test_systems::TouchingRings(1)},
      {"10 m apart", test_systems::TouchingRings(10)},
      {"100 m apart", test_systems::TouchingRings(100)},
      {"10 m apart, unlike poles", Flipped(test_systems::TouchingRings(10))},
      // The quadrature's nodes stop 1e-40 of a piece from its ends: gaps far below the sizes.
      {"rings 1e-15 m apart", test_systems::TouchingRings(1e-15L)},
      {"micrometre rings 1e-18 m apart", Scaled(test_systems::TouchingRings(1e-12L), 1e-6L)},
      {"half inside magnet 1's height", test_systems::TouchingRings(-0.01L)},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const long double force = highprec::ReferenceF12(c.m);
    ExpectClose(ExactF12(c.m), force, 0, "F12");
    if (c.m.s != 0) {  // touching rims of equal radius: the stiffness is infinite
      ExpectClose(ExactK12(c.m), highprec::ReferenceK12(c.m), 0, "k");
    }
  }
  EXPECT_EQ(ExactK12(test_systems::TouchingRings()), -std::numeric_limits<long double>::infinity());
}

}  // namespace
}  // namespace exact
