#include "studies/solve.h"

#include <algorithm>
#include <cmath>

#include "core/parallel.h"
#include "numeric/fp_environment.h"
#include "studies/distance_roots.h"

namespace studies {
namespace {

// The force at one value of the variable by the solver's physics; none when it fails.
struct Sample {
  long double value = 0;
  std::optional<long double> force;
  long double dZ = 0;
};

// How strongly magnet 2 is pulled toward magnet 1 (positive) or pushed away (negative).
std::optional<long double> Attraction(const Sample& s) {
  if (!s.force || s.dZ == 0) {
    return std::nullopt;
  }
  return s.dZ > 0 ? -*s.force : *s.force;
}

class Solver {
 public:
  // The roots and peaks are those of the force by `physics`.
  Solver(const core::Configuration& base, const SolveRange& range, Physics physics,
         const core::MessageStyle& style)
      : base_(base), range_(range), physics_(physics), style_(style) {}

  PointResult At(long double value, Physics physics) const {
    return Evaluate(AtDistance(base_, range_.variable, value), physics, style_);
  }

  Sample SampleAt(long double value) const {
    const core::Configuration c = AtDistance(base_, range_.variable, value);
    Sample s{value, ForceOf(c, physics_), 0};
    model::MagnetSystem m = c.m;
    try {
      core::calculation::StoreDistance(m, c.mode, c.entered);
      s.dZ = m.dZ;
    } catch (const numeric::ArithmeticFault&) {
      s.force = std::nullopt;
    }
    return s;
  }

  ForceAlong Force() const {
    return [this](long double value) { return SampleAt(value).force; };
  }

  // The grid, calculated on every core; failures counted in `outcome`.
  std::vector<Sample> Grid(SolveOutcome& outcome) const {
    std::vector<long double> values(range_.steps + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i] = GridValue(range_.from, range_.to, values.size(), i);
    }
    std::vector<Sample> samples(values.size());
    core::ParallelFor(
        values.size(), [&](std::size_t i) { samples[i] = SampleAt(values[i]); }, range_.threads);
    outcome.gridPoints = values.size();
    for (const Sample& s : samples) {
      if (!s.force) {
        ++outcome.failedPoints;
        if (!outcome.firstFailure) {
          outcome.firstFailure = At(s.value, Physics::kFixedRules);  // again, for its message
        }
      }
    }
    return samples;
  }

  // The physics' own stiffness (the exact one, as the point has it); else central differences
  // over a tenth of the grid's step.
  std::optional<long double> StiffnessAt(long double value, const PointResult& point) const {
    if (HasStiffness(physics_)) {
      const std::optional<long double> k = point.exact ? point.exact->K12 : std::nullopt;
      return k && !std::isnan(*k) ? k : std::nullopt;
    }
    const long double h = (range_.to - range_.from) / static_cast<long double>(range_.steps) / 10;
    return CentralStiffness(Force(), value, h);
  }

  // The peak to the last bit, for a physics with a stiffness of its own: where the stiffness
  // changes sign between lo and hi, bisected to neighbouring extended reals. The golden
  // section's `best` when there is no single sign change: at the range's ends, or where the
  // force has a kink.
  long double StiffnessPeak(const Sample& best, long double lo, long double hi) const {
    // The stiffness in place of the force: its root is the force's peak.
    const ForceAlong k = [&](long double value) {
      return StiffnessOf(AtDistance(base_, range_.variable, value), physics_);
    };
    const std::vector<long double> roots = ForceCrossings(k, {{lo, k(lo)}, {hi, k(hi)}}, 0);
    return roots.size() == 1 && SampleAt(roots[0]).force ? roots[0] : best.value;
  }

  Solution Finish(std::string peak, long double value) const {
    PointResult point = At(value, physics_);
    std::optional<long double> k = StiffnessAt(value, point);
    return Solution{std::move(peak), value, std::move(point), k};
  }

 private:
  const core::Configuration& base_;
  SolveRange range_;
  Physics physics_;
  const core::MessageStyle& style_;
};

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
                           long double target, Physics physics, const core::MessageStyle& style) {
  const Solver solver(base, range, physics, style);
  SolveOutcome outcome;
  const std::vector<Sample> samples = solver.Grid(outcome);
  std::vector<ForceSample> grid;
  for (const Sample& s : samples) {
    grid.push_back({s.value, s.force});
  }
  const std::vector<long double> values =
      ForceCrossings(solver.Force(), grid, target, range.threads);
  outcome.solutions.resize(values.size());
  core::ParallelFor(
      values.size(), [&](std::size_t i) { outcome.solutions[i] = solver.Finish("", values[i]); },
      range.threads);
  return outcome;
}

SolveOutcome SolveForPeaks(const core::Configuration& base, const SolveRange& range,
                           Physics physics, const core::MessageStyle& style) {
  const Solver solver(base, range, physics, style);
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
    found.emplace_back(sign > 0 ? "attraction" : "repulsion",
                       HasStiffness(physics) ? solver.StiffnessPeak(peak, lo, hi) : peak.value);
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [kind, value] : found) {
    outcome.solutions.push_back(solver.Finish(kind, value));
  }
  return outcome;
}

}  // namespace studies
