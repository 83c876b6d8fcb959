#include <gtest/gtest.h>

#include <string>

#include "model/model.h"
#include "tests/model/digits.h"
#include "tests/support/magnet_systems.h"

namespace {

using model::MagnetSystem;
using model_test::MatchesDigits;
using test_systems::TouchingRings;

struct PairCase {
  const char* name;
  long double orient1, holes;  // holes: the hole diameter of both magnets
  long double x, z;
  std::string radial, axial, magnitude, angle;  // "" where no digits are known
};

class PairFieldExamples : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairFieldExamples, MatchTheKnownDigits) {
  const PairCase& c = GetParam();
  MagnetSystem m = TouchingRings();
  m.Orient1 = c.orient1;
  m.D11 = m.D21 = c.holes;
  const auto check = [](long double value, const std::string& digits) {
    if (!digits.empty()) {
      EXPECT_TRUE(MatchesDigits(value, digits));
    }
  };
  check(model::B12x(m, c.x, c.z), c.radial);
  check(model::B12z(m, c.x, c.z), c.axial);
  check(model::B12(m, c.x, c.z), c.magnitude);
  check(model::Fi12(m, c.x, c.z), c.angle);
}

INSTANTIATE_TEST_SUITE_P(
    TouchingRings, PairFieldExamples,
    ::testing::Values(PairCase{"LikePolesFacingCentre", -1, 0.01L, 0, 0, "-5.49e-9", "", "5.49e-9",
                               ""},
                      PairCase{"SolidCylindersCentre", 1, 0, 0, 0, "", "0.72", "0.72", ""},
                      PairCase{"AxisBetweenHoles", 1, 0.01L, 0, 0.005L, "-5.57e-10",
                               "-0.164098920079", "", "-179.9999998"},
                      PairCase{"AxisAboveMagnet2", 1, 0.01L, 0, 0.03L, "-1.51e-9", "0.136132240404",
                               "", "-6.37e-7"},
                      PairCase{"OffTheAxis", 1, 0.01L, 0.01L, 0.005L, "0.0217713018646",
                               "0.758877493649", "0.759189725926", "1.64329774879"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PairField, CentreOfTheContactPlaneIsExact) {
  MagnetSystem m = TouchingRings();
  // Unlike poles: the radial fields cancel bit for bit in the plane of symmetry.
  EXPECT_EQ(model::B12x(m, 0, 0), 0.0L);
  EXPECT_TRUE(MatchesDigits(model::B12z(m, 0, 0), "-0.153128250131"));
  EXPECT_TRUE(MatchesDigits(model::B12(m, 0, 0), "0.153128250131"));
  EXPECT_EQ(model::Fi12(m, 0, 0), -180.0L);
  // Like poles: the axial fields cancel, the radial residue points inward.
  m.Orient1 = -1;
  EXPECT_EQ(model::B12z(m, 0, 0), 0.0L);
  EXPECT_EQ(model::Fi12(m, 0, 0), -90.0L);
  // Solid cylinders: straight up.
  m.Orient1 = 1;
  m.D11 = m.D21 = 0;
  EXPECT_EQ(model::B12x(m, 0, 0), 0.0L);
  EXPECT_EQ(model::Fi12(m, 0, 0), 0.0L);
}

TEST(PairField, NoRemanenceNoFieldAndTheAngle360) {
  MagnetSystem m = TouchingRings();
  m.Br1 = m.Br2 = 0;
  EXPECT_EQ(model::B12x(m, 0.01L, 0.005L), 0.0L);
  EXPECT_EQ(model::B12z(m, 0.01L, 0.005L), 0.0L);
  EXPECT_EQ(model::B12(m, 0.01L, 0.005L), 0.0L);
  EXPECT_EQ(model::Fi12(m, 0.01L, 0.005L), 360.0L);
}

TEST(InductionAngle, EveryRowOfTheRule) {
  const long double degrees = 180 / 3.1415926L;
  EXPECT_EQ(model::InductionAngle(1, 1), (atanl(1.0L) * 180) / 3.1415926L);
  EXPECT_TRUE(MatchesDigits(model::InductionAngle(2, 2), "45.00000077"));
  EXPECT_NEAR(model::InductionAngle(-1, 2), atanl(-0.5L) * degrees, 1e-15L);
  EXPECT_EQ(model::InductionAngle(0, 3), 0.0L);
  EXPECT_EQ(model::InductionAngle(-0.0L, 3), 0.0L);
  EXPECT_NEAR(model::InductionAngle(1, -1), 135.0L, 1e-5L);
  EXPECT_NEAR(model::InductionAngle(-1, -1), -135.0L, 1e-5L);
  EXPECT_EQ(model::InductionAngle(0, -3), -180.0L);
  EXPECT_EQ(model::InductionAngle(-0.0L, -3), -180.0L);  // down the axis is never +180
  EXPECT_EQ(model::InductionAngle(2, 0), 90.0L);
  EXPECT_EQ(model::InductionAngle(-2, -0.0L), -90.0L);
  EXPECT_EQ(model::InductionAngle(0, 0), 360.0L);
  EXPECT_EQ(model::InductionAngle(-0.0L, -0.0L), 360.0L);
}

}  // namespace
