// The tolerance engine: bit-for-bit reproducibility over threads and split ranges, its statistics
// against closed forms, the sensitivities and corners, and the failed samples it reports.
#include "studies/tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

#include "core/calculation.h"
#include "model/model.h"
#include "numeric/fp_environment.h"
#include "tests/support/magnet_systems.h"

namespace {

using studies::Distribution;

// A smooth function of three inputs with a region where it cannot be calculated, a point where it
// raises an arithmetic fault and a point where it gives infinity.
studies::SampleResult Lumpy(std::span<const long double> x, std::span<long double> out) {
  if (x[0] + x[1] > 2.9L) {
    return core::Failure{"the parts do not fit"};
  }
  out[0] = x[0] * x[1] / x[2];
  out[1] = numeric::CalculationStep([&] { return 1 / (x[2] - 1.01L > 0 ? 1.0L : 0.0L); });
  return std::nullopt;
}

studies::TolerancePlan LumpyPlan(unsigned threads) {
  studies::TolerancePlan plan;
  plan.inputs = {{"a", 1, 0.5L, 0.5L, Distribution::kUniform},
                 {"b", 1.5L, 0.2L, 0.5L, Distribution::kNormal},
                 {"c", 1, 0.05L, 0.05L, Distribution::kUniform}};
  plan.resultNames = {"ab/c", "guard"};
  plan.seed = 42;
  plan.threads = threads;
  plan.histogramBins = 17;
  return plan;
}

void ExpectSameBlocks(const studies::SampleBlock& a, const studies::SampleBlock& b) {
  EXPECT_EQ(a.first, b.first);
  EXPECT_EQ(a.count, b.count);
  EXPECT_TRUE(a.values == b.values);
  EXPECT_TRUE(a.failed == b.failed);
  ASSERT_EQ(a.failures.size(), b.failures.size());
  for (std::size_t i = 0; i < a.failures.size(); ++i) {
    EXPECT_EQ(a.failures[i].reason, b.failures[i].reason);
    EXPECT_EQ(a.failures[i].samples, b.failures[i].samples);
    EXPECT_EQ(a.failures[i].firstSample, b.failures[i].firstSample);
  }
}

void ExpectSameReports(const studies::ToleranceReport& a, const studies::ToleranceReport& b) {
  EXPECT_EQ(a.failedSamples, b.failedSamples);
  ASSERT_EQ(a.failureReasons.size(), b.failureReasons.size());
  for (std::size_t i = 0; i < a.failureReasons.size(); ++i) {
    EXPECT_EQ(a.failureReasons[i].reason, b.failureReasons[i].reason);
    EXPECT_EQ(a.failureReasons[i].samples, b.failureReasons[i].samples);
  }
  ASSERT_EQ(a.results.size(), b.results.size());
  for (std::size_t r = 0; r < a.results.size(); ++r) {
    const studies::ResultSummary &x = a.results[r], &y = b.results[r];
    for (const auto member :
         {&studies::ResultSummary::mean, &studies::ResultSummary::standardDeviation,
          &studies::ResultSummary::p0_135, &studies::ResultSummary::p5,
          &studies::ResultSummary::p50, &studies::ResultSummary::p95,
          &studies::ResultSummary::p99_865, &studies::ResultSummary::minimum,
          &studies::ResultSummary::maximum, &studies::ResultSummary::nominal,
          &studies::ResultSummary::firstOrderStandardDeviation}) {
      EXPECT_EQ(x.*member, y.*member);
    }
    EXPECT_EQ(x.samples, y.samples);
    EXPECT_TRUE(x.histogram.edges == y.histogram.edges);
    EXPECT_TRUE(x.histogram.counts == y.histogram.counts);
    EXPECT_EQ(x.lowest.value, y.lowest.value);
    EXPECT_EQ(x.highest.value, y.highest.value);
  }
}

TEST(Tolerance, SameBitsOnOneTwoAndThreeThreads) {
  numeric::InitFloatingPointEnvironment();
  studies::TolerancePlan plan = LumpyPlan(1);
  plan.samples = 5000;
  const studies::SampleBlock one = studies::SampleRange(plan, Lumpy, 0, plan.samples);
  const studies::ToleranceReport reportOne = studies::SummariseTolerance(plan, Lumpy, one);
  ASSERT_GT(reportOne.failedSamples, 0u);
  for (const unsigned threads : {2u, 3u}) {
    plan.threads = threads;
    ExpectSameBlocks(studies::SampleRange(plan, Lumpy, 0, plan.samples), one);
    ExpectSameReports(studies::RunTolerance(plan, Lumpy), reportOne);
  }
}

TEST(Tolerance, SplitRangesCombineToTheSingleRun) {
  numeric::InitFloatingPointEnvironment();
  studies::TolerancePlan plan = LumpyPlan(2);
  const studies::SampleBlock whole = studies::SampleRange(plan, Lumpy, 100, 1000);
  // Partitions computed apart, on different thread counts, handed over in any order.
  studies::TolerancePlan other = plan;
  other.threads = 3;
  const studies::SampleBlock combined = studies::CombineSampleBlocks(
      {studies::SampleRange(other, Lumpy, 800, 300), studies::SampleRange(plan, Lumpy, 100, 333),
       studies::SampleRange(other, Lumpy, 433, 367)});
  ExpectSameBlocks(combined, whole);
  ExpectSameReports(studies::SummariseTolerance(plan, Lumpy, combined),
                    studies::SummariseTolerance(plan, Lumpy, whole));

  // A sample drawn alone is the sample of the range.
  const std::size_t k =
      std::find(whole.failed.begin() + 677, whole.failed.end(), 0) - whole.failed.begin();
  ASSERT_LT(k, whole.count);
  const std::vector<long double> x = studies::DrawInputs(plan, 100 + k);
  std::vector<long double> out(2);
  ASSERT_FALSE(Lumpy(x, out));
  EXPECT_EQ(out[0], whole.values[k * 2]);

  const auto combining = [&](std::uint64_t a, std::uint64_t na, std::uint64_t b, std::uint64_t nb,
                             std::uint64_t seedB) {
    studies::TolerancePlan planB = plan;
    planB.seed = seedB;
    return studies::CombineSampleBlocks(
        {studies::SampleRange(plan, Lumpy, a, na), studies::SampleRange(planB, Lumpy, b, nb)});
  };
  EXPECT_THROW(combining(0, 10, 11, 5, plan.seed), std::invalid_argument);  // gap
  EXPECT_THROW(combining(0, 10, 9, 5, plan.seed), std::invalid_argument);   // overlap
  EXPECT_THROW(combining(0, 10, 10, 5, plan.seed + 1), std::invalid_argument);
  EXPECT_THROW(studies::CombineSampleBlocks({}), std::invalid_argument);
}

// Failed samples are counted by reason, left out of the statistics and never lost; the
// sensitivity of an input whose lower end fails is the one-sided difference.
TEST(Tolerance, FailedSamplesAreCountedByReasonAndLeftOutOfTheStatistics) {
  numeric::InitFloatingPointEnvironment();
  studies::TolerancePlan plan;
  plan.inputs = {{"x", 0, 1, 1, Distribution::kUniform}};
  plan.resultNames = {"x^2 + x"};
  plan.samples = 4000;
  plan.threads = 2;
  const auto function = [](std::span<const long double> x,
                           std::span<long double> out) -> studies::SampleResult {
    if (x[0] < 0) {
      return core::Failure{"x is negative"};
    }
    if (x[0] > 0.5L && x[0] <= 0.7L) {
      out[0] = numeric::CalculationStep([&] { return 1 / (x[0] - x[0]); });  // division by zero
    } else if (x[0] > 0.7L && x[0] <= 0.75L) {
      out[0] = INFINITY;
    } else {
      out[0] = x[0] * x[0] + x[0];
    }
    return std::nullopt;
  };
  // Each reason is kept once with its count, not once per failed sample.
  const studies::SampleBlock block = studies::SampleRange(plan, function, 0, plan.samples);
  ASSERT_EQ(block.failures.size(), 3u);
  std::uint64_t flagged = 0;
  for (const studies::FailureCount& f : block.failures) {
    flagged += f.samples;
  }
  EXPECT_EQ(flagged,
            static_cast<std::uint64_t>(std::count(block.failed.begin(), block.failed.end(), 1)));
  EXPECT_GT(flagged, 1000u);
  const studies::ToleranceReport report = studies::RunTolerance(plan, function);
  ASSERT_EQ(report.failureReasons.size(), 3u);
  EXPECT_EQ(report.failureReasons[0].reason, "x is negative");
  EXPECT_EQ(report.failureReasons[1].reason, "Floating point division by zero");
  EXPECT_EQ(report.failureReasons[2].reason, "x^2 + x is not a finite number");
  std::uint64_t counted = 0;
  for (const studies::FailureCount& f : report.failureReasons) {
    counted += f.samples;
  }
  const studies::ResultSummary& r = report.results[0];
  EXPECT_EQ(counted, report.failedSamples);
  EXPECT_EQ(r.failedSamples, report.failedSamples);
  EXPECT_EQ(r.samples + r.failedSamples, plan.samples);
  EXPECT_NEAR(static_cast<long double>(r.samples) / plan.samples, 0.375L, 0.03L);
  EXPECT_GE(r.minimum, 0);
  EXPECT_LE(r.maximum, 2);
  EXPECT_EQ(std::accumulate(r.histogram.counts.begin(), r.histogram.counts.end(), 0ull), r.samples);

  ASSERT_EQ(r.sensitivities.size(), 1u);
  EXPECT_TRUE(r.sensitivities[0].oneSided);
  EXPECT_EQ(r.sensitivities[0].change, 2 * ((1 + 1) - 0));  // the change from 0 to 1, doubled
  EXPECT_FALSE(r.lowest.evaluated);                         // x = -1
  EXPECT_EQ(r.lowest.failure, "x is negative");
  EXPECT_TRUE(r.highest.evaluated);
  EXPECT_EQ(r.highest.value, 2);
}

// f = 2a - 3b + c with c fixed: the sensitivities are the exact changes, ranked by size, and the
// corners are the extremes of f over the box.
TEST(Tolerance, SensitivitiesAndCornersOfALinearFunction) {
  numeric::InitFloatingPointEnvironment();
  studies::TolerancePlan plan;
  plan.inputs = {{"a", 1, 0.25L, 0.5L, Distribution::kUniform},
                 {"b", 2, 0.5L, 0.5L, Distribution::kNormal},
                 {"c", 7, 0, 0, Distribution::kUniform}};
  plan.resultNames = {"f"};
  plan.samples = 100;
  const auto f = [](std::span<const long double> x,
                    std::span<long double> out) -> studies::SampleResult {
    out[0] = 2 * x[0] - 3 * x[1] + x[2];
    return std::nullopt;
  };
  const studies::ResultSummary r = studies::RunTolerance(plan, f).results[0];
  EXPECT_EQ(r.nominal, 2 - 6 + 7);
  ASSERT_EQ(r.sensitivities.size(), 2u);  // c has no tolerance
  EXPECT_EQ(r.sensitivities[0].input, 1u);
  EXPECT_EQ(r.sensitivities[0].change, -3);
  EXPECT_EQ(r.sensitivities[1].input, 0u);
  EXPECT_EQ(r.sensitivities[1].change, 1.5L);
  EXPECT_FALSE(r.sensitivities[0].oneSided);
  // Variances: (3/6)^2 for b, normal; (1.5/sqrt(12))^2 for a, uniform.
  const long double vb = 0.25L, va = 2.25L / 12;
  EXPECT_NEAR(r.sensitivities[0].varianceShare, vb / (va + vb), 1e-15L);
  EXPECT_NEAR(r.firstOrderStandardDeviation, std::sqrt(va + vb), 1e-15L);
  EXPECT_TRUE((r.lowest.inputs == std::vector<long double>{0.75L, 2.5L, 7}));
  EXPECT_EQ(r.lowest.value, 1.5L - 7.5L + 7);
  EXPECT_TRUE((r.highest.inputs == std::vector<long double>{1.5L, 1.5L, 7}));
  EXPECT_EQ(r.highest.value, 3 - 4.5L + 7);
}

// With one input varying, a monotonic result's percentiles are the result at the input's
// percentiles: both lie between the result at the two order statistics around the position.
TEST(Tolerance, PercentilesMapThroughAMonotonicFunction) {
  numeric::InitFloatingPointEnvironment();
  studies::TolerancePlan plan;
  plan.inputs = {{"x", 1, 0.5L, 1, Distribution::kNormal}};
  plan.resultNames = {"x", "x^3 + x"};
  plan.samples = 20001;
  const auto g = [](long double x) { return x * x * x + x; };
  const studies::ToleranceReport report = studies::RunTolerance(
      plan,
      [&](std::span<const long double> x, std::span<long double> out) -> studies::SampleResult {
        out[0] = x[0];
        out[1] = g(x[0]);
        return std::nullopt;
      });
  const studies::ResultSummary &x = report.results[0], &y = report.results[1];
  // The position (n - 1) p / 100 = 200 p falls on an order statistic for these p: the same
  // sample on both sides, so the map is exact.
  EXPECT_EQ(y.p5, g(x.p5));
  EXPECT_EQ(y.p50, g(x.p50));
  EXPECT_EQ(y.p95, g(x.p95));
  EXPECT_EQ(y.minimum, g(x.minimum));
  EXPECT_EQ(y.maximum, g(x.maximum));
  // Between order statistics (0.135 % lies at 27 of 20000): within one step of them.
  const long double gap = g(x.p0_135 + 1e-3L) - g(x.p0_135 - 1e-3L);
  EXPECT_NEAR(y.p0_135, g(x.p0_135), gap);
  // A normal input with its limits at 3 sigma: its 0.135 and 99.865 percentiles are the limits.
  const long double sigma = 1.5L / 6;
  EXPECT_NEAR(x.p0_135, 0.5L, 0.1L * sigma);
  EXPECT_NEAR(x.p99_865, 2, 0.1L * sigma);
  EXPECT_NEAR(x.mean, 1.25L, 5 * sigma / std::sqrt(20001.0L));
}

// The model's force is proportional to Br2: with only Br2 varying, the force's band is the
// nominal force scaled by Br2's band (the force is negative, an attraction: p5 maps to p95).
TEST(Tolerance, ForceBandScalesWithTheRemanenceBand) {
  numeric::InitFloatingPointEnvironment();
  const model::MagnetSystem nominal = test_systems::TouchingRings(0.002L);
  studies::TolerancePlan plan;
  plan.inputs = {{"Br2", 0.9L, 0.05L, 0.03L, Distribution::kUniform}};
  plan.resultNames = {"Br2", "F12"};
  plan.samples = 2001;
  const studies::ToleranceReport report = studies::RunTolerance(
      plan,
      [&](std::span<const long double> x, std::span<long double> out) -> studies::SampleResult {
        model::MagnetSystem m = nominal;
        m.Br2 = x[0];
        out[0] = x[0];
        out[1] = numeric::CalculationStep([&] { return model::F12(m); });
        return std::nullopt;
      });
  const studies::ResultSummary &br = report.results[0], &force = report.results[1];
  const long double perTesla = force.nominal / 0.9L;
  ASSERT_LT(perTesla, 0);
  const long double tolerance = 1e-15L * std::fabs(force.nominal);
  EXPECT_NEAR(force.p5, perTesla * br.p95, tolerance);
  EXPECT_NEAR(force.p50, perTesla * br.p50, tolerance);
  EXPECT_NEAR(force.p95, perTesla * br.p5, tolerance);
  EXPECT_NEAR(force.p0_135, perTesla * br.p99_865, tolerance);
  EXPECT_NEAR(force.mean, perTesla * br.mean, tolerance);
  EXPECT_NEAR(force.lowest.value, perTesla * 0.93L, tolerance);
  EXPECT_NEAR(force.highest.value, perTesla * 0.85L, tolerance);
}

// Small tolerances on a smooth function: the Monte Carlo standard deviation agrees with the
// first-order estimate to a few percent at 100,000 samples.
TEST(Tolerance, StandardDeviationAgreesWithTheFirstOrderEstimate) {
  numeric::InitFloatingPointEnvironment();
  studies::TolerancePlan plan;
  plan.inputs = {{"a", 2, 0.02L, 0.02L, Distribution::kUniform},
                 {"b", 3, 0.06L, 0.03L, Distribution::kNormal},
                 {"c", 1.5L, 0.01L, 0.01L, Distribution::kUniform}};
  plan.resultNames = {"a b / c^2"};
  plan.samples = 100000;
  plan.seed = 5;
  const studies::ResultSummary r =
      studies::RunTolerance(
          plan,
          [](std::span<const long double> x, std::span<long double> out) -> studies::SampleResult {
            out[0] = x[0] * x[1] / (x[2] * x[2]);
            return std::nullopt;
          })
          .results[0];
  EXPECT_NEAR(r.standardDeviation / r.firstOrderStandardDeviation, 1, 0.03L);
  // Relative changes over the tolerances: b 3 %, c 2 * 1.33 %, a 2 %.
  ASSERT_EQ(r.sensitivities.size(), 3u);
  EXPECT_EQ(r.sensitivities[0].input, 1u);
  EXPECT_EQ(r.sensitivities[1].input, 2u);
  EXPECT_LT(r.sensitivities[1].change, 0);
  EXPECT_EQ(r.sensitivities[2].input, 0u);
}

TEST(Tolerance, RejectsPlansItCannotSample) {
  const auto f = [](std::span<const long double>, std::span<long double>) -> studies::SampleResult {
    return std::nullopt;
  };
  const auto message = [&](studies::TolerancePlan plan) -> std::string {
    try {
      studies::RunTolerance(plan, f);
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "accepted";
  };
  studies::TolerancePlan good;
  good.inputs = {{"h1", 0.02L, 0.0001L, 0.0001L, Distribution::kUniform}};
  good.resultNames = {"F12"};
  good.samples = 10;
  EXPECT_EQ(message(good), "accepted");
  studies::TolerancePlan bad = good;
  bad.inputs[0].lower = -0.0001L;
  EXPECT_NE(message(bad).find("h1"), std::string::npos);
  bad = good;
  bad.inputs[0].nominal = NAN;
  EXPECT_NE(message(bad).find("h1"), std::string::npos);
  bad = good;
  bad.inputs[0].nominal = 1e4932L;  // its upper limit overflows
  bad.inputs[0].upper = 1e4932L;
  EXPECT_NE(message(bad).find("h1"), std::string::npos);
  bad = good;
  bad.resultNames.clear();
  EXPECT_NE(message(bad), "accepted");
  bad = good;
  bad.samples = 0;
  EXPECT_NE(message(bad), "accepted");
  bad = good;
  bad.histogramBins = 0;
  EXPECT_NE(message(bad), "accepted");
}

}  // namespace

// The holder's question on the model: rings touching face to face with +-0.1 mm on the gap, the
// height and a remanence grade below its nominal. Half the samples overlap; their input check's
// messages, each with its own heights, are counted to the last sample.
TEST(Tolerance, TouchingRingsWithToleratedGapReportTheOverlappingSamples) {
  numeric::InitFloatingPointEnvironment();
  using core::calculation::DistanceMode;
  studies::TolerancePlan plan;
  plan.inputs = {{"s", 0, 1e-4L, 1e-4L, Distribution::kUniform},
                 {"h2", 0.02L, 1e-4L, 1e-4L, Distribution::kUniform},
                 {"Br1", 0.9L, 0.05L, 0.02L, Distribution::kNormal}};
  plan.resultNames = {"F12"};
  plan.samples = 400;
  plan.threads = 2;
  const studies::ToleranceReport report = studies::RunTolerance(
      plan,
      [](std::span<const long double> x, std::span<long double> out) -> studies::SampleResult {
        model::MagnetSystem m = test_systems::TouchingRings();
        m.h2 = x[1];
        m.Br1 = x[2];
        core::calculation::StoreDistance(m, DistanceMode::kGap, x[0]);
        if (const auto check = core::calculation::FirstFailedCheck(m, DistanceMode::kGap, ".")) {
          return core::Failure{*check};
        }
        out[0] = numeric::CalculationStep([&] { return model::F12(m); });
        return std::nullopt;
      });
  EXPECT_NEAR(static_cast<long double>(report.failedSamples) / plan.samples, 0.5L, 0.1L);
  EXPECT_EQ(report.failureReasons.size(), studies::kMaxFailureReasons);
  std::uint64_t counted = report.otherFailedSamples;
  for (const studies::FailureCount& f : report.failureReasons) {
    EXPECT_EQ(f.reason.rfind("Введите s >= 0 или s <= -0.0", 0), 0u) << f.reason;
    counted += f.samples;
  }
  EXPECT_EQ(counted, report.failedSamples);

  const studies::ResultSummary& force = report.results[0];
  EXPECT_TRUE(report.nominalEvaluated);
  EXPECT_LT(force.maximum, 0);  // attraction in every sample
  const studies::Sensitivity& gap =
      *std::find_if(force.sensitivities.begin(), force.sensitivities.end(),
                    [](const studies::Sensitivity& s) { return s.input == 0; });
  EXPECT_TRUE(gap.oneSided);
  EXPECT_GT(gap.change, 0);  // a wider gap: a weaker pull
  // The strongest pull needs the gap's lower end, where the magnets overlap.
  EXPECT_FALSE(force.lowest.evaluated);
  EXPECT_NE(force.lowest.failure.find("s"), std::string::npos);
  EXPECT_TRUE(force.highest.evaluated);
  EXPECT_GT(force.highest.value, force.maximum);
}
