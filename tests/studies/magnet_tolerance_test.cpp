// The magnet pair's tolerance study: the remanence band it must reproduce exactly, the first-order
// estimate it must agree with for small tolerances, the same bits on any number of threads, and
// the intervals it takes for gaps, holes, grades and temperatures.
#include "studies/magnet_tolerance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "exact/exact.h"
#include "numeric/fp_environment.h"

namespace {

using core::Input;

core::InputTexts Texts(std::initializer_list<std::pair<Input, const char*>> given) {
  core::InputTexts texts{};
  for (const auto& [input, text] : given) {
    texts[static_cast<std::size_t>(input)] = std::string(text);
  }
  return texts;
}

std::size_t Place(const studies::TolerancePlan& plan, const std::string& name) {
  for (std::size_t j = 0; j < plan.inputs.size(); ++j) {
    if (plan.inputs[j].name == name) {
      return j;
    }
  }
  ADD_FAILURE() << name << " is not varied";
  return 0;
}

// numpy's "linear" percentile of sorted values.
long double Percentile(const std::vector<long double>& sorted, long double p) {
  const long double at = static_cast<long double>(sorted.size() - 1) * p / 100;
  const std::size_t below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<long double>(below));
}

studies::MagnetTolerances OnlyBr1(long double plusMinus, studies::Distribution distribution) {
  studies::MagnetTolerances t;
  t.length = 0;
  t.plusMinus[static_cast<std::size_t>(Input::kBr1)] = plusMinus;
  t.distribution = distribution;
  return t;
}

// The ideal force is proportional to Br1: with only Br1 varying, each percentile of F is the
// nominal force times the same percentile of Br1 / Br1nominal (the lower one for an attracting,
// negative force), and every sample's force is the nominal force scaled so.
TEST(MagnetTolerance, RemanenceBandIsTheNominalForceScaled) {
  numeric::InitFloatingPointEnvironment();
  const core::Configuration c = core::ReadConfiguration(Texts({{Input::kS, "2mm"}}), "--");
  for (const studies::Distribution distribution :
       {studies::Distribution::kUniform, studies::Distribution::kNormal}) {
    studies::MagnetToleranceStudy study =
        studies::PlanMagnetTolerance(c, OnlyBr1(0.05L, distribution), "--");
    study.plan.seed = 11;
    study.plan.samples = 3001;
    const studies::ToleranceReport report = studies::RunTolerance(study.plan, study.function);
    const studies::ResultSummary& F = report.results[0];
    ASSERT_EQ(F.samples, 3001u);
    const long double nominal = exact::ExactF12([&] {
      model::MagnetSystem m = c.m;
      core::calculation::StoreDistance(m, c.mode, c.entered);
      return m;
    }());
    EXPECT_EQ(F.nominal, nominal);
    ASSERT_LT(nominal, 0);  // attracting: the force's low percentiles come from the high Br1

    const std::size_t br1 = Place(study.plan, "Br1");
    std::vector<long double> factors;
    for (std::uint64_t i = 0; i < study.plan.samples; ++i) {
      factors.push_back(studies::DrawInputs(study.plan, i)[br1] / c.m.Br1);
    }
    const studies::SampleBlock block = studies::SampleRange(study.plan, study.function, 0, 50);
    for (std::uint64_t i = 0; i < 50; ++i) {
      EXPECT_NEAR(block.values[i], nominal * factors[i], 1e-14L * std::fabs(nominal)) << i;
    }
    std::sort(factors.begin(), factors.end());
    const struct {
      long double forceP, factorP, force;
    } cases[] = {{0.135L, 99.865L, F.p0_135},
                 {5, 95, F.p5},
                 {50, 50, F.p50},
                 {95, 5, F.p95},
                 {99.865L, 0.135L, F.p99_865}};
    for (const auto& k : cases) {
      EXPECT_NEAR(k.force, nominal * Percentile(factors, k.factorP), 1e-14L * std::fabs(nominal))
          << "p" << k.forceP;
    }
    EXPECT_NEAR(F.minimum, nominal * factors.back(), 1e-14L * std::fabs(nominal));
  }
}

// For small tolerances the result is linear in the inputs, so the Monte Carlo standard deviation
// matches the one the sensitivities predict (within the sampling error of 8000 samples, under 1 %).
TEST(MagnetTolerance, SmallTolerancesGiveTheFirstOrderStandardDeviation) {
  numeric::InitFloatingPointEnvironment();
  const core::Configuration c = core::ReadConfiguration(
      Texts({{Input::kS, "3mm"}, {Input::kX, "5mm"}, {Input::kZ, "1mm"}}), "--");
  for (const auto physics : {studies::Physics::kExact, studies::Physics::kFixedRules}) {
    for (const auto distribution :
         {studies::Distribution::kUniform, studies::Distribution::kNormal}) {
      studies::MagnetTolerances t;
      t.length = 0.000002L;
      t.plusMinus[static_cast<std::size_t>(Input::kBr2)] = 0.001L;
      t.distribution = distribution;
      t.physics = physics;
      t.field = true;
      studies::MagnetToleranceStudy study = studies::PlanMagnetTolerance(c, t, "--");
      study.plan.samples = 8000;
      study.plan.seed = 5;
      const studies::ToleranceReport report = studies::RunTolerance(study.plan, study.function);
      ASSERT_EQ(report.results.size(), 4u);
      for (const studies::ResultSummary& r : report.results) {
        if (r.name == "B12x" || r.name == "B12") {
          continue;  // B12x's own spread is tiny here; B12 follows B12z
        }
        EXPECT_NEAR(r.standardDeviation / r.firstOrderStandardDeviation, 1, 0.03L) << r.name;
        EXPECT_GT(r.standardDeviation, 0) << r.name;
      }
    }
  }
}

