#include "cli/sweep.h"

#include <cmath>

#include "core/distance_roots.h"

namespace cli {

long double GridValue(long double from, long double to, std::size_t count, std::size_t i) {
  return core::GridValue(from, to, count, i);
}

std::vector<long double> SweepGrid(long double from, long double to, std::size_t count) {
  std::vector<long double> grid(count);
  for (std::size_t i = 0; i < count; ++i) {
    grid[i] = GridValue(from, to, count, i);
  }
  return grid;
}

core::Configuration AtSweepValue(const core::Configuration& base, SweepVariable variable,
                                 long double value) {
  core::Configuration c = base;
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

std::optional<long double> StiffnessAt(const ForceAt* before, const ForceAt& at,
                                       const ForceAt* after) {
  if (!at.force) {
    return std::nullopt;
  }
  const ForceAt& lo = before != nullptr && before->force ? *before : at;
  const ForceAt& hi = after != nullptr && after->force ? *after : at;
  if (&lo == &hi) {
    return std::nullopt;
  }
  const long double slope = -(*hi.force - *lo.force) / (hi.v - lo.v);
  return std::isfinite(slope) ? std::optional(slope) : std::nullopt;
}

}  // namespace cli
