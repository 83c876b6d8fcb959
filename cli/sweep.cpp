#include "cli/sweep.h"

#include <cmath>

#include "core/parallel.h"

namespace cli {

std::vector<long double> SweepGrid(long double from, long double to, std::size_t count) {
  std::vector<long double> grid(count);
  for (std::size_t i = 0; i < count; ++i) {
    // A weighted mean rather than from + i * step: the last value is `to` itself, and no
    // difference of two huge ends can overflow.
    const long double t = count == 1 ? 0 : static_cast<long double>(i) / (count - 1);
    grid[i] = from * (1 - t) + to * t;
  }
  return grid;
}

Configuration AtSweepValue(const Configuration& base, SweepVariable variable, long double value) {
  Configuration c = base;
  switch (variable) {
    case SweepVariable::kS:
      c.mode = calculation::DistanceMode::kGap;
      c.entered = value;
      break;
    case SweepVariable::kDZ:
      c.mode = calculation::DistanceMode::kCentreDistance;
      c.entered = value;
      break;
    case SweepVariable::kX:
      c.m.x0 = value;
      break;
    case SweepVariable::kZ:
      c.m.z0 = value;
      break;
  }
  return c;
}

std::vector<std::optional<long double>> Stiffness(
    const std::vector<long double>& grid, const std::vector<std::optional<long double>>& force) {
  const std::size_t n = grid.size();
  std::vector<std::optional<long double>> k(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!force[i]) {
      continue;
    }
    const std::size_t lo = i > 0 && force[i - 1] ? i - 1 : i;
    const std::size_t hi = i + 1 < n && force[i + 1] ? i + 1 : i;
    if (lo == hi) {
      continue;
    }
    const long double slope = -(*force[hi] - *force[lo]) / (grid[hi] - grid[lo]);
    if (std::isfinite(slope)) {
      k[i] = slope;
    }
  }
  return k;
}

SweepResult CalculateSweep(const Configuration& base, SweepVariable variable,
                           std::vector<long double> grid, bool exact, unsigned threads) {
  SweepResult result{std::move(grid), {}};
  result.points.resize(result.grid.size());
  // Moving the field point leaves the force as it is: computed once, by the first point that
  // asks for it.
  const bool fieldSweep = variable == SweepVariable::kX || variable == SweepVariable::kZ;
  SharedForce shared;
  ParallelFor(
      result.grid.size(),
      [&](std::size_t i) {
        result.points[i] = Evaluate(AtSweepValue(base, variable, result.grid[i]), exact,
                                    fieldSweep ? &shared : nullptr);
      },
      threads);
  return result;
}

}  // namespace cli
