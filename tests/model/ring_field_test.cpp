#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/model.h"
#include "tests/model/digits.h"

namespace {

using model::MagnetSystem;
using model_test::MatchesDigits;

// Magnet 1: a ring with a 0.01 m hole, 0.03 m across, 0.02 m high, 0.9 T, north pole up.
MagnetSystem Ring1() {
  MagnetSystem m;
  m.D11 = 0.01L;
  m.D12 = 0.03L;
  m.h1 = 0.02L;
  m.Br1 = 0.9L;
  m.Orient1 = 1;
  return m;
}

struct FieldCase {
  const char* name;
  long double x, z;
  std::string radial, axial;  // digits known to be right; "exact 0" for an exact zero
};

class RingFieldExamples : public ::testing::TestWithParam<FieldCase> {};

TEST_P(RingFieldExamples, MatchTheKnownDigits) {
  const FieldCase& c = GetParam();
  const MagnetSystem m = Ring1();
  if (c.radial == "exact 0") {
    EXPECT_EQ(model::Bx1(m, c.x, c.z), 0.0L);
  } else {
    EXPECT_TRUE(MatchesDigits(model::Bx1(m, c.x, c.z), c.radial));
  }
  EXPECT_TRUE(MatchesDigits(model::Bz1(m, c.x, c.z), c.axial));
}

INSTANTIATE_TEST_SUITE_P(
    Magnet1, RingFieldExamples,
    ::testing::Values(
        // In the hole the axial field is reversed; the radial residue comes from the node set,
        // which falls 1.07e-7 rad short of a full turn.
        FieldCase{"AxisAtTopFace", 0, 0.01L, "2.745e-9", "-0.0765641250654"},
        FieldCase{"Centre", 0, 0, "exact 0", "-0.305754295297"},
        FieldCase{"AboveTheRing", 0.01L, 0.015L, "0.0798178968873", "0.183374740759"},
        FieldCase{"EdgeCircleOfTopFace", 0.015L, 0.01L, "0.460024045032", "0.171184077575"},
        FieldCase{"MidPlaneOutside", 0.02L, 0, "exact 0", "-0.113338537877"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RingField, ExactSymmetries) {
  const MagnetSystem up = Ring1();
  MagnetSystem down = up;
  down.Orient1 = -1;
  // Magnet 2 with magnet 1's data is the same computation.
  MagnetSystem asMagnet2;
  asMagnet2.D21 = up.D11;
  asMagnet2.D22 = up.D12;
  asMagnet2.h2 = up.h1;
  asMagnet2.Br2 = up.Br1;
  const long double points[][2] = {{0, 0.01L},     {0.01L, 0.015L}, {0.015L, 0.01L},
                                   {0.004L, 0.3L}, {0.05L, 0.001L}, {0.0123L, 0.0071L}};
  for (const auto& p : points) {
    const long double x = p[0], z = p[1];
    SCOPED_TRACE(testing::Message() << "x=" << static_cast<double>(x) << " z=" << double(z));
    EXPECT_EQ(model::Bz1(up, x, -z), model::Bz1(up, x, z));
    EXPECT_EQ(model::Bx1(up, x, -z), -model::Bx1(up, x, z));
    EXPECT_EQ(model::Bx1(down, x, z), -model::Bx1(up, x, z));
    EXPECT_EQ(model::Bz1(down, x, z), -model::Bz1(up, x, z));
    EXPECT_EQ(model::Bx2(asMagnet2, x, z), model::Bx1(up, x, z));
    EXPECT_EQ(model::Bz2(asMagnet2, x, z), model::Bz1(up, x, z));
  }
}

TEST(RingField, RadialFieldVanishesExactlyInTheMidPlane) {
  const MagnetSystem m = Ring1();
  for (long double x : {0.0L, 0.003L, 0.005L, 0.01L, 0.015L, 0.02L, 1.0L}) {
    EXPECT_EQ(model::Bx1(m, x, 0), 0.0L) << static_cast<double>(x);
  }
}

// Br/2 * (b/sqrt(R^2 + b^2) + a/sqrt(R^2 + a^2)) for the sheet of radius R.
long double OnAxisSheet(long double R, long double h, long double z) {
  const long double a = h / 2 - z, b = h / 2 + z;
  return b / std::sqrt(R * R + b * b) + a / std::sqrt(R * R + a * a);
}

TEST(RingField, OnTheAxisTheSumsGiveTheClosedForm) {
  const MagnetSystem ring = Ring1();
  MagnetSystem solid = ring;
  solid.D11 = 0;
  for (long double z : {-0.05L, -0.01L, 0.0L, 0.003L, 0.01L, 0.02L, 0.4L}) {
    SCOPED_TRACE(static_cast<double>(z));
    const long double solidExact = 0.45L * OnAxisSheet(0.015L, 0.02L, z);
    const long double ringExact = solidExact - 0.45L * OnAxisSheet(0.005L, 0.02L, z);
    EXPECT_NEAR(model::Bz1(solid, 0, z), solidExact, 1e-15L * std::fabs(solidExact));
    EXPECT_NEAR(model::Bz1(ring, 0, z), ringExact, 1e-15L * std::fabs(ringExact));
  }
  // At the top face of a solid cylinder: Br/2 * h / sqrt((D/2)^2 + h^2) = 0.45 * 0.8.
  EXPECT_NEAR(model::Bz1(solid, 0, 0.01L), 0.36L, 1e-17L);
}

TEST(RingField, ZeroRemanenceGivesNoField) {
  MagnetSystem m = Ring1();
  m.Br1 = 0;
  EXPECT_EQ(model::Bx1(m, 0.01L, 0.015L), 0.0L);
  EXPECT_EQ(model::Bz1(m, 0.01L, 0.015L), 0.0L);
}

}  // namespace
