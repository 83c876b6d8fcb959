// Ticks for ranges of every kind: round steps, exact zero, narrow maps, tiny, huge and negative
// ranges, and the logarithmic colour bar.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charts/axis_ticks.h"

namespace {

// Shared by the linear and logarithmic tables; a failure is reported under `what`, since one loop
// runs many ranges.
struct TickCase {
  const char* what;
  double lo, hi;
  // A target, not a limit: -0.05 to -0.01 with 6 asks for steps near 0.0067, and the expected
  // 0.005 makes eight intervals. The logarithmic cases pass 0, as LogTicks takes no such number.
  int intervals;
  std::vector<double> ticks;
};

TEST(AxisTicks, LinearRanges) {
  const TickCase cases[] = {
      {"steps of 2", 0, 10, 6, {0, 2, 4, 6, 8, 10}},
      {"map heights", -35, 35, 6, {-30, -20, -10, 0, 10, 20, 30}},
      {"zero is exact", -1, 1, 6, {-1, -0.5, 0, 0.5, 1}},
      {"narrow map", 0, 30, 2, {0, 20}},
      {"one interval", 0, 0.03, 1, {0, 0.02}},
      {"negative",
       -0.05,
       -0.01,
       6,
       {-0.05, -0.045, -0.04, -0.035, -0.03, -0.025, -0.02, -0.015, -0.01}},
      {"huge", 0, 5e8, 6, {0, 1e8, 2e8, 3e8, 4e8, 5e8}},
      {"tiny", 1e-9, 3e-9, 6, {1e-9, 1.5e-9, 2e-9, 2.5e-9, 3e-9}},
      {"unaligned", 0.3, 7.9, 6, {1, 2, 3, 4, 5, 6, 7}},
      {"empty", 4, 4, 6, {}},
  };
  for (const TickCase& c : cases) {
    const std::vector<double> ticks = charts::Ticks(c.lo, c.hi, c.intervals);
    // Stops the test on a wrong count, because the loop below indexes both vectors with the same
    // i.
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.what;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      // The tolerance scales with the range: for 1e-9 to 3e-9 it is 2e-21, where a fixed 1e-12
      // would accept any tick.
      EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12 * (c.hi - c.lo)) << c.what << " " << i;
      // Catches a zero left as a rounding residue such as 1e-17, which the tolerance above lets
      // through.
      EXPECT_EQ(charts::TickLabel(ticks[i]), charts::TickLabel(c.ticks[i])) << c.what;
    }
  }
}

TEST(AxisTicks, LogarithmicColourBar) {
  const TickCase cases[] = {
      {"three decades: 1, 2, 5", 1, 1000, 0, {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}},
      {"more: powers alone", 0.7, 700, 0, {1, 10, 100}},
      {"within a decade", 0.5, 0.9, 0, {0.5}},
      {"millitesla", 0.0012, 0.9, 0, {0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5}},
      {"not positive", 0, 10, 0, {}},
  };
  for (const TickCase& c : cases) {
    // Compared without tolerance: each tick must be the very double its literal gives.
    EXPECT_EQ(charts::LogTicks(c.lo, c.hi), c.ticks) << c.what;
  }
}

TEST(AxisTicks, LabelsAreShortDecimals) {
  EXPECT_EQ(charts::TickLabel(0.005).toStdString(), "0.005");
  EXPECT_EQ(charts::TickLabel(-30).toStdString(), "-30");
  EXPECT_EQ(charts::TickLabel(0.1 + 0.2).toStdString(), "0.3");
  EXPECT_EQ(charts::TickLabel(2e-9).toStdString(), "2e-09");
}

}  // namespace