// The same seed gives the same bits on 1, 2 and 3 threads: every sample and every statistic.
TEST(MagnetTolerance, SameSeedSameBitsOnAnyNumberOfThreads) {
  numeric::InitFloatingPointEnvironment();
  const core::Configuration c = core::ReadConfiguration(
      Texts({{Input::kBr1, "N42"}, {Input::kBr2, "N35"}, {Input::kX, "2mm"}}), "--");
  studies::MagnetTolerances t;
  t.field = true;
  t.temperature = {{20, 80}};
  std::vector<studies::SampleBlock> blocks;
  std::vector<studies::ToleranceReport> reports;
  for (const unsigned threads : {1u, 2u, 3u}) {
    studies::MagnetToleranceStudy study = studies::PlanMagnetTolerance(c, t, "--");
    study.plan.seed = 2026;
    study.plan.samples = 777;
    study.plan.threads = threads;
    blocks.push_back(studies::SampleRange(study.plan, study.function, 0, study.plan.samples));
    reports.push_back(studies::SummariseTolerance(study.plan, study.function, blocks.back()));
  }
  for (std::size_t k = 1; k < blocks.size(); ++k) {
    EXPECT_EQ(blocks[k].values, blocks[0].values);
    EXPECT_EQ(blocks[k].failed, blocks[0].failed);
    for (std::size_t r = 0; r < reports[0].results.size(); ++r) {
      const studies::ResultSummary &a = reports[0].results[r], &b = reports[k].results[r];
      for (const auto member :
           {&studies::ResultSummary::mean, &studies::ResultSummary::standardDeviation,
            &studies::ResultSummary::p0_135, &studies::ResultSummary::p50,
            &studies::ResultSummary::p99_865}) {
        EXPECT_EQ(std::memcmp(&(a.*member), &(b.*member), 10), 0) << a.name;
      }
    }
  }
}

// The intervals taken: +-0.1 mm by default, a gap of 0 only opening, a solid magnet's hole fixed,
// a grade's remanence over its range, a temperature range on both magnets, which needs a grade.
TEST(MagnetTolerance, IntervalsOfGapsHolesGradesAndTemperatures) {
  numeric::InitFloatingPointEnvironment();
  const core::Configuration c = core::ReadConfiguration(
      Texts({{Input::kD11, "0"}, {Input::kBr1, "N42"}, {Input::kBr2, "1.2"}}), "--");
  studies::MagnetTolerances t;
  t.temperature = {{20, 80}};
  EXPECT_THROW(studies::PlanMagnetTolerance(c, t, "--"), core::InputError);  // Br2 has no grade
  t.temperature.reset();
  const studies::TolerancePlan plan = studies::PlanMagnetTolerance(c, t, "--").plan;
  const auto interval = [&](const char* name) {
    const studies::ToleranceInput& in = plan.inputs[Place(plan, name)];
    return std::pair(in.lower, in.upper);
  };
  EXPECT_EQ(interval("D12"), std::pair(0.0001L, 0.0001L));
  EXPECT_EQ(interval("D11"), std::pair(0.0L, 0.0L));
  EXPECT_EQ(interval("D21"), std::pair(0.0001L, 0.0001L));
  EXPECT_EQ(interval("s"), std::pair(0.0L, 0.0001L));
  EXPECT_EQ(interval("Br2"), std::pair(0.0L, 0.0L));
  const core::Material n42 = *c.material1;
  EXPECT_EQ(interval("Br1"), std::pair(n42.Br - n42.BrMin, n42.BrMax - n42.Br));
  EXPECT_GT(n42.BrMax, n42.BrMin);

  // With both magnets of a grade, the temperature is the last input and both magnets follow it.
  const core::Configuration graded = core::ReadConfiguration(
      Texts({{Input::kBr1, "N42"}, {Input::kBr2, "N42"}, {Input::kDZ, "25mm"}}), "--");
  t.temperature = {{80, 80}};
  t.length = 0;
  studies::MagnetToleranceStudy hot = studies::PlanMagnetTolerance(graded, t, "--");
  ASSERT_EQ(hot.plan.inputs.back().name, "T");
  EXPECT_EQ(hot.plan.inputs[Place(hot.plan, "dZ")].lower, 0);
  const std::vector<long double> lowest = {0.01L, 0.03L, 0.02L,     n42.BrMin, 0.01L,
                                           0.03L, 0.02L, n42.BrMin, 0.025L,    80};
  std::vector<long double> out(1);
  const studies::SampleResult failed = hot.function(lowest, out);
  ASSERT_FALSE(failed) << failed->reason;
  model::MagnetSystem m = graded.m;
  core::Material weakest = n42;
  weakest.Br = n42.BrMin;
  m.Br1 = m.Br2 = core::RemanenceAt(weakest, 80);
  core::calculation::StoreDistance(m, graded.mode, 0.025L);
  EXPECT_EQ(out[0], exact::ExactF12(m));
  EXPECT_LT(m.Br1, n42.BrMin);  // Nd-Fe-B loses remanence when warm
}

}  // namespace
