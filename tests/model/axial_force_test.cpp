#include <gtest/gtest.h>

#include <cmath>

#include "model/model.h"
#include "tests/model/digits.h"
#include "tests/support/magnet_systems.h"

namespace {

using model::MagnetSystem;
using model_test::MatchesDigits;
using test_systems::TouchingRings;

TEST(AxialForce, UnlikePolesAttractLikePolesRepelByExactlyTheSameForce) {
  MagnetSystem m = TouchingRings();
  const long double attraction = model::F12(m);
  EXPECT_TRUE(MatchesDigits(attraction, "-149.931736527"));
  m.Orient1 = -1;
  EXPECT_EQ(model::F12(m), -attraction);
}

TEST(AxialForce, SolidCylinders) {
  MagnetSystem m = TouchingRings();
  m.D11 = m.D21 = 0;
  EXPECT_TRUE(MatchesDigits(model::F12(m), "-160.495603269"));
}

TEST(AxialForce, NoRemanenceNoForce) {
  MagnetSystem m = TouchingRings();
  m.Br1 = 0;
  const long double withoutMagnet1 = model::F12(m);
  EXPECT_EQ(withoutMagnet1, 0.0L);
  EXPECT_TRUE(std::signbit(withoutMagnet1));  // the negated prefactor times a zero sum
  m = TouchingRings();
  m.Br2 = 0;
  EXPECT_EQ(model::F12(m), 0.0L);
}

TEST(AxialForce, MagnetCentredInTheOthersHoleLeavesOnlyARoundingResidue) {
  const MagnetSystem m = test_systems::CentredInHole();  // dZ = 0
  const long double force = model::F12(m);
  EXPECT_LT(std::fabs(force), 1e-15L);
  EXPECT_NE(force, 0.0L);
}

TEST(AxialForce, DependsOnlyOnTheSystemNotOnTheFieldPoint) {
  MagnetSystem m = TouchingRings();
  const long double force = model::F12(m);
  m.x0 = 0.3L;
  m.z0 = -2;
  m.dZ = 7;
  EXPECT_EQ(model::F12(m), force);
}

}  // namespace
