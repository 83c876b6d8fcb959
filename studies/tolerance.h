// Tolerance analysis of a calculation: Monte Carlo samples of inputs that vary within their
// tolerances, the statistics of each result over the samples, the worst-case corners of the
// tolerance box and the first-order sensitivity of each result to each input.
//
// Reproducible bit for bit: input j of sample i is drawn from (seed, i, j) alone with a
// counter-based generator, results are stored by sample index, and every statistic is computed
// afterwards in index or sorted order. The same seed therefore gives the same bits on any number
// of threads, and ranges of samples computed apart (other threads, processes or machines) and
// combined give the bits of a single run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/failure.h"

namespace studies {

enum class Distribution {
  // Every value in [nominal - lower, nominal + upper] equally likely.
  kUniform,
  // Normal, centred in [nominal - lower, nominal + upper] with the limits at 3 standard
  // deviations (sigma = (lower + upper) / 6). Not truncated: about 0.27 % of the draws fall outside
  // the limits, as the parts of a process with those 3-sigma limits do.
  kNormal,
};

// One input that varies: the interval [nominal - lower, nominal + upper]. The deviations are
// absolute and may differ (a remanence grade from Brmin to Brmax around its nominal); both 0
// keeps the input at its nominal value.
struct ToleranceInput {
  std::string name;
  long double nominal = 0;
  long double lower = 0;
  long double upper = 0;
  Distribution distribution = Distribution::kUniform;
};

struct TolerancePlan {
  std::vector<ToleranceInput> inputs;
  std::vector<std::string> resultNames;  // what the sample function writes, in its order
  std::uint64_t seed = 0;
  std::uint64_t samples = 10000;  // for RunTolerance
  unsigned threads = 0;           // 0: one per core
  std::size_t histogramBins = 40;
};

// Calculates the results of one set of inputs (inputs.size() == plan.inputs.size(),
// results.size() == plan.resultNames.size()). Returns nothing, or the failure saying why these
// inputs cannot be calculated (the magnets overlap, an input check fails); an ArithmeticFault
// thrown by a calculation step counts as such a failure too. Called from several threads at once.
using SampleResult = std::optional<core::Failure>;
using SampleFunction = std::function<SampleResult(std::span<const long double> inputs,
                                                  std::span<long double> results)>;

// The failed samples of one reason: how many, and the first of them.
struct FailureCount {
  std::string reason;
  std::uint64_t samples = 0;
  std::uint64_t firstSample = 0;
};

// The samples [first, first + count) of a plan: values[k * resultCount + r] holds result r of
// sample first + k (0 where that sample failed).
struct SampleBlock {
  std::uint64_t seed = 0;
  std::uint64_t first = 0;
  std::uint64_t count = 0;
  std::size_t resultCount = 0;
  std::vector<long double> values;
  std::vector<unsigned char> failed;  // per sample: 1 when it failed
  // Each reason of the failed samples once, in order of its first sample: a failed sample costs
  // no more memory than a good one.
  std::vector<FailureCount> failures;
};

// The inputs of sample `sample`: input j drawn from (seed, sample, j).
std::vector<long double> DrawInputs(const TolerancePlan& plan, std::uint64_t sample);

// Calculates the samples [first, first + count) on plan.threads workers. Throws
// std::invalid_argument, with a message naming the input, for an input that is not finite or a
// negative deviation.
SampleBlock SampleRange(const TolerancePlan& plan, const SampleFunction& function,
                        std::uint64_t first, std::uint64_t count);

// Joins blocks of the same seed and result count that together cover one range without gap or
// overlap, in any order, into the block a single SampleRange of that range gives. Throws
// std::invalid_argument otherwise.
SampleBlock CombineSampleBlocks(std::vector<SampleBlock> blocks);

struct Histogram {
  std::vector<long double> edges;     // bins + 1 equal steps from the minimum to the maximum
  std::vector<std::uint64_t> counts;  // bin k: [edges[k], edges[k + 1]), the last one closed
};

// What one input does to one result, from calculations at the ends of its tolerance with every
// other input at nominal.
struct Sensitivity {
  std::size_t input = 0;
  // f(nominal + upper) - f(nominal - lower): the signed change of the result over the input's
  // whole tolerance (a central difference at nominal +- deviation when symmetric). When one end
  // cannot be calculated, the change from nominal to the other end scaled to the whole width
  // (oneSided); when neither can, unavailable with the reason.
  long double change = 0;
  bool available = true;
  bool oneSided = false;
  std::string failure;
  // This input's part of the first-order variance, (change / width * sigma)^2 over their sum.
  long double varianceShare = 0;
};

// The inputs at a corner of the tolerance box and the result calculated there.
struct Corner {
  std::vector<long double> inputs;
  long double value = 0;
  bool evaluated = false;
  std::string failure;  // why not, when not evaluated
};

struct ResultSummary {
  std::string name;
  std::uint64_t samples = 0;  // calculated successfully; the statistics below are 0 if none
  std::uint64_t failedSamples = 0;
  long double mean = 0;
  long double standardDeviation = 0;  // of the sample, divided by n - 1 (0 for one sample)
  // Percentiles by linear interpolation between the order statistics (numpy's default,
  // "linear"): the p-th of n sorted values lies at position (n - 1) p / 100 counted from 0.
  long double p0_135 = 0, p5 = 0, p50 = 0, p95 = 0, p99_865 = 0;
  long double minimum = 0, maximum = 0;
  Histogram histogram;

