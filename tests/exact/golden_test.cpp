// The exact physics for the model's golden cases, to within 1e-13 of each value (or 1e-15 of its
// scale where it is nearly 0). The table was written by make_exact_golden once the exact physics
// had been checked against the independent 50-digit reference; a change that moves a value by
// more than the exact physics' stated accuracy fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/exact/golden_outputs.h"
#include "tests/model/golden_cases.h"

namespace {

constexpr long double inf = std::numeric_limits<long double>::infinity();

constexpr exact_golden::Outputs kGolden[] = {
#include "tests/exact/golden_exact.inc"
};
static_assert(std::size(kGolden) == model_golden::kCases.size(),
              "golden_exact.inc has one row per case: regenerate it");

TEST(ExactGolden, EveryOutputWithinItsStatedAccuracy) {
  for (std::size_t i = 0; i < std::size(kGolden); ++i) {
    const model_golden::GoldenCase& c = model_golden::kCases[i];
    const exact_golden::Outputs actual = exact_golden::ExactOutputs(c.system);
    const exact_golden::Outputs scales = exact_golden::Scales(c.system);
    for (std::size_t k = 0; k < actual.size(); ++k) {
      const long double expected = kGolden[i][k];
      if (std::isinf(expected)) {
        EXPECT_EQ(actual[k], expected) << c.name << ": " << exact_golden::kOutputNames[k];
        continue;
      }
      const long double tolerance = 1e-13L * std::fabs(expected) + 1e-15L * scales[k];
      EXPECT_NEAR(actual[k], expected, tolerance)
          << c.name << ": " << exact_golden::kOutputNames[k];
    }
  }
}

}  // namespace
