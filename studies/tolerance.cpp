/*
 * Draws random sets of inputs within their tolerances, calculates each set with the caller's
 * function on worker threads, and reduces the results to statistics, failure counts, sensitivities
 * and corners. RunTolerance is SampleRange over samples 0 to plan.samples - 1 followed by
 * SummariseTolerance; the range can also be run in pieces and joined by CombineSampleBlocks before
 * the summary. SummariseTolerance calls the function again, first for the nominal point and the
 * ends of each tolerance, then for the corners, whose inputs depend on those ends. A set that
 * cannot be calculated keeps zeros as results and a reason as text, and stays out of the
 * statistics.
 */
#include "studies/tolerance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

#include "core/parallel.h"
#include "numeric/fp_environment.h"
#include "studies/counter_random.h"

namespace studies {

namespace {

// Samples handed to a worker at a time: enough to spread the cost of a task, few enough to
// balance samples whose costs differ.
constexpr std::uint64_t kSamplesPerTask = 64;

// Runs at the start of DrawInputs, SampleRange and SummariseTolerance, so the helpers below rely
// on finite values and deviations that are not negative. A plan without inputs passes; each sample
// then calls the function with an empty set.
void CheckPlan(const TolerancePlan& plan) {
  if (plan.resultNames.empty()) {
    throw std::invalid_argument("the tolerance analysis has no result to calculate");
  }
  // DrawInputsInto narrows an input's index to 32 bits; with more inputs than that, two would
  // share an index and so get the same draws.
  if (plan.inputs.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::invalid_argument("the tolerance analysis has too many inputs");
  }
  if (plan.histogramBins == 0) {
    throw std::invalid_argument("the histogram needs at least one bin");
  }
  for (const ToleranceInput& input : plan.inputs) {
    if (!std::isfinite(input.nominal) || !std::isfinite(input.lower) ||
        !std::isfinite(input.upper)) {
      throw std::invalid_argument("the tolerance of " + input.name + " is not a finite number");
    }
    if (input.lower < 0 || input.upper < 0) {
      throw std::invalid_argument("the deviations of " + input.name +
                                  " must not be negative: they are distances from its nominal");
    }
    // Two finite numbers can still have an infinite sum, so the ends are tested as well as the
    // nominal and the deviations.
    if (!std::isfinite(input.nominal - input.lower) ||
        !std::isfinite(input.nominal + input.upper)) {
      throw std::invalid_argument("the tolerance interval of " + input.name +
                                  " reaches beyond the largest number");
    }
  }
}

// Zero exactly when both deviations are zero, since CheckPlan refuses negative ones. A nominal of
// 10 with lower 0.1 and upper 0.3 has width 0.4.
long double Width(const ToleranceInput& input) {
  return input.lower + input.upper;
}

// The draw is addressed by seed, sample number and input index instead of taken from a running
// generator, so no thread or order of calculation enters into it.
long double DrawInput(const ToleranceInput& input, std::uint64_t seed, std::uint64_t sample,
                      std::uint32_t index) {
  const long double width = Width(input);
  // Without a tolerance the nominal is returned exactly, free of rounding. Skipping the draw
  // shifts no other input, as each has its own index.
  if (width == 0) {
    return input.nominal;
  }
  if (input.distribution == Distribution::kUniform) {
    // Measured up from the lower end: for 10 with lower 0.1 and upper 0.3, a draw of 0.25 gives
    // 9.9 + 0.25 * 0.4 = 10.0.
    return (input.nominal - input.lower) + UniformDraws(seed, sample, index).first * width;
  }
  // The normal distribution is centred on the interval, not on the nominal: 10 with lower 0.1 and
  // upper 0.3 has its centre at 10.1 and a sigma of 0.4 / 6, which puts 3 sigma at 9.9 and 10.3.
  // The draw is not cut off there, so a value can lie outside the limits.
  const long double centre = input.nominal + (input.upper - input.lower) / 2;
  return centre + width / 6 * StandardNormalDraw(seed, sample, index);
}

// `out` needs room for one value per input of the plan; its size is not checked here.
void DrawInputsInto(const TolerancePlan& plan, std::uint64_t sample, std::span<long double> out) {
  for (std::size_t j = 0; j < plan.inputs.size(); ++j) {
    out[j] = DrawInput(plan.inputs[j], plan.seed, sample, static_cast<std::uint32_t>(j));
  }
}

// Calculates one set of inputs; false with the reason when it cannot be calculated. A result that
// is not a finite number fails the set too, so that it never reaches the statistics.
bool Evaluate(const TolerancePlan& plan, const SampleFunction& function,
              std::span<const long double> inputs, std::span<long double> results,
              std::string& failure) {
  // SampleRange reuses the failure text from sample to sample, so an old reason must not survive
  // into this set.
  std::fill(results.begin(), results.end(), 0.0L);
  failure.clear();
  bool calculated = false;
  try {
    // An empty return means success; otherwise it holds the reason of the failure.
    SampleResult result = function(inputs, results);
    calculated = !result;
    if (result) {
      failure = std::move(result->reason);
    }
  } catch (const numeric::ArithmeticFault& fault) {
    // Only an arithmetic fault is turned into a failed set; an exception of another type leaves
    // this function.
    failure = fault.what();
    calculated = false;
  }
  if (calculated) {
    for (std::size_t r = 0; r < results.size(); ++r) {
      if (!std::isfinite(results[r])) {
        // Only the first such result is named, which keeps the text equal for equal causes so that
        // samples can be grouped by it.
        failure = plan.resultNames[r] + " is not a finite number";
        calculated = false;
        break;
      }
    }
  }
  if (!calculated) {
    // The function may have written some results before it failed; they are wiped so that a failed
    // set holds only zeros.
    std::fill(results.begin(), results.end(), 0.0L);
    // A failed set thus always has a reason, and the text is empty exactly when the set was
    // calculated. EvaluateCorners uses an empty text as the sign that a corner may be calculated.
    if (failure.empty()) {
      failure = "the core::calculation failed";
    }
  }
  return calculated;
}

// One set of inputs and what came of it. The inputs are set first and EvaluatePoints fills the
// rest; a corner whose failure is already set is not calculated.
struct Point {
  std::vector<long double> inputs;
  std::vector<long double> results;
  bool evaluated = false;
  std::string failure;
};

// Calculates fixed points (nominal, tolerance ends, corners) on the workers, like the samples,
// so that they run in the calculation's floating-point environment.
void EvaluatePoints(const TolerancePlan& plan, const SampleFunction& function,
                    std::vector<Point>& points) {
  core::ParallelFor(
      points.size(),
      [&](std::size_t i) {
        Point& p = points[i];
        // Sized before the calculation, so results[r] can be read even when the point failed, as
        // SummariseTolerance does for the nominal.
        p.results.assign(plan.resultNames.size(), 0.0L);
        p.evaluated = Evaluate(plan, function, p.inputs, p.results, p.failure);
      },
      plan.threads);
}

std::vector<long double> Nominals(const TolerancePlan& plan) {
  std::vector<long double> x;
  x.reserve(plan.inputs.size());
  for (const ToleranceInput& input : plan.inputs) {
    x.push_back(input.nominal);
  }
  return x;
}

// numpy's "linear" percentile of sorted values, p in percent.
long double Percentile(const std::vector<long double>& sorted, long double p) {
  // The list must not be empty, or n - 1 would wrap round. For the values 1 to 5 and p = 95 the
  // position is 3.8, between 4 and 5, which gives 4.8.
  const std::size_t n = sorted.size();
  const long double position = static_cast<long double>(n - 1) * p / 100;
  const auto index = static_cast<std::size_t>(position);
  // At the last value there is no neighbour to interpolate to; this also covers a list of one.
  if (index + 1 >= n) {
    return sorted[n - 1];
  }
  const long double t = position - static_cast<long double>(index);
  const long double a = sorted[index], b = sorted[index + 1];
  // Interpolating from the nearer end keeps the rounding small near both of them.
  return t < 0.5L ? a + (b - a) * t : b - (b - a) * (1 - t);
}

// Splits the range from the smallest to the largest value into bins of equal width, with one more
// edge than there are counts. An empty list gives back the histogram as constructed.
Histogram MakeHistogram(const std::vector<long double>& sorted, std::size_t bins) {
  Histogram h;
  if (sorted.empty()) {
    return h;
  }
  const long double low = sorted.front(), high = sorted.back();
  if (low == high) {
    bins = 1;  // every value the same: one bin holds them
  }
  h.edges.resize(bins + 1);
  for (std::size_t k = 0; k < bins; ++k) {
    h.edges[k] = low + (high - low) * static_cast<long double>(k) / static_cast<long double>(bins);
  }
  // Set directly because the formula could round to just below or above the largest value.
  h.edges[bins] = high;
  h.counts.assign(bins, 0);
  for (const long double v : sorted) {
    // A bin includes its lower edge but not its upper one, except the last, which includes both.
    // With edges 0, 2, 4, 6, 8, 10 the value 4 finds edge 6 and falls in bin 2; the value 10 finds
    // no edge above, gives 5, and is held to bin 4 by the minimum below.
    const auto above = std::upper_bound(h.edges.begin(), h.edges.end(), v);
    const auto bin = static_cast<std::size_t>(above - h.edges.begin()) - 1;
    ++h.counts[std::min(bin, bins - 1)];
  }
  return h;
}

// Collects result r of the samples that did not fail. Failed samples are counted but enter no
// statistic, since their stored zeros would pull the mean and the percentiles.
void SummariseSamples(const SampleBlock& block, std::size_t r, std::size_t bins,
                      ResultSummary& out) {
  std::vector<long double> values;
  values.reserve(block.count);
  for (std::uint64_t k = 0; k < block.count; ++k) {
    if (!block.failed[k]) {
      // Values lie sample by sample: with 3 results, result 1 of sample 2 is at 2 * 3 + 1 = 7.
      values.push_back(block.values[k * block.resultCount + r]);
    }
  }
  out.samples = values.size();
  out.failedSamples = block.count - values.size();
  // With no sample left, the mean and the percentiles would divide by zero or read an empty list;
  // the other fields keep their initial values.
  if (values.empty()) {
    return;
  }
  // Two passes in order of sample: the mean, then the squared deviations from it.
  long double sum = 0;
  for (const long double v : values) {
    sum += v;
  }
  const auto n = static_cast<long double>(values.size());
  out.mean = sum / n;
  long double squares = 0;
  for (const long double v : values) {
    const long double d = v - out.mean;
    squares += d * d;
  }
  // Divides by n - 1, the estimate from a sample; a single value would give 0 / 0 and is reported
  // as 0.
  out.standardDeviation = values.size() > 1 ? std::sqrt(squares / (n - 1)) : 0.0L;

  // Sorted only after the sums, whose rounding depends on the order of adding. The extremes,
  // percentiles and histogram below need the sorted list.
  std::sort(values.begin(), values.end());
  out.minimum = values.front();
  out.maximum = values.back();
  out.p0_135 = Percentile(values, 0.135L);
  out.p5 = Percentile(values, 5);
  out.p50 = Percentile(values, 50);
  out.p95 = Percentile(values, 95);
  out.p99_865 = Percentile(values, 99.865L);
  out.histogram = MakeHistogram(values, bins);
}

// Adds the samples of `count` to those of its reason in `into` (kept in order of first sample).
void AddFailures(std::vector<FailureCount>& into, const FailureCount& count) {
  // A linear search is enough, as a list here gathers the failures of one task of at most
  // kSamplesPerTask samples.
  const auto same = std::find_if(into.begin(), into.end(),
                                 [&](const FailureCount& f) { return f.reason == count.reason; });
  if (same == into.end()) {
    into.push_back(count);
  } else {
    same->samples += count.samples;
    same->firstSample = std::min(same->firstSample, count.firstSample);
  }
}

// The blocks' reasons joined, each once, in order of its first sample.
std::vector<FailureCount> JoinFailures(const std::vector<std::vector<FailureCount>>& parts) {
  // The map merges equal texts but orders them alphabetically, so the list is sorted by first
  // sample afterwards. A sample has one reason, so no two reasons share a first sample and the
  // order does not depend on how the samples were divided.
  std::map<std::string, FailureCount> byReason;
  for (const std::vector<FailureCount>& part : parts) {
    for (const FailureCount& f : part) {
      auto [it, added] = byReason.try_emplace(f.reason, f);
      if (!added) {
        it->second.samples += f.samples;
        it->second.firstSample = std::min(it->second.firstSample, f.firstSample);
      }
    }
  }
  std::vector<FailureCount> joined;
  for (auto& [reason, count] : byReason) {
    joined.push_back(std::move(count));
  }
  std::sort(joined.begin(), joined.end(), [](const FailureCount& a, const FailureCount& b) {
    return a.firstSample < b.firstSample;
  });
  return joined;
}

// Counted from the reasons, not from the flags; CombineSampleBlocks compares the two.
std::uint64_t FailedSamples(const SampleBlock& block) {
  std::uint64_t n = 0;
  for (const FailureCount& f : block.failures) {
    n += f.samples;
  }
  return n;
}

// Keeps the most frequent reasons, the earlier one first among equals, and sums the samples of the
// others in one number.
void CountFailures(const SampleBlock& block, ToleranceReport& report) {
  std::vector<FailureCount> counts = block.failures;
  std::sort(counts.begin(), counts.end(), [](const FailureCount& a, const FailureCount& b) {
    return a.samples != b.samples ? a.samples > b.samples : a.firstSample < b.firstSample;
  });
  // Must come before the list is cut, which drops these counts.
  for (std::size_t i = kMaxFailureReasons; i < counts.size(); ++i) {
    report.otherFailedSamples += counts[i].samples;
  }
  if (counts.size() > kMaxFailureReasons) {
    counts.resize(kMaxFailureReasons);
  }
  report.failureReasons = std::move(counts);
}

// The standard deviation of an input over its tolerance width: 1/sqrt(12) for a uniform
// distribution, 1/6 for a normal one with the limits at 3 sigma.
long double SigmaPerWidth(const ToleranceInput& input) {
  return input.distribution == Distribution::kUniform ? 1 / std::sqrt(12.0L) : 1 / 6.0L;
}

}  // namespace

// Gives the inputs that SampleRange uses for the same sample number, so a sample named in a
// failure count can be looked at again.
std::vector<long double> DrawInputs(const TolerancePlan& plan, std::uint64_t sample) {
  CheckPlan(plan);
  std::vector<long double> x(plan.inputs.size());
  DrawInputsInto(plan, sample, x);
  return x;
}

// Sample numbers are absolute (first + k) for the draws and failures, while the block's arrays are
// indexed by k from 0. Ranges run separately therefore draw the same inputs as one long run.
SampleBlock SampleRange(const TolerancePlan& plan, const SampleFunction& function,
                        std::uint64_t first, std::uint64_t count) {
  CheckPlan(plan);
  // Compared by subtraction because first + count could wrap round and pass.
  if (first > std::numeric_limits<std::uint64_t>::max() - count) {
    throw std::invalid_argument("the sample range reaches beyond the last sample number");
  }
  SampleBlock block;
  block.seed = plan.seed;
  block.first = first;
  block.count = count;
  block.resultCount = plan.resultNames.size();
  block.values.assign(count * block.resultCount, 0.0L);
  block.failed.assign(count, 0);

  // Rounded up so that a remainder gets its own task: 130 samples make 3 tasks of 64, 64 and 2. No
  // samples make no task.
  const std::uint64_t tasks = (count + kSamplesPerTask - 1) / kSamplesPerTask;
  // One list per task lets the workers record failures without a lock; the lists are joined after
  // the run.
  std::vector<std::vector<FailureCount>> taskFailures(tasks);
  core::ParallelFor(
      tasks,
      [&](std::size_t task) {
        std::vector<long double> inputs(plan.inputs.size());
        std::string failure;
        const std::uint64_t begin = task * kSamplesPerTask;
        const std::uint64_t end = std::min(count, begin + kSamplesPerTask);
        for (std::uint64_t k = begin; k < end; ++k) {
          DrawInputsInto(plan, first + k, inputs);
          // The function writes straight into the sample's own row of the block; rows do not
          // overlap, so the workers need no lock here either.
          const std::span<long double> results(block.values.data() + k * block.resultCount,
                                               block.resultCount);
          if (!Evaluate(plan, function, inputs, results, failure)) {
            block.failed[k] = 1;
            AddFailures(taskFailures[task], {failure, 1, first + k});
          }
        }
      },
      plan.threads);
  block.failures = JoinFailures(taskFailures);
  return block;
}

// Accepts the blocks in any order, but together they must form one unbroken range: samples 0 to 99
// and 100 to 249 join into 250 samples from 0.
SampleBlock CombineSampleBlocks(std::vector<SampleBlock> blocks) {
  if (blocks.empty()) {
    throw std::invalid_argument("there are no sample blocks to combine");
  }
  std::sort(blocks.begin(), blocks.end(),
            [](const SampleBlock& a, const SampleBlock& b) { return a.first < b.first; });
  SampleBlock all;
  all.seed = blocks.front().seed;
  all.first = blocks.front().first;
  all.resultCount = blocks.front().resultCount;
  std::vector<std::vector<FailureCount>> failures;
  for (SampleBlock& b : blocks) {
    if (b.seed != all.seed || b.resultCount != all.resultCount) {
      throw std::invalid_argument("the sample blocks come from different analyses");
    }
    // A block of 100 samples with 3 results needs 300 values, 100 flags and as many samples in its
    // reasons as flags set to 1.
    if (b.values.size() != b.count * b.resultCount || b.failed.size() != b.count ||
        FailedSamples(b) !=
            static_cast<std::uint64_t>(std::count(b.failed.begin(), b.failed.end(), 1))) {
      throw std::invalid_argument("a sample block is incomplete");
    }
    // all.first + all.count is the next sample expected. The blocks being sorted, a smaller number
    // means samples held twice and a larger one means samples left out.
    if (b.first != all.first + all.count) {
      throw std::invalid_argument(b.first < all.first + all.count
                                      ? "the sample blocks overlap"
                                      : "the sample blocks leave a gap between them");
    }
    all.count += b.count;
    all.values.insert(all.values.end(), b.values.begin(), b.values.end());
    all.failed.insert(all.failed.end(), b.failed.begin(), b.failed.end());
    failures.push_back(std::move(b.failures));
  }
  // Joined once over all blocks, so a reason found in several gets one total and its earliest
  // sample.
  all.failures = JoinFailures(failures);
  return all;
}

namespace {

// SummariseSamples indexes the arrays by these sizes without checking, so a mismatch must stop
// here.
void CheckBlockFitsPlan(const TolerancePlan& plan, const SampleBlock& block) {
  if (block.seed != plan.seed || block.resultCount != plan.resultNames.size() ||
      block.values.size() != block.count * block.resultCount ||
      block.failed.size() != block.count) {
    throw std::invalid_argument("the samples do not belong to this analysis");
  }
}

// The nominal point, then each input with a tolerance at its lower and its upper end: points
// 1 + 2 j and 2 + 2 j for input j.
std::vector<Point> NominalAndEnds(const TolerancePlan& plan,
                                  const std::vector<long double>& nominal) {
  // 3 inputs make 7 points, with input 1 at points 3 and 4. An input without a tolerance keeps its
  // two places, both nominal, so that the index formula holds for every input.
  std::vector<Point> points(1 + 2 * plan.inputs.size());
  for (Point& p : points) {
    p.inputs = nominal;
  }
  for (std::size_t j = 0; j < plan.inputs.size(); ++j) {
    points[1 + 2 * j].inputs[j] = plan.inputs[j].nominal - plan.inputs[j].lower;
    points[2 + 2 * j].inputs[j] = plan.inputs[j].nominal + plan.inputs[j].upper;
  }
  return points;
}

// Result r's change over each input's tolerance, its share of the first-order variance and the
// corners where it is lowest and highest (their inputs set, or their failure where an input's
// effect is unknown).
void Sensitivities(const TolerancePlan& plan, const std::vector<Point>& points, std::size_t r,
                   ResultSummary& out, Point& lowest, Point& highest) {
  const Point& centre = points[0];
  long double variance = 0;
  std::string cornerFailure;
  for (std::size_t j = 0; j < plan.inputs.size(); ++j) {
    const ToleranceInput& input = plan.inputs[j];
    const long double width = Width(input);
    // Such an input gets no entry, so the list can be shorter than the plan's inputs; s.input
    // keeps the index into the plan.
    if (width == 0) {
      continue;
    }
    const Point& low = points[1 + 2 * j];
    const Point& high = points[2 + 2 * j];
    Sensitivity s;
    s.input = j;
    // A one-sided difference needs a side of some width.
    const bool upSide = centre.evaluated && high.evaluated && input.upper > 0;
    const bool downSide = centre.evaluated && low.evaluated && input.lower > 0;
    // The full difference needs only the two ends, so it is available even where the nominal point
    // failed.
    if (low.evaluated && high.evaluated) {
      s.change = high.results[r] - low.results[r];
    } else if (upSide || downSide) {
      s.oneSided = true;
      // Scales the change on the one usable side to the whole width: with lower 0.1 and upper 0.3,
      // a rise of 6 from the nominal to the upper end counts as 6 * 0.4 / 0.3 = 8. Both sides
      // cannot be usable here, as that is the case above.
      s.change = upSide ? (high.results[r] - centre.results[r]) * width / input.upper
                        : (centre.results[r] - low.results[r]) * width / input.lower;
    } else {
      s.available = false;
      s.failure = !low.evaluated ? low.failure : high.failure;
      // Only the first input with an unknown effect is named as the reason for the missing
      // corners.
      if (cornerFailure.empty()) {
        cornerFailure = "the effect of " + input.name + " is unknown: " + s.failure;
      }
    }
    if (s.available) {
      // The slope is change / width, so slope times sigma is the change times sigma per width. A
      // change of 8 over a uniform tolerance gives 8 / sqrt(12), about 2.31.
      const long double term = s.change * SigmaPerWidth(input);  // dF/dx * sigma
      s.varianceShare = term * term;
      variance += s.varianceShare;
      if (s.change != 0) {
        const long double down = input.nominal - input.lower, up = input.nominal + input.upper;
        // A result that rises with the input is lowest at the lower end. Only the sign of the
        // change decides, so a corner is the true extreme only if the result runs one way over
        // each tolerance. An input with no change stays at its nominal in both corners.
        lowest.inputs[j] = s.change > 0 ? down : up;
        highest.inputs[j] = s.change > 0 ? up : down;
      }
    }
    out.sensitivities.push_back(std::move(s));
  }
  for (Sensitivity& s : out.sensitivities) {
    // Until here the field holds the variance itself; it becomes a fraction of the total. Terms of
    // 9 and 16 become 0.36 and 0.64, with a standard deviation of 5. A total of zero would give 0
    // / 0.
    s.varianceShare = variance > 0 ? s.varianceShare / variance : 0.0L;
  }
  out.firstOrderStandardDeviation = std::sqrt(variance);
  // Largest effect first, with equal ones left in the order of the inputs. FindNonFiniteStatistic
  // relies on this order when it takes the first entry.
  std::stable_sort(out.sensitivities.begin(), out.sensitivities.end(),
                   [](const Sensitivity& a, const Sensitivity& b) {
                     return std::fabs(a.change) > std::fabs(b.change);
                   });
  // One unknown effect leaves the end to choose undecided, so both corners of this result are
  // given up.
  if (!cornerFailure.empty()) {
    lowest.failure = highest.failure = cornerFailure;
    lowest.inputs.clear();  // not evaluated: nothing to calculate
    highest.inputs.clear();
  }
}

// Calculates the corners that have no failure yet, all in one parallel run.
void EvaluateCorners(const TolerancePlan& plan, const SampleFunction& function,
                     std::vector<Point>& corners) {
  std::vector<Point> toEvaluate;
  // The place in `corners` of each copied point: if corners 0 and 1 of four have failed, this
  // holds 2 and 3, and the calculated points go back there.
  std::vector<std::size_t> evaluatedCorner;
  for (std::size_t c = 0; c < corners.size(); ++c) {
    if (corners[c].failure.empty()) {
      toEvaluate.push_back(corners[c]);
      evaluatedCorner.push_back(c);
    }
  }
  EvaluatePoints(plan, function, toEvaluate);
  for (std::size_t e = 0; e < toEvaluate.size(); ++e) {
    corners[evaluatedCorner[e]] = std::move(toEvaluate[e]);
  }
}

// Empties the point's inputs and failure text by moving them. The results are read only for a
// calculated corner, since one that was given up has none.
void StoreCorner(Point& p, std::size_t r, Corner& corner) {
  corner.evaluated = p.evaluated;
  corner.failure = std::move(p.failure);
  corner.value = p.evaluated ? p.results[r] : 0.0L;
  corner.inputs = std::move(p.inputs);
}

}  // namespace

// The block must come from the same plan and function, as only its seed and sizes are compared.
// Beyond the samples, this costs one call for the nominal, two per input and up to two per result:
// 3 inputs and 2 results make at most 11.
ToleranceReport SummariseTolerance(const TolerancePlan& plan, const SampleFunction& function,
                                   const SampleBlock& block) {
  CheckPlan(plan);
  CheckBlockFitsPlan(plan, block);
  ToleranceReport report;
  report.seed = plan.seed;
  report.samples = block.count;
  report.failedSamples = FailedSamples(block);
  CountFailures(block, report);

  const std::size_t resultCount = plan.resultNames.size();
  report.results.resize(resultCount);
  for (std::size_t r = 0; r < resultCount; ++r) {
    report.results[r].name = plan.resultNames[r];
    SummariseSamples(block, r, plan.histogramBins, report.results[r]);
  }

  const std::vector<long double> nominal = Nominals(plan);
  std::vector<Point> points = NominalAndEnds(plan, nominal);
  // Must precede Sensitivities, which reads these points for every result; they are calculated
  // once and shared.
  EvaluatePoints(plan, function, points);
  const Point& centre = points[0];
  report.nominalEvaluated = centre.evaluated;
  report.nominalFailure = centre.failure;

  // Each result's lowest and highest corner: corners 2 r and 2 r + 1.
  std::vector<Point> corners(2 * resultCount);
  for (std::size_t r = 0; r < resultCount; ++r) {
    report.results[r].nominal = centre.results[r];
    // Both corners start at the nominal, and Sensitivities moves only the inputs that have an
    // effect.
    corners[2 * r].inputs = nominal;
    corners[2 * r + 1].inputs = nominal;
    Sensitivities(plan, points, r, report.results[r], corners[2 * r], corners[2 * r + 1]);
  }
  EvaluateCorners(plan, function, corners);
  for (std::size_t r = 0; r < resultCount; ++r) {
    StoreCorner(corners[2 * r], r, report.results[r].lowest);
    StoreCorner(corners[2 * r + 1], r, report.results[r].highest);
  }
  return report;
}

ToleranceReport RunTolerance(const TolerancePlan& plan, const SampleFunction& function) {
  // Tested here and not in CheckPlan because DrawInputs and SampleRange do not use plan.samples.
  if (plan.samples == 0) {
    throw std::invalid_argument("the tolerance analysis needs at least one sample");
  }
  return SummariseTolerance(plan, function, SampleRange(plan, function, 0, plan.samples));
}

// Finite results can still overflow in a sum, a square or a difference. Returns the first case in
// the order of the results, or nothing when the values tested are all finite.
std::optional<NonFiniteStatistic> FindNonFiniteStatistic(const ToleranceReport& report) {
  for (const ResultSummary& r : report.results) {
    // A point that was not calculated counts as 0 here, so its failure is not mistaken for an
    // overflow.
    const std::pair<const char*, long double> statistics[] = {
        {"nominal", report.nominalEvaluated ? r.nominal : 0.0L},
        {"mean", r.mean},
        {"std", r.standardDeviation},
        {"p0.135", r.p0_135},
        {"p5", r.p5},
        {"p50", r.p50},
        {"p95", r.p95},
        {"p99.865", r.p99_865},
        {"min", r.minimum},
        {"max", r.maximum},
        {"first-order std", r.firstOrderStandardDeviation},
        {"lowest corner", r.lowest.evaluated ? r.lowest.value : 0.0L},
        {"highest corner", r.highest.evaluated ? r.highest.value : 0.0L}};
    std::optional<std::string> statistic;
    for (const auto& [name, value] : statistics) {
      if (!std::isfinite(value)) {
        statistic = name;
        break;
      }
    }
    for (const Sensitivity& s : r.sensitivities) {
      // Looked at only when no statistic above was found, so the earlier name stands.
      if (!statistic && s.available && !std::isfinite(s.change)) {
        statistic = "sensitivity";
      }
    }
    if (statistic) {
      NonFiniteStatistic found{*statistic, r.name, std::nullopt};
      if (!r.sensitivities.empty()) {
        found.input = r.sensitivities.front().input;  // the largest change first
      }
      return found;
    }
  }
  return std::nullopt;
}

std::string NonFiniteMessage(const NonFiniteStatistic& found, const TolerancePlan& plan) {
  std::string text =
      "the " + found.statistic + " of " + found.result + " is beyond the largest number";
  // The input is missing when no input has a tolerance; the index is tested before it is used with
  // the plan given here.
  if (found.input && *found.input < plan.inputs.size()) {
    const std::string& name = plan.inputs[*found.input].name;
    text += ": the tolerance of " + name + " is too wide for it";
  }
  return text;
}

}  // namespace studies
