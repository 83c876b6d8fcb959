// Time of a tolerance analysis of 100,000 samples: with a function that costs almost nothing (the
// engine's own cost per sample: drawing, storing, sorting, statistics) and with the model's
// fixed-rule force of the window's default magnets, seven inputs varied. The argument is the
// number of threads; the CPU time is the whole process's, over every thread.
#include <benchmark/benchmark.h>

#include "model/model.h"
#include "numeric/fp_environment.h"
#include "studies/tolerance.h"
#include "tests/support/magnet_systems.h"

namespace {

constexpr std::uint64_t kSamples = 100000;

void BM_ToleranceCheapFunction(benchmark::State& state) {
  numeric::InitFloatingPointEnvironment();
  studies::TolerancePlan plan;
  plan.inputs = {{"a", 1, 0.01L, 0.01L, studies::Distribution::kUniform},
                 {"b", 2, 0.02L, 0.01L, studies::Distribution::kNormal}};
  plan.resultNames = {"a b"};
  plan.samples = kSamples;
  plan.threads = static_cast<unsigned>(state.range(0));
  const studies::SampleFunction f = [](std::span<const long double> x, std::span<long double> out,
                                       std::string&) {
    out[0] = x[0] * x[1];
    return true;
  };
  for (auto _ : state) {
    benchmark::DoNotOptimize(studies::RunTolerance(plan, f).results[0].mean);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSamples));
}
BENCHMARK(BM_ToleranceCheapFunction)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The default rings 2 mm apart, diameters and heights +-0.1 mm, remanences uniform over a grade.
void BM_ToleranceModelForce(benchmark::State& state) {
  numeric::InitFloatingPointEnvironment();
  const model::MagnetSystem nominal = test_systems::TouchingRings(0.002L);
  studies::TolerancePlan plan;
  const auto uniform = [](const char* name, long double value, long double deviation) {
    return studies::ToleranceInput{name, value, deviation, deviation,
                                   studies::Distribution::kUniform};
  };
  plan.inputs = {uniform("D12", nominal.D12, 1e-4L), uniform("h1", nominal.h1, 1e-4L),
                 uniform("Br1", nominal.Br1, 0.02L), uniform("D22", nominal.D22, 1e-4L),
                 uniform("h2", nominal.h2, 1e-4L),   uniform("Br2", nominal.Br2, 0.02L),
                 uniform("s", nominal.s, 1e-4L)};
  plan.resultNames = {"F12"};
  plan.samples = kSamples;
  plan.threads = static_cast<unsigned>(state.range(0));
  const studies::SampleFunction f = [&](std::span<const long double> x, std::span<long double> out,
                                        std::string&) {
    model::MagnetSystem m = nominal;
    m.D12 = x[0];
    m.h1 = x[1];
    m.Br1 = x[2];
    m.D22 = x[3];
    m.h2 = x[4];
    m.Br2 = x[5];
    m.s = x[6];
    out[0] = numeric::CalculationStep([&] { return model::F12(m); });
    return true;
  };
  for (auto _ : state) {
    benchmark::DoNotOptimize(studies::RunTolerance(plan, f).results[0].mean);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSamples));
}
BENCHMARK(BM_ToleranceModelForce)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