  long double nominal = 0;  // the result with every input at nominal (see nominalEvaluated)
  // First-order estimate of the standard deviation, sqrt(sum (change_j / width_j * sigma_j)^2),
  // with sigma = width / sqrt(12) for a uniform input and width / 6 for a normal one.
  long double firstOrderStandardDeviation = 0;
  // Every input with a tolerance, the largest |change| first (ties in input order).
  std::vector<Sensitivity> sensitivities;
  // Each input at the end of its tolerance that its sensitivity's sign says lowers (raises) the
  // result; inputs without effect stay at nominal.
  Corner lowest, highest;
};

struct ToleranceReport {
  std::uint64_t seed = 0;
  std::uint64_t samples = 0;
  std::uint64_t failedSamples = 0;
  // The reasons of the failed samples, the most frequent first (ties by first sample); at most
  // kMaxFailureReasons of them, the samples of the rest in otherFailedSamples.
  std::vector<FailureCount> failureReasons;
  std::uint64_t otherFailedSamples = 0;
  bool nominalEvaluated = false;
  std::string nominalFailure;
  std::vector<ResultSummary> results;
};
inline constexpr std::size_t kMaxFailureReasons = 10;

// Fewer calculated samples than this leave fewer than 10 beyond p0.135 and p99.865 (10 /
// 0.00135): those percentiles are then little more than the extreme samples.
inline constexpr std::uint64_t kFewestSamplesForOuterPercentiles = 7408;

// A statistic of the report that is not a finite number (the squares of the deviations grow
// beyond the largest number when a tolerance is immensely wide), with the input of the largest
// effect on that result (none when no input varies).
struct NonFiniteStatistic {
  std::string statistic;  // "mean", "std", "p50", ...
  std::string result;     // "F12", ...
  std::optional<std::size_t> input;
};
std::optional<NonFiniteStatistic> FindNonFiniteStatistic(const ToleranceReport& report);
// "the std of F12 is beyond the largest number: the tolerance of Br1 is too wide for it".
std::string NonFiniteMessage(const NonFiniteStatistic& found, const TolerancePlan& plan);

// The report of the samples in `block` (usually every sample of a run), with the nominal results,
// the sensitivities and the corners calculated here.
ToleranceReport SummariseTolerance(const TolerancePlan& plan, const SampleFunction& function,
                                   const SampleBlock& block);

// SampleRange of samples [0, plan.samples) and its summary.
ToleranceReport RunTolerance(const TolerancePlan& plan, const SampleFunction& function);

}  // namespace studies
