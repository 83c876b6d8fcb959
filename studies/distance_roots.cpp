/*
 * Finds where a force along a distance reaches a target, and how steeply it changes there.
 * ForceGrid samples the range, ForceCrossings picks out the neighbouring points that enclose the
 * target, and Bisect narrows each such pair. The force function is called from several worker
 * threads at once, so it must allow that.
 */
#include "studies/distance_roots.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/parallel.h"

namespace studies {
namespace {

// Needs a force at both ends, on opposite sides of the target, and a.value below b.value. Each
// step replaces the end on the midpoint's own side, so the pair keeps enclosing the target.
long double Bisect(const ForceAlong& force, ForceSample a, ForceSample b, long double target) {
  const bool aBelow = *a.force < target;
  for (;;) {
    const long double middle = a.value + (b.value - a.value) / 2;
    // The midpoint of neighbouring numbers rounds to one of them; without this exit the loop would
    // never end.
    if (!(middle > a.value && middle < b.value)) {
      break;
    }
    const ForceSample m{middle, force(middle)};
    if (!m.force) {
      break;  // a failing point inside: the better end so far
    }
    if (*m.force == target) {
      return middle;
    }
    (*m.force < target) == aBelow ? a = m : b = m;
  }
  // Equal distances from the target give the lower end, a.
  return std::fabs(*b.force - target) < std::fabs(*a.force - target) ? b.value : a.value;
}

}  // namespace

core::Configuration AtDistance(const core::Configuration& base,
                               core::calculation::DistanceMode variable, long double value) {
  core::Configuration c = base;
  c.mode = variable;
  c.entered = value;
  return c;
}

long double GridValue(long double from, long double to, std::size_t count, std::size_t i) {
  // A weighted mean rather than from + i * step: the last value is `to` itself, and no
  // difference of two huge ends can overflow.
  const long double t = count == 1 ? 0 : static_cast<long double>(i) / (count - 1);
  // With 5 values from 0 to 8, i = 1 has t = 0.25 and gives 2. A count of 1 takes t = 0, avoiding
  // 0 / 0, and returns from.
  return from * (1 - t) + to * t;
}

std::vector<ForceSample> ForceGrid(const ForceAlong& force, long double from, long double to,
                                   std::size_t steps, unsigned threads) {
  std::vector<ForceSample> samples(steps + 1);
  core::ParallelFor(
      samples.size(),
      [&](std::size_t i) {
        const long double value = GridValue(from, to, steps + 1, i);
        // Each worker writes only its own preallocated slot, so no lock is needed and the order
        // does not depend on the threads.
        samples[i] = ForceSample{value, force(value)};
      },
      threads);
  return samples;
}

std::vector<long double> ForceCrossings(const ForceAlong& force,
                                        const std::vector<ForceSample>& grid, long double target,
                                        unsigned threads) {
  std::vector<long double> exactHits;
  std::vector<std::pair<ForceSample, ForceSample>> brackets;
  for (std::size_t i = 0; i < grid.size(); ++i) {
    // A hit on a grid point is recorded here alone, and pairs touching it are skipped. Forces -2,
    // 0, 3 with target 0 thus give one value, not three.
    if (grid[i].force && *grid[i].force == target) {
      exactHits.push_back(grid[i].value);
    } else if (i + 1 < grid.size() && grid[i].force && grid[i + 1].force &&
               *grid[i + 1].force != target &&
               (*grid[i].force < target) != (*grid[i + 1].force < target)) {
      brackets.emplace_back(grid[i], grid[i + 1]);
    }
  }
  std::vector<long double> values(brackets.size());
  core::ParallelFor(
      brackets.size(),
      [&](std::size_t i) {
        values[i] = Bisect(force, brackets[i].first, brackets[i].second, target);
      },
      threads);
  values.insert(values.end(), exactHits.begin(), exactHits.end());
  // Bisected values and exact hits were gathered separately, so only sorting puts them in
  // increasing order.
  std::sort(values.begin(), values.end());
  return values;
}

std::optional<long double> CentralStiffness(const ForceAlong& force, long double value,
                                            long double h) {
  const long double belowValue = value - h, aboveValue = value + h;
  const std::optional<long double> below = force(belowValue), above = force(aboveValue);
  if (!below || !above) {
    return std::nullopt;
  }
  // Dividing by the distance between the rounded points, not by 2h, matches where the force was
  // taken. Forces of 10 below and 6 above, 1 apart, give k = 4. If h vanishes in rounding, 0 / 0
  // is NaN and nothing is returned.
  const long double k = -(*above - *below) / (aboveValue - belowValue);
  return std::isfinite(k) ? std::optional<long double>(k) : std::nullopt;
}

}  // namespace studies
