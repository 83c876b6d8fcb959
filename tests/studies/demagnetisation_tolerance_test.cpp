// The tolerance study's demagnetisation check: its count of samples past Hcj, margins and worst
// sample against each sample checked on its own, the same bits on any number of threads, and in
// ranges of samples combined.
#include "studies/demagnetisation_tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "core/materials.h"
#include "exact/demagnetisation.h"
#include "numeric/fp_environment.h"
#include "studies/magnet_tolerance.h"
#include "tests/support/same_bits.h"

namespace {

using core::Input;

// Two repelling N42 rings 0.5 mm apart over 0 .. 40 C: most samples lose part of their volume,
// some none (Hcj falls by 0.6 %/K).
studies::MagnetToleranceStudy RepellingStudy(unsigned threads) {
  core::InputTexts texts{};
  texts[static_cast<std::size_t>(Input::kBr1)] = "N42";
  texts[static_cast<std::size_t>(Input::kBr2)] = "N42";
  texts[static_cast<std::size_t>(Input::kOrient1)] = "down";
  texts[static_cast<std::size_t>(Input::kS)] = "0.5mm";
  const core::Configuration c = core::ReadConfiguration(texts, "--");
  studies::MagnetTolerances t;
  t.temperature = {{0, 40}};
  t.demagnetisation = true;
  studies::MagnetToleranceStudy study = studies::PlanMagnetTolerance(c, t, "--");
  study.plan.seed = 11;
  study.plan.samples = 40;
  study.plan.threads = threads;
  return study;
}

// Each sample's inputs checked by the exact check alone, against N42's Hcj at its temperature:
// the same margins and shares, the same count past Hcj, and the worst sample is the one of the
// largest share.
TEST(DemagnetisationTolerance, CountsAndWorstSampleAreThoseOfEachSampleCheckedAlone) {
  numeric::InitFloatingPointEnvironment();
  const studies::MagnetToleranceStudy study = RepellingStudy(2);
  const studies::SampleBlock block = studies::SampleRange(study.plan, study.function, 0, 40);
  const studies::ToleranceReport report =
      studies::SummariseTolerance(study.plan, study.function, block);
  const studies::DemagnetisationTolerance d =
      studies::SummariseDemagnetisation(study.plan, block, report);

  const core::Material n42 = core::ReadMaterial("N42");
  std::uint64_t past = 0, past1 = 0;
  long double largest = -1;
  std::uint64_t largestAt = 0;
  for (std::uint64_t k = 0; k < 40; ++k) {
    const std::vector<long double> x = studies::DrawInputs(study.plan, k);
    ASSERT_EQ(x.size(), 10u);  // D11 D12 h1 Br1 D21 D22 h2 Br2 s T
    model::MagnetSystem m{};
    m.Orient1 = -1;
    m.D11 = x[0], m.D12 = x[1], m.h1 = x[2], m.D21 = x[4], m.D22 = x[5], m.h2 = x[6];
    core::Material one = n42, two = n42;
    one.Br = x[3];
    two.Br = x[7];
    m.Br1 = core::RemanenceAt(one, x[9]);
    m.Br2 = core::RemanenceAt(two, x[9]);
    core::calculation::StoreDistance(m, core::calculation::DistanceMode::kGap, x[8]);
    const long double Hcj = core::CoercivityAt(n42, x[9]);
    const exact::PairDemagnetisation alone = exact::CheckPairDemagnetisation(m, Hcj, Hcj);
    ASSERT_FALSE(block.failed[k]);
    const long double* values = block.values.data() + k * block.resultCount;
    EXPECT_TRUE(SameBits(values[1], alone.magnet1.margin)) << k;
    EXPECT_TRUE(SameBits(values[2], alone.magnet2.margin)) << k;
    EXPECT_TRUE(SameBits(values[3], alone.magnet1.sharePastHcj)) << k;
    EXPECT_TRUE(SameBits(values[4], alone.magnet2.sharePastHcj)) << k;
    past += alone.magnet1.sharePastHcj > 0 || alone.magnet2.sharePastHcj > 0;
    past1 += alone.magnet1.sharePastHcj > 0;
    const long double share = std::max(alone.magnet1.sharePastHcj, alone.magnet2.sharePastHcj);
    if (share > largest) {
      largest = share;
      largestAt = k;
    }
  }
  EXPECT_GT(past, 0u);
  EXPECT_LT(past, 40u);
  EXPECT_EQ(d.samples, 40u);
  EXPECT_EQ(d.samplesPastHcj, past);
  EXPECT_EQ(d.magnets[0].samplesPastHcj, past1);
  EXPECT_EQ(d.sharePastHcj, static_cast<long double>(past) / 40);
  ASSERT_TRUE(d.worst.has_value());
  EXPECT_EQ(d.worst->sample, largestAt);
  EXPECT_EQ(d.worst->inputs, studies::DrawInputs(study.plan, largestAt));
  EXPECT_EQ(std::max(d.worst->share[0], d.worst->share[1]), largest);
  EXPECT_EQ(d.magnets[0].margin.name, "margin1");
  EXPECT_EQ(d.magnets[1].margin.samples, 40u);
}

// Where no sample loses any volume, the worst is the one of the smallest margin.
TEST(DemagnetisationTolerance, WithoutLossTheWorstSampleHasTheSmallestMargin) {
  numeric::InitFloatingPointEnvironment();
  studies::MagnetToleranceStudy study = RepellingStudy(1);
  study.plan.inputs.back().nominal = -30;  // a cold range, Hcj well above the field
  study.plan.inputs.back().lower = study.plan.inputs.back().upper = 5;
  const studies::SampleBlock block = studies::SampleRange(study.plan, study.function, 0, 40);
  const studies::ToleranceReport report =
      studies::SummariseTolerance(study.plan, study.function, block);
  const studies::DemagnetisationTolerance d =
      studies::SummariseDemagnetisation(study.plan, block, report);
  ASSERT_EQ(d.samplesPastHcj, 0u);
  long double smallest = d.magnets[0].margin.minimum;
  smallest = std::min(smallest, d.magnets[1].margin.minimum);
  ASSERT_TRUE(d.worst.has_value());
  EXPECT_EQ(std::min(d.worst->margin[0], d.worst->margin[1]), smallest);
  EXPECT_GT(smallest, 0);
}

// 1, 2 and 3 threads, and the samples in three ranges combined: the same samples and summary.
TEST(DemagnetisationTolerance, SameBitsOnAnyNumberOfThreadsAndInCombinedRanges) {
  numeric::InitFloatingPointEnvironment();
  std::vector<studies::SampleBlock> blocks;
  std::vector<studies::DemagnetisationTolerance> summaries;
  const auto summarise = [&](const studies::MagnetToleranceStudy& study,
                             const studies::SampleBlock& block) {
    const studies::ToleranceReport report =
        studies::SummariseTolerance(study.plan, study.function, block);
    summaries.push_back(studies::SummariseDemagnetisation(study.plan, block, report));
  };
  for (const unsigned threads : {1u, 2u, 3u}) {
    const studies::MagnetToleranceStudy study = RepellingStudy(threads);
    blocks.push_back(studies::SampleRange(study.plan, study.function, 0, 40));
    summarise(study, blocks.back());
  }
  const studies::MagnetToleranceStudy study = RepellingStudy(2);
  blocks.push_back(
      studies::CombineSampleBlocks({studies::SampleRange(study.plan, study.function, 25, 15),
                                    studies::SampleRange(study.plan, study.function, 0, 9),
                                    studies::SampleRange(study.plan, study.function, 9, 16)}));
  summarise(study, blocks.back());
  for (std::size_t k = 1; k < blocks.size(); ++k) {
    EXPECT_EQ(blocks[k].values, blocks[0].values) << k;
    const studies::DemagnetisationTolerance &a = summaries[0], &b = summaries[k];
    EXPECT_EQ(b.samplesPastHcj, a.samplesPastHcj);
    ASSERT_TRUE(a.worst && b.worst);
    EXPECT_EQ(b.worst->sample, a.worst->sample);
    for (std::size_t m = 0; m < 2; ++m) {
      EXPECT_TRUE(SameBits(b.magnets[m].margin.p0_135, a.magnets[m].margin.p0_135));
      EXPECT_TRUE(SameBits(b.magnets[m].margin.p50, a.magnets[m].margin.p50));
      EXPECT_TRUE(
          SameBits(b.magnets[m].margin.standardDeviation, a.magnets[m].margin.standardDeviation));
      EXPECT_TRUE(SameBits(b.magnets[m].largestShare, a.magnets[m].largestShare));
    }
  }
}

}  // namespace
