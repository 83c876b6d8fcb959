#include <gtest/gtest.h>

#include <cmath>

#include "model/model.h"
#include "tests/model/digits.h"
#include "tests/model/systems.h"

namespace {

using model::MagnetSystem;
using model_test::MatchesDigits;
using model_test::TouchingRings;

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
  MagnetSystem m;
  m.D11 = 0.03L;
  m.D12 = 0.05L;
  m.h1 = 0.02L;
  m.Br1 = 0.9L;
  m.Orient1 = 1;
  m.D22 = 0.02L;
  m.h2 = 0.02L;
  m.Br2 = 0.9L;
  m.s = -0.02L;  // dZ = 0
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
