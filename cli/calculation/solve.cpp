#include "cli/calculation/solve.h"

#include <algorithm>
#include <cmath>

#include "cli/calculation/sweep.h"
#include "core/parallel.h"
#include "exact/exact.h"
#include "numeric/fp_environment.h"
#include "studies/distance_roots.h"
#include "studies/levitation.h"

namespace cli {
namespace {

// The force at one value of the variable, calculated as a single point; none when it fails.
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

// The exact physics of the ideal magnets as a law of force.
const studies::ForceLaw kExactLaw{exact::ExactF12, exact::ExactK12};

class Solver {
 public:
  // `exact`: the roots and peaks are those of the exact force.
  Solver(const core::Configuration& base, const SolveRange& range, bool exact,
         const core::MessageStyle& style)
      : base_(base), range_(range), exact_(exact), style_(style) {}

  PointResult At(long double value, bool exact) const {
    return Evaluate(AtSweepValue(base_, range_.variable, value), exact, style_);
  }

  Sample SampleAt(long double value) const {
    if (exact_) {
      const core::Configuration c = AtSweepValue(base_, range_.variable, value);
      Sample s{value, studies::ForceOf(c, kExactLaw), 0};
      model::MagnetSystem m = c.m;
      try {
        core::calculation::StoreDistance(m, c.mode, c.entered);
        s.dZ = m.dZ;
      } catch (const numeric::ArithmeticFault&) {
        s.force = std::nullopt;
      }
      return s;
    }
    const PointResult r = At(value, false);
    Sample s{value, std::nullopt, r.m.dZ};
    if (!r.error && !r.Lost(Result::kF12)) {
      s.force = r.Value(Result::kF12);
    }
    return s;
  }

  studies::ForceAlong Force() const {
    return [this](long double value) { return SampleAt(value).force; };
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

  // The exact stiffness for the exact force; else central differences over a tenth of the
  // grid's step.
  std::optional<long double> StiffnessAt(long double value, const PointResult& point) const {
    if (exact_) {
      const std::optional<long double> k = point.exact ? point.exact->K12 : std::nullopt;
      return k && !std::isnan(*k) ? k : std::nullopt;
    }
    const long double h = (range_.to - range_.from) / static_cast<long double>(range_.steps) / 10;
    return studies::CentralStiffness(Force(), value, h);
  }

  // The exact force's peak to the last bit: where its exact stiffness changes sign between lo
  // and hi, bisected to neighbouring extended reals. The golden section's `best` when there is
  // no single sign change: at the range's ends, or where the force has a kink.
  long double ExactPeak(const Sample& best, long double lo, long double hi) const {
    // The stiffness in place of the force: its root is the force's peak.
    const studies::ForceLaw stiffness{exact::ExactK12, {}};
    const studies::ForceAlong k = [&](long double value) {
      return studies::ForceOf(AtSweepValue(base_, range_.variable, value), stiffness);
    };
    const std::vector<long double> roots =
        studies::ForceCrossings(k, {{lo, k(lo)}, {hi, k(hi)}}, 0);
    return roots.size() == 1 && SampleAt(roots[0]).force ? roots[0] : best.value;
  }

  Solution Finish(std::string peak, long double value) const {
    PointResult point = At(value, exact_);
    std::optional<long double> k = StiffnessAt(value, point);
    return Solution{std::move(peak), value, std::move(point), k};
  }

 private:
  const core::Configuration& base_;
  SolveRange range_;
  bool exact_;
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
                           long double target, bool exact, const core::MessageStyle& style) {
  const Solver solver(base, range, exact, style);
  SolveOutcome outcome;
  const std::vector<Sample> samples = solver.Grid(outcome);
  std::vector<studies::ForceSample> grid;
  for (const Sample& s : samples) {
    grid.push_back({s.value, s.force});
  }
  const std::vector<long double> values =
      studies::ForceCrossings(solver.Force(), grid, target, range.threads);
  outcome.solutions.resize(values.size());
  core::ParallelFor(
      values.size(), [&](std::size_t i) { outcome.solutions[i] = solver.Finish("", values[i]); },
      range.threads);
  return outcome;
}

SolveOutcome SolveForPeaks(const core::Configuration& base, const SolveRange& range, bool exact,
                           const core::MessageStyle& style) {
  const Solver solver(base, range, exact, style);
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
                       exact ? solver.ExactPeak(peak, lo, hi) : peak.value);
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  for (const auto& [kind, value] : found) {
    outcome.solutions.push_back(solver.Finish(kind, value));
  }
  return outcome;
}

}  // namespace cli
