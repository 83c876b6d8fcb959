// The model's results to their last bit. The table was written by make_golden_values from the
// model after its results had been checked digit by digit against the published values and the
// window's own examples (the other tests here); any change of the evaluation order, the
// constants or the rules moves some of these bits and fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/model/golden_cases.h"
#include "tests/model/golden_outputs.h"

namespace {

using model_golden::Outputs;

constexpr Outputs kGolden[] = {
#include "tests/model/golden_values.inc"
};
static_assert(std::size(kGolden) == model_golden::kCases.size(),
              "golden_values.inc has one row per case: regenerate it");

std::string Hex(long double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", v);
  return text;
}

TEST(ModelGolden, EveryOutputKeepsItsBits) {
  for (std::size_t i = 0; i < std::size(kGolden); ++i) {
    const model_golden::GoldenCase& c = model_golden::kCases[i];
    const Outputs actual = model_golden::ModelOutputs(c.system);
    for (std::size_t k = 0; k < actual.size(); ++k) {
      EXPECT_EQ(actual[k], kGolden[i][k])
          << c.name << ": " << model_golden::kOutputNames[k] << " is " << Hex(actual[k])
          << ", the table has " << Hex(kGolden[i][k]);
    }
  }
}

}  // namespace
