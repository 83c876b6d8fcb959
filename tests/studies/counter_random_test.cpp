// The counter-based generator against its published answers, and the distributions of its draws
// within sampling error.
#include "studies/counter_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "numeric/fp_environment.h"

namespace {

// The known answers that Random123, the generator's reference implementation, publishes for
// Philox4x32-10 (counter, key, output).
TEST(CounterRandom, Philox4x32_10GivesThePublishedKnownAnswers) {
  struct Case {
    studies::PhiloxCounter counter;
    studies::PhiloxKey key;
    studies::PhiloxCounter expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {0, 0}, {0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}},
      {{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},
       {0xffffffff, 0xffffffff},
       {0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}},
      {{0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344},
       {0xa4093822, 0x299f31d0},
       {0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(studies::Philox4x32_10(c.counter, c.key), c.expected);
  }
}

constexpr std::uint64_t kDraws = 1'000'000;

// Moments and tails of 10^6 uniforms (both halves of each block) and 10^6 normals, each checked
// to 5 standard errors of its estimate.
TEST(CounterRandom, DrawsHaveTheirDistributionsMomentsAndTails) {
  numeric::InitFloatingPointEnvironment();
  long double uSum = 0, uSquares = 0;
  std::uint64_t uBelowOnePercent = 0, uOutside = 0;
  long double zSum = 0, zSquares = 0;
  std::uint64_t zBeyond3 = 0, zBelowMinus2 = 0;
  for (std::uint64_t i = 0; i < kDraws; ++i) {
    const studies::UniformPair u = studies::UniformDraws(20261215, i, 3);
    for (const long double v : {u.first, u.second}) {
      uSum += v;
      uSquares += v * v;
      uBelowOnePercent += v < 0.01L;
      uOutside += !(v > 0 && v < 1);
    }
    const long double z = studies::StandardNormalDraw(7, i, 0);
    zSum += z;
    zSquares += z * z;
    zBeyond3 += std::fabs(z) > 3;
    zBelowMinus2 += z < -2;
  }
  const long double nU = 2.0L * kDraws, n = kDraws;
  EXPECT_EQ(uOutside, 0u);
  const long double uMean = uSum / nU;
  EXPECT_NEAR(uMean, 0.5L, 5 * std::sqrt(1 / 12.0L / nU));
  EXPECT_NEAR(uSquares / nU - uMean * uMean, 1 / 12.0L, 5 * std::sqrt(1 / 180.0L / nU));
  EXPECT_NEAR(uBelowOnePercent / nU, 0.01L, 5 * std::sqrt(0.01L * 0.99L / nU));

  const long double zMean = zSum / n;
  EXPECT_NEAR(zMean, 0, 5 / std::sqrt(n));
  EXPECT_NEAR(zSquares / n - zMean * zMean, 1, 5 * std::sqrt(2 / n));
  // P(|z| > 3) = 0.26998 %, P(z < -2) = 2.2750 %.
  EXPECT_NEAR(zBeyond3 / n, 0.0026998L, 5 * std::sqrt(0.0027L / n));
  EXPECT_NEAR(zBelowMinus2 / n, 0.022750L, 5 * std::sqrt(0.02275L * 0.97725L / n));
}

// A draw is a function of its position alone: neighbouring positions in every coordinate differ.
TEST(CounterRandom, EveryCoordinateOfThePositionChangesTheDraw) {
  const long double base = studies::UniformDraws(1, 2, 3).first;
  EXPECT_EQ(studies::UniformDraws(1, 2, 3).first, base);
  EXPECT_NE(studies::UniformDraws(2, 2, 3).first, base);
  EXPECT_NE(studies::UniformDraws(1 + (1ull << 32), 2, 3).first, base);
  EXPECT_NE(studies::UniformDraws(1, 3, 3).first, base);
  EXPECT_NE(studies::UniformDraws(1, 2 + (1ull << 32), 3).first, base);
  EXPECT_NE(studies::UniformDraws(1, 2, 4).first, base);
}

}  // namespace
