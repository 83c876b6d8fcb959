// The roots of a force along a distance, on forces whose roots are known: each crossing is
// narrowed to neighbouring extended reals, exact hits count once, points without a force are
// stepped around, and the bits do not depend on the number of threads.
#include "studies/distance_roots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using studies::ForceAlong;

// The force crosses the target between `value` and one of its neighbouring extended reals, or
// hits it there.
void ExpectNarrowedTo(const ForceAlong& force, long double value, long double target) {
  const long double here = *force(value);
  const long double below = *force(std::nextafterl(value, -INFINITY));
  const long double above = *force(std::nextafterl(value, INFINITY));
  EXPECT_TRUE(here == target || (below < target) != (here < target) ||
              (above < target) != (here < target))
      << value;
}

struct CrossingCase {
  const char* name;
  ForceAlong force;
  long double from, to;
  std::size_t steps;
  long double target;
  std::vector<long double> near;  // the values to be found, each within 1e-15
  bool narrowed = true;           // every bisection runs to neighbouring extended reals
};

class Crossings : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(Crossings, EachRootOnceNarrowedToNeighbouringValues) {
  const CrossingCase& c = GetParam();
  const auto grid = studies::ForceGrid(c.force, c.from, c.to, c.steps, 1);
  const std::vector<long double> roots = studies::ForceCrossings(c.force, grid, c.target, 1);
  ASSERT_EQ(roots.size(), c.near.size());
  for (std::size_t i = 0; i < roots.size(); ++i) {
    EXPECT_NEAR(roots[i], c.near[i], 1e-15L) << i;
    if (c.narrowed) {
      ExpectNarrowedTo(c.force, roots[i], c.target);
    }
  }
  // The same bits on three threads.
  const auto grid3 = studies::ForceGrid(c.force, c.from, c.to, c.steps, 3);
  EXPECT_EQ(studies::ForceCrossings(c.force, grid3, c.target, 3), roots);
}

std::optional<long double> Cubic(long double s) {
  return (s - 0.1L) * (s - 0.25L) * (s + 0.3L);
}

INSTANTIATE_TEST_SUITE_P(
    Forces, Crossings,
    ::testing::Values(
        CrossingCase{"ThreeSignChanges", Cubic, -1, 1, 37, 0, {-0.3L, 0.1L, 0.25L}},
        // Both roots are grid points (-1, -0.5, 0, 0.5, 1): found as exact hits, not again as
        // the end of a bracket.
        CrossingCase{"RootsOnGridPoints",
                     [](long double s) -> std::optional<long double> { return s * (s - 0.5L); },
                     -1,
                     1,
                     4,
                     0,
                     {0.0L, 0.5L}},
        CrossingCase{"ATargetOtherThanZero",
                     [](long double s) -> std::optional<long double> { return 3 * s; },
                     0,
                     2,
                     7,
                     1.5L,
                     {0.5L}},
        // No force from 0.5 to 0.53: the bracket 0.5 .. 0.6 narrows to 0.5 .. 0.55, then its
        // midpoint has no force and the better end so far, 0.5, is taken.
        CrossingCase{"APointWithoutAForceInsideTheBracket",
                     [](long double s) -> std::optional<long double> {
                       if (s > 0.5L && s < 0.53L) {
                         return std::nullopt;
                       }
                       return s - 0.52L;
                     },
                     0,
                     1,
                     10,
                     0,
                     {0.5L},
                     false},
        CrossingCase{"NoCrossing",
                     [](long double s) -> std::optional<long double> { return 1 + s * s; },
                     -1,
                     1,
                     9,
                     0,
                     {}}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) { return info.param.name; });

TEST(GridValue, BothEndsExactEvenForHugeEnds) {
  EXPECT_EQ(studies::GridValue(-0.03L, 0.07L, 11, 0), -0.03L);
  EXPECT_EQ(studies::GridValue(-0.03L, 0.07L, 11, 10), 0.07L);
  EXPECT_EQ(studies::GridValue(0.5L, 9, 1, 0), 0.5L);
  const long double huge = 1e4930L;
  EXPECT_EQ(studies::GridValue(-huge, huge, 3, 1), 0.0L);  // no overflow in the difference
  EXPECT_TRUE(std::isfinite(studies::GridValue(-huge, huge, 7, 2)));
}

TEST(CentralStiffness, MinusTheSlopeOrNothing) {
  const ForceAlong quadratic = [](long double s) -> std::optional<long double> {
    return -2 * s * s;
  };
  EXPECT_NEAR(*studies::CentralStiffness(quadratic, 0.5L, 1e-6L), 2.0L, 1e-9L);
  const ForceAlong gap = [](long double s) -> std::optional<long double> {
    return s < 0 ? std::nullopt : std::optional<long double>(s);
  };
  EXPECT_FALSE(studies::CentralStiffness(gap, 0, 1e-3L));
  const ForceAlong step = [](long double s) -> std::optional<long double> {
    return s < 0 ? -1e4932L : 1e4932L;
  };
  EXPECT_FALSE(studies::CentralStiffness(step, 0, 1e-3L));  // not finite
}

}  // namespace
