// Exact induction of one magnet against the 50-digit Biot-Savart reference, and the frame and
// sign conventions it shares with the fixed-rule model.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "exact/constants.h"
#include "exact/exact.h"
#include "model/model.h"
#include "reference.h"

namespace exact {
namespace {

// A system whose magnet 1 is `ring`; nothing else in it matters to magnet 1's field.
model::MagnetSystem WithMagnet1(const Ring& ring) {
  model::MagnetSystem m;
  m.D11 = ring.holeDiameter;
  m.D12 = ring.outerDiameter;
  m.h1 = ring.height;
  m.Br1 = ring.remanence;
  m.Orient1 = ring.orientation;
  return m;
}

constexpr Ring kRing{0.01L, 0.03L, 0.02L, 0.9L, 1};  // hole radius 5 mm, outer 15 mm, h/2 = 10 mm
constexpr Ring kSolid{0, 0.03L, 0.02L, 0.9L, 1};
constexpr Ring kFlatDisk{0.02L, 0.08L, 0.002L, 1.2L, 1};
constexpr Ring kThinTube{0.004L, 0.006L, 0.05L, 1.3L, 1};

struct FieldCase {
  std::string where;
  Ring ring;
  long double x;
  long double z;
};

TEST(ExactField, MatchesBiotSavartReferenceAwayFromRims) {
  const std::vector<FieldCase> cases = {
      {"axis in the hole", kRing, 0, 0.003L},
      {"axis above", kRing, 0, 0.025L},
      {"axis on the top face's plane", kRing, 0, 0.01L},
      {"hole, off the axis", kRing, 0.002L, 0.004L},
      {"hole, next to the axis", kRing, 1e-7L, 0.004L},
      {"inside the material", kRing, 0.01L, 0.005L},
      {"beside the ring", kRing, 0.025L, 0.007L},
      {"below and beside", kRing, 0.02L, -0.013L},
      {"far away", kRing, 0.3L, 0.4L},
      {"top face, on the material", kRing, 0.01L, 0.01L},
      {"bottom face, in the hole", kRing, 0.003L, -0.01L},
      {"top face's plane, outside", kRing, 0.02L, 0.01L},
      {"on the outer side face", kRing, 0.015L, 0.004L},
      {"on the hole's side face", kRing, 0.005L, -0.006L},
      {"just outside the outer face", kRing, 0.015L * (1 + 1e-6L), 0.004L},
      {"just inside the outer face", kRing, 0.015L * (1 - 1e-6L), 0.004L},
      {"solid: axis on the face", kSolid, 0, 0.01L},
      {"solid: axis inside", kSolid, 0, 0.002L},
      {"solid: above, off the axis", kSolid, 0.01L, 0.012L},
      {"solid: on the side face", kSolid, 0.015L, -0.003L},
      {"flat disk: over the material", kFlatDisk, 0.03L, 0.0015L},
      {"flat disk: inside", kFlatDisk, 0.025L, 0.0004L},
      {"flat disk: on the face, in the hole", kFlatDisk, 0.004L, 0.001L},
      {"thin tube: in the bore", kThinTube, 0.0015L, 0.02L},
      {"thin tube: in the wall near the top", kThinTube, 0.0025L, 0.0249L},
      {"thin tube: beside", kThinTube, 0.01L, 0.03L},
  };
  // Long double carries 19 digits; away from the rims the closed forms keep all but a few.
  constexpr long double kRelative = 1e-15L;
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.where);
    const model::MagnetSystem m = WithMagnet1(c.ring);
    const highprec::FieldValue reference = highprec::ReferenceRingField(c.ring, c.x, c.z);
    const long double radial = ExactBx1(m, c.x, c.z);
    const long double axial = ExactBz1(m, c.x, c.z);
    if (c.x == 0) {
      EXPECT_EQ(radial, 0);  // on the axis by symmetry, exactly
    } else {
      EXPECT_NEAR(radial, reference.radial, kRelative * std::fabs(reference.radial));
    }
    EXPECT_NEAR(axial, reference.axial, kRelative * std::fabs(reference.axial));
  }
}

