// Comparison of a computed value with a decimal whose every shown digit is known to be right.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace model_test {

// Passes when `actual` rounds to `expected` in the digits `expected` shows: the tolerance is
// half a unit in its last significant digit.
inline ::testing::AssertionResult MatchesDigits(long double actual, const std::string& expected) {
  const long double value = std::strtold(expected.c_str(), nullptr);
  const std::string mantissa = expected.substr(0, expected.find_first_of("eE"));
  int significant = 0;
  bool leading = true;
  for (char c : mantissa) {
    if (c < '0' || c > '9')
      continue;
    if (c != '0')
      leading = false;
    if (!leading)
      ++significant;
  }
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  const long double tolerance = 0.5L * std::pow(10.0L, magnitude - significant + 1);
  if (std::fabs(actual - value) <= tolerance)
    return ::testing::AssertionSuccess();
  char text[64];
  std::snprintf(text, sizeof text, "%.15Lg", actual);
  return ::testing::AssertionFailure() << text << " does not match " << expected;
}

}  // namespace model_test
