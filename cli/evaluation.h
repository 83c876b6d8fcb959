// One configuration calculated as the window's Calculate command does it, optionally with the
// exact values of the ideal magnets beside the fixed rules' ones.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cli/inputs.h"
#include "model/model.h"

namespace cli {

// The five results in the window's order; indices into PointResult::value and ::text.
inline constexpr std::size_t kResultCount = 5;
struct ResultInfo {
  const char* name;
  const char* unit;
};
inline constexpr std::array<ResultInfo, kResultCount> kResultInfo = {{
    {"B12x", "T"},
    {"B12z", "T"},
    {"B12", "T"},
    {"Fi12", "deg"},
    {"F12", "N"},
}};

// The exact values of the ideal magnets; the angle has none. Infinite at a rim of a magnet.
struct ExactValues {
  long double B12x = 0, B12z = 0, B12 = 0, F12 = 0;
};

struct PointResult {
  // The system as calculated, with both distances once they have been derived.
  model::MagnetSystem m;
  bool distancesKnown = false;
  // A failed check's message, or a floating-point fault's; then there are no results.
  std::optional<std::string> error;
  bool fault = false;  // the error is a floating-point fault, not a failed check
  std::array<long double, kResultCount> value{};
  std::array<std::string, kResultCount> text;  // as the window shows them
  std::string verdict;
  std::optional<ExactValues> exact;  // only on request, and only when there are results
};

// Derives the second distance, runs the checks, computes the results with their zero rules and
// the verdict, all through the window's own code path, in the calling thread's floating-point
// environment. Faults and failed checks end up in `error`; nothing is thrown for them.
PointResult Evaluate(const Configuration& c, bool withExact);

// How far a fixed-rule value is from the exact one, relative to the exact one; 0 when equal.
long double RelativeDifference(long double fixed, long double exact);

}  // namespace cli
