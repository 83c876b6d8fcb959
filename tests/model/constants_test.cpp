#include <gtest/gtest.h>

#include <cmath>

#include "model/constants.h"

namespace {

using namespace model::constants;

// volatile keeps the compiler from folding the expressions, so the run-time arithmetic is tested.
TEST(Constants, DerivedFromTheRoundedCircleConstantExactly) {
  volatile long double pi = 3.1415926L;
  EXPECT_EQ(kPi, pi);
  EXPECT_EQ(kEightPi, 25.1327408L);
  EXPECT_EQ(kEightPi, 8 * pi);
  EXPECT_EQ(kMu0, 4 * pi * 1e-7L);
  // The product lies one unit in the last place above the decimal 1.25663704e-6.
  EXPECT_EQ(kMu0, std::nextafter(1.25663704e-6L, 1.0L));
}

TEST(Constants, NodeWeightIsTheNearestValueToTheDecimalQuotient) {
  // 2 * 3.1415926 / 60 = 0.10471975333..., the 3 repeating.
  EXPECT_EQ(kNodeWeight, 0.1047197533333333333333333333333333L);
  EXPECT_EQ(kNodeWeight, 0.104719753333333333335784L);
}

}  // namespace
