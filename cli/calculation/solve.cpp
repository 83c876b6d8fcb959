#include "cli/calculation/solve.h"

#include <algorithm>
#include <cmath>

#include "cli/calculation/sweep.h"
#include "core/parallel.h"

namespace cli {
namespace {

// The force at one value of the variable, calculated as a single point; none when it fails.
struct Sample {
  long double value = 0;
  std::optional<long double> force;
  long double dZ = 0;
};

class Solver {
 public:
  Solver(const core::Configuration& base, const SolveRange& range, const core::MessageStyle& style)
      : base_(base), range_(range), style_(style) {}

  PointResult At(long double value, bool exact) const {
    return Evaluate(AtSweepValue(base_, range_.variable, value), exact, style_);
  }

  Sample SampleAt(long double value) const {
    const PointResult r = At(value, false);
    Sample s{value, std::nullopt, r.m.dZ};
    if (!r.error && !r.Lost(Result::kF12)) {
      s.force = r.Value(Result::kF12);
    }
    return s;
  }

  // The grid, calculated on every core; failures counted in `outcome`.
  std::vector<Sample> Grid(SolveOutcome& outcome) const {
    const std::vector<long double> values = SweepGrid(range_.from, range_.to, range_.steps + 1);
    std::vector<Sample> samples(values.size());
    core::ParallelFor(
        values.size(), [&](std::size_t i) { samples[i] = SampleAt(values[i]); }, range_.threads);
    outcome.gridPoints = values.size();
    for (const Sample& s : samples) {
      if (!s.force) {
        ++outcome.failedPoints;
        if (!outcome.firstFailure) {
          outcome.firstFailure = At(s.value, false);  // again, for its message
        }
      }
    }
    return samples;
  }

  // The step of the central differences: a tenth of the grid's.
  std::optional<long double> StiffnessAt(long double value) const {
    const long double h = (range_.to - range_.from) / static_cast<long double>(range_.steps) / 10;
    const Sample below = SampleAt(value - h), above = SampleAt(value + h);
    if (!below.force || !above.force) {
      return std::nullopt;
    }
    const long double k = -(*above.force - *below.force) / (above.value - below.value);
    return std::isfinite(k) ? std::optional<long double>(k) : std::nullopt;
  }

  Solution Finish(std::string peak, long double value, bool exact) const {
    return Solution{std::move(peak), value, At(value, exact), StiffnessAt(value)};
  }

 private:
  const core::Configuration& base_;
  SolveRange range_;
  const core::MessageStyle& style_;
};

// Bisection of a sign change of F12 - target down to neighbouring extended reals.
long double Bisect(const Solver& solver, Sample a, Sample b, long double target) {
  const bool aBelow = *a.force < target;
  for (;;) {
    const long double middle = a.value + (b.value - a.value) / 2;
    if (!(middle > a.value && middle < b.value)) {
      break;
    }
    const Sample m = solver.SampleAt(middle);
    if (!m.force) {
      break;  // a failing point inside: the better end so far
    }
    if (*m.force == target) {
      return middle;
    }
    (*m.force < target) == aBelow ? a = m : b = m;
  }
  return std::fabs(*b.force - target) < std::fabs(*a.force - target) ? b.value : a.value;
}

// How strongly magnet 2 is pulled toward magnet 1 (positive) or pushed away (negative).
std::optional<long double> Attraction(const Sample& s) {
  if (!s.force || s.dZ == 0) {
    return std::nullopt;
  }
  return s.dZ > 0 ? -*s.force : *s.force;
}

// Golden-section search for the largest `sign` × attraction between lo and hi, starting from the
// best sample known; returns the best sample seen.
Sample Refine(const Solver& solver, Sample best, long double lo, long double hi, int sign) {
  const auto score = [&](const Sample& s) {
    const std::optional<long double> a = Attraction(s);
    return a ? sign * *a : -INFINITY;
  };
  long double bestScore = score(best);
  const long double ratio = 0.6180339887498948482L;
  long double c = hi - (hi - lo) * ratio, d = lo + (hi - lo) * ratio;
  Sample sc = solver.SampleAt(c), sd = solver.SampleAt(d);
  for (int i = 0; i < 200 && lo < c && c < d && d < hi; ++i) {
    for (const Sample* s : {&sc, &sd}) {
      if (score(*s) > bestScore) {
        best = *s;
        bestScore = score(*s);
      }
    }
    if (score(sc) >= score(sd)) {
      hi = d;
      d = c;
      sd = sc;
      c = hi - (hi - lo) * ratio;
      sc = solver.SampleAt(c);
    } else {
      lo = c;
      c = d;
      sc = sd;
      d = lo + (hi - lo) * ratio;
      sd = solver.SampleAt(d);
    }
  }
  return best;
}

}  // namespace

SolveOutcome SolveForForce(const core::Configuration& base, const SolveRange& range,
                           long double target, bool exact, const core::MessageStyle& style) {
  const Solver solver(base, range, style);
  SolveOutcome outcome;
  const std::vector<Sample> grid = solver.Grid(outcome);

  // Grid points on the target, and brackets of a sign change between neighbours with a force.
  std::vector<long double> exactHits;
  std::vector<std::pair<Sample, Sample>> brackets;
  for (std::size_t i = 0; i < grid.size(); ++i) {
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
        values[i] = Bisect(solver, brackets[i].first, brackets[i].second, target);
      },
      range.threads);
  values.insert(values.end(), exactHits.begin(), exactHits.end());
  std::sort(values.begin(), values.end());

  outcome.solutions.resize(values.size());
  core::ParallelFor(
      values.size(),
      [&](std::size_t i) { outcome.solutions[i] = solver.Finish("", values[i], exact); },
      range.threads);
  return outcome;
}

SolveOutcome SolveForPeaks(const core::Configuration& base, const SolveRange& range, bool exact,
                           const core::MessageStyle& style) {
  const Solver solver(base, range, style);
  SolveOutcome outcome;
  const std::vector<Sample> grid = solver.Grid(outcome);

  std::vector<std::pair<std::string, long double>> found;
  for (const int sign : {1, -1}) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < grid.size(); ++i) {
      const std::optional<long double> a = Attraction(grid[i]);
      if (a && sign * *a > 0 && (!best || sign * *a > sign * *Attraction(grid[*best]))) {
        best = i;
      }
    }
    if (!best) {
      continue;
    }
    const std::size_t i = *best;
    const long double lo = i > 0 ? grid[i - 1].value : grid[i].value;
    const long double hi = i + 1 < grid.size() ? grid[i + 1].value : grid[i].value;
    const Sample peak = Refine(solver, grid[i], lo, hi, sign);
    found.emplace_back(sign > 0 ? "attraction" : "repulsion", peak.value);
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [kind, value] : found) {
    outcome.solutions.push_back(solver.Finish(kind, value, exact));
  }
  return outcome;
}

}  // namespace cli
