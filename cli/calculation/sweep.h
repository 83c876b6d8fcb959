// A sweep: one input stepped evenly over a range, every point calculated like a single one.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "cli/input/options.h"
#include "core/inputs.h"

namespace cli {

// The i-th of `count` values from `from` to `to`, both ends exact.
long double GridValue(long double from, long double to, std::size_t count, std::size_t i);
// All of them.
std::vector<long double> SweepGrid(long double from, long double to, std::size_t count);

// The configuration with the swept input set to `value`; a swept distance sets the mode, a swept
// temperature the remanence of its magnet's material (CheckTemperatureSweep first).
core::Configuration AtSweepValue(const core::Configuration& base, SweepVariable variable,
                                 long double value);

// Refuses (UsageError) a temperature sweep of a magnet without a material, or whose material
// cannot take every temperature of the range (core::TemperatureRefusal); gives the warnings of
// a range that passes below the coldest temperature of a material's coefficients or above its
// maximum working temperature.
std::vector<std::string> CheckTemperatureSweep(const core::Configuration& base,
                                               SweepVariable variable, long double from,
                                               long double to);

// A sweep point's value of the swept input and its force; none where the point failed.
struct ForceAt {
  long double v;
  std::optional<long double> force;
};

// k = -dF/dv at `at` from the points beside it (nullptr at an end of the grid): a central
// difference between two neighbours with a force, one-sided with `at` itself beside a point
// without one; none where `at` or both neighbours have no force, or the result is not finite.
std::optional<long double> StiffnessAt(const ForceAt* before, const ForceAt& at,
                                       const ForceAt* after);

}  // namespace cli
