/*
 * Reduces a block of tolerance samples to the demagnetisation risk of both magnets. The margin
 * statistics are copied from the finished report, while the counts, largest shares and worst
 * sample come from one pass over the block's rows. Failed samples count nowhere, so the final
 * share is relative to calculated samples only.
 */
#include "studies/demagnetisation_tolerance.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "studies/magnet_tolerance.h"

namespace studies {
namespace {

// Looks the column up by name, so the caller need not know the order of the plan's results; a plan
// without that name throws.
std::size_t ResultIndex(const TolerancePlan& plan, const char* name) {
  const auto found = std::find(plan.resultNames.begin(), plan.resultNames.end(), name);
  if (found == plan.resultNames.end()) {
    throw std::invalid_argument(std::string("the tolerance study has no result ") + name);
  }
  return static_cast<std::size_t>(found - plan.resultNames.begin());
}

}  // namespace

DemagnetisationTolerance SummariseDemagnetisation(const TolerancePlan& plan,
                                                  const SampleBlock& block,
                                                  const ToleranceReport& report) {
  std::array<std::size_t, 2> margin{}, share{};
  for (std::size_t k = 0; k < 2; ++k) {
    margin[k] = ResultIndex(plan, kToleranceMargin[k]);
    share[k] = ResultIndex(plan, kToleranceShare[k]);
  }
  // The column indices come from the plan but are used on the report and the block, so unequal
  // widths would read the wrong values or run past the end.
  if (report.results.size() != plan.resultNames.size() ||
      block.resultCount != plan.resultNames.size()) {
    throw std::invalid_argument("the samples do not belong to this analysis");
  }
  DemagnetisationTolerance out;
  for (std::size_t k = 0; k < 2; ++k) {
    out.magnets[k].margin = report.results[margin[k]];
  }
  for (std::uint64_t i = 0; i < block.count; ++i) {
    if (block.failed[i]) {
      continue;
    }
    // Values are stored row by row: with 12 results, sample 3 starts at element 36.
    const long double* values = block.values.data() + i * block.resultCount;
    ++out.samples;
    bool past = false;
    for (std::size_t k = 0; k < 2; ++k) {
      MagnetDemagnetisationTolerance& m = out.magnets[k];
      if (values[share[k]] > 0) {
        ++m.samplesPastHcj;
        past = true;
      }
      m.largestShare = std::max(m.largestShare, values[share[k]]);
    }
    // A sample with both magnets past Hcj raises each magnet's count but this total only once.
    out.samplesPastHcj += past ? 1 : 0;
    // The larger share and the smaller margin may belong to different magnets.
    const long double worstShare = std::max(values[share[0]], values[share[1]]);
    const long double worstMargin = std::min(values[margin[0]], values[margin[1]]);
    if (out.worst) {
      const long double shareSoFar = std::max(out.worst->share[0], out.worst->share[1]);
      const long double marginSoFar = std::min(out.worst->margin[0], out.worst->margin[1]);
      // A full tie keeps the earlier sample. With equal shares of 0.2, a margin of -500 replaces
      // one of -300.
      if (!(worstShare > shareSoFar || (worstShare == shareSoFar && worstMargin < marginSoFar))) {
        continue;
      }
    }
    out.worst = WorstDemagnetisationSample{.sample = block.first + i,
                                           .inputs = {},
                                           .margin = {values[margin[0]], values[margin[1]]},
                                           .share = {values[share[0]], values[share[1]]}};
  }
  if (out.worst) {
    // Inputs are drawn once, for the final winner, by its number in the whole study: block.first =
    // 1000 and i = 7 give sample 1007.
    out.worst->inputs = DrawInputs(plan, out.worst->sample);
  }
  out.sharePastHcj = out.samples > 0 ? static_cast<long double>(out.samplesPastHcj) /
                                           static_cast<long double>(out.samples)
                                     : 0.0L;
  return out;
}

}  // namespace studies
