// A sweep: one input stepped evenly over a range, every point calculated like a single one.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "cli/evaluation.h"
#include "cli/inputs.h"
#include "cli/options.h"

namespace cli {

// `count` values from `from` to `to`, both ends exact.
std::vector<long double> SweepGrid(long double from, long double to, std::size_t count);

// The configuration with the swept input set to `value`; a swept distance sets the mode.
Configuration AtSweepValue(const Configuration& base, SweepVariable variable, long double value);

// k = -dF/dv on the grid: central differences inside, one-sided at the ends and beside a point
// without a force; none where neither neighbour has one or the result is not finite.
std::vector<std::optional<long double>> Stiffness(
    const std::vector<long double>& grid, const std::vector<std::optional<long double>>& force);

struct SweepResult {
  std::vector<long double> grid;
  std::vector<PointResult> points;  // in grid order
};

// Calculates every point in parallel (`threads` as for ParallelFor).
SweepResult CalculateSweep(const Configuration& base, SweepVariable variable,
                           std::vector<long double> grid, bool exact, unsigned threads = 0);

}  // namespace cli
