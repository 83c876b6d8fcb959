// What a tolerance study with the demagnetisation check says of the magnets' risk: how many
// samples lose any volume past Hcj, each magnet's margin to Hcj over the samples, and the worst
// sample with its inputs. Taken from the samples' results alone, in sample order, so that ranges
// of samples combined (studies/tolerance.h) give the bits of one run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "studies/tolerance.h"

namespace studies {

struct MagnetDemagnetisationTolerance {
  // The calculated samples with any of this magnet's volume past Hcj, and the largest share of
  // its volume past Hcj in any sample (0 .. 1).
  std::uint64_t samplesPastHcj = 0;
  long double largestShare = 0;
  // Its margin Hcj - worst H (A/m) over the samples: the statistics, corners and sensitivities
  // of any result.
  ResultSummary margin;
};

// The sample with the largest share of a magnet's volume past Hcj (of either magnet); where no
// sample has any, or several the same, the one of the smallest margin of either magnet; then
// the first.
struct WorstDemagnetisationSample {
  std::uint64_t sample = 0;
  std::vector<long double> inputs;  // the plan's inputs of that sample
  std::array<long double, 2> margin{}, share{};
};

struct DemagnetisationTolerance {
  std::uint64_t samples = 0;         // calculated
  std::uint64_t samplesPastHcj = 0;  // with any volume of either magnet past Hcj
  long double sharePastHcj = 0;      // samplesPastHcj / samples (0 without samples)
  std::array<MagnetDemagnetisationTolerance, 2> magnets;
  std::optional<WorstDemagnetisationSample> worst;  // none without a calculated sample
};

// `report` is SummariseTolerance of `block` under `plan`, whose results hold kToleranceMargin
// and kToleranceShare (studies/magnet_tolerance.h). Throws std::invalid_argument otherwise.
DemagnetisationTolerance SummariseDemagnetisation(const TolerancePlan& plan,
                                                  const SampleBlock& block,
                                                  const ToleranceReport& report);

}  // namespace studies