// The surface current of a side face makes the axial induction jump by Br across it, higher on
// the material's side; exactly on the face the mean of the two sides is returned. The radial
// induction and, across a face's plane, both components are continuous.
TEST(ExactField, JumpsAcrossSideFacesOnlyInTheAxialComponent) {
  const model::MagnetSystem m = WithMagnet1(kRing);
  constexpr long double kStep = 1e-12L;
  constexpr long double z = 0.004L;
  for (const long double R : {0.005L, 0.015L}) {
    SCOPED_TRACE(static_cast<double>(R));
    const bool outerFace = R == 0.015L;
    const long double inside = ExactBz1(m, outerFace ? R - kStep : R + kStep, z);
    const long double outside = ExactBz1(m, outerFace ? R + kStep : R - kStep, z);
    EXPECT_NEAR(inside - outside, m.Br1, 1e-9L);
    EXPECT_NEAR(ExactBz1(m, R, z), (inside + outside) / 2, 1e-9L);
    EXPECT_NEAR(ExactBx1(m, R - kStep, z), ExactBx1(m, R + kStep, z), 1e-9L);
  }
  for (const long double x : {0.0L, 0.003L, 0.01L, 0.02L}) {
    SCOPED_TRACE(static_cast<double>(x));
    EXPECT_NEAR(ExactBz1(m, x, 0.01L - kStep), ExactBz1(m, x, 0.01L + kStep), 1e-9L);
    EXPECT_NEAR(ExactBx1(m, x, 0.01L - kStep), ExactBx1(m, x, 0.01L + kStep), 1e-9L);
  }
}

// On a rim the radial induction diverges logarithmically: infinite, with the sign of its
// surroundings (outward at the top, inward at the bottom), and no exception. The axial one stays
// finite.
TEST(ExactField, IsInfiniteOnlyRadiallyOnARim) {
  const model::MagnetSystem m = WithMagnet1(kRing);
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(ExactBx1(m, 0.015L, 0.01L), kInfinity);
  EXPECT_EQ(ExactBx1(m, 0.015L, -0.01L), -kInfinity);
  EXPECT_EQ(ExactBx1(m, 0.005L, 0.01L), -kInfinity);  // the hole's current runs the other way
  EXPECT_TRUE(std::isfinite(ExactBz1(m, 0.015L, 0.01L)));
  EXPECT_TRUE(std::isfinite(ExactBz1(m, 0.005L, -0.01L)));
}

TEST(ExactField, FollowsTheModelsOrientationAndMagnetRoles) {
  model::MagnetSystem m = WithMagnet1(kRing);
  m.D21 = kRing.holeDiameter;
  m.D22 = kRing.outerDiameter;
  m.h2 = kRing.height;
  m.Br2 = kRing.remanence;
  model::MagnetSystem flipped = m;
  flipped.Orient1 = -1;
  for (const auto& [x, z] : {std::pair{0.0L, 0.003L}, {0.01L, 0.015L}, {0.02L, -0.004L}}) {
    // Magnet 2 is magnet 1 north pole up; Orient1 = -1 reverses magnet 1 exactly.
    EXPECT_EQ(ExactBx2(m, x, z), ExactBx1(m, x, z));
    EXPECT_EQ(ExactBz2(m, x, z), ExactBz1(m, x, z));
    EXPECT_EQ(ExactBx1(flipped, x, z), -ExactBx1(m, x, z));
    EXPECT_EQ(ExactBz1(flipped, x, z), -ExactBz1(m, x, z));
  }
}

// The fixed rules approximate the same field in the same frame, so away from the magnets' faces
// the two agree to the rules' accuracy: a wrong placement, height origin or sign would not.
TEST(ExactField, PairFieldAgreesWithTheFixedRulesInTheSameFrame) {
  model::MagnetSystem m{.D11 = 0.01L,
                        .D12 = 0.03L,
                        .h1 = 0.02L,
                        .Br1 = 0.9L,
                        .Orient1 = 1,
                        .D21 = 0.004L,
                        .D22 = 0.02L,
                        .h2 = 0.01L,
                        .Br2 = 1.2L,
                        .s = 0.006L};
  for (const long double orient : {1.0L, -1.0L}) {
    m.Orient1 = orient;
    for (const auto& [x, z] : {std::pair{0.007L, 0.0L},
                               {0.0L, 0.03L},
                               {0.025L, -0.02L},
                               {0.002L, -0.012L},
                               {0.03L, 0.02L}}) {
      SCOPED_TRACE(::testing::Message()
                   << orient << " at " << static_cast<double>(x) << ", " << static_cast<double>(z));
      const long double scale = std::hypot(model::B12x(m, x, z), model::B12z(m, x, z));
      EXPECT_NEAR(ExactB12x(m, x, z), model::B12x(m, x, z), 1e-6L * scale);
      EXPECT_NEAR(ExactB12z(m, x, z), model::B12z(m, x, z), 1e-6L * scale);
    }
  }
}

}  // namespace
}  // namespace exact

namespace exact {
namespace {

// On the axis of a solid cylinder B is in closed form; at its centre H = B / mu0 - Br / mu0.
TEST(ExactH, InsideASolidCylinderAtItsCentreOpposesTheMagnetisation) {
  for (const Ring& ring : {kSolid, Ring{0, 0.01L, 0.1L, 1.2L, -1}, Ring{0, 0.08L, 0.002L, 1, 1}}) {
    const model::MagnetSystem m = WithMagnet1(ring);
    const long double half = ring.height / 2;
    const long double b = ring.remanence * ring.orientation * half /
                          std::sqrt(half * half + ring.outerDiameter * ring.outerDiameter / 4);
    const long double expected = (b - ring.remanence * ring.orientation) / kMu0;
    EXPECT_NEAR(ExactHz1(m, 0, 0), expected, 1e-12L * std::fabs(expected));
  }
}

// Across a side face H is continuous (tangential); across a face B is (normal), so H jumps by
// the magnetisation. On either face the value is the mean of the two sides.
TEST(ExactH, IsContinuousAcrossSideFacesAndJumpsByMAcrossFaces) {
  model::MagnetSystem m = WithMagnet1(kRing);
  m.D21 = 0;
  m.D22 = 0.02L;
  m.h2 = 0.01L;
  m.Br2 = 1.1L;
  const long double scale = kRing.remanence / kMu0;
  for (const long double R : {0.015L, 0.005L}) {  // outer and hole side faces of magnet 1
    for (const long double z : {0.0L, 0.006L, -0.0099L}) {
      SCOPED_TRACE(testing::Message() << "R " << R << " z " << z);
      const long double on = ExactHz1(m, R, z);
      EXPECT_NEAR(ExactHz1(m, R - 1e-15L, z), on, 1e-9L * scale);
      EXPECT_NEAR(ExactHz1(m, R + 1e-15L, z), on, 1e-9L * scale);
    }
  }
  for (const long double x : {0.008L, 0.012L}) {  // magnet 1's top face, within the material
    SCOPED_TRACE(testing::Message() << "x " << x);
    const long double below = ExactHz1(m, x, 0.01L - 1e-15L);
    const long double above = ExactHz1(m, x, 0.01L + 1e-15L);
    EXPECT_NEAR(below - above, -scale, 1e-9L * scale);
    EXPECT_NEAR(ExactHz1(m, x, 0.01L), (below + above) / 2, 1e-9L * scale);
    EXPECT_NEAR(ExactHz1(m, x, 0.02L), ExactBz1(m, x, 0.02L) / kMu0, 0);  // outside: B / mu0
  }
  // Magnet 2: a solid cylinder, always north pole up.
  const long double half = m.h2 / 2;
  const long double b = m.Br2 * half / std::sqrt(half * half + m.D22 * m.D22 / 4);
  EXPECT_NEAR(ExactHz2(m, 0, 0), (b - m.Br2) / kMu0, 1e-12L * m.Br2 / kMu0);
}

}  // namespace
}  // namespace exact
