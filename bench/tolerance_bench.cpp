// Time of a tolerance analysis of 100,000 samples: with a function that costs almost nothing (the
// engine's own cost per sample: drawing, storing, sorting, statistics) and with the model's
// fixed-rule force of the window's default magnets, seven inputs varied. The argument is the
// number of threads; the CPU time is the whole process's, over every thread. Then one sample of
// a real study on the exact force, against the closed form it is built on.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "core/calculation.h"
#include "core/inputs.h"
#include "exact/face_pair_force.h"
#include "model/model.h"
#include "numeric/fp_environment.h"
#include "studies/magnet_tolerance.h"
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
  const studies::SampleFunction f = [](std::span<const long double> x,
                                       std::span<long double> out) -> studies::SampleResult {
    out[0] = x[0] * x[1];
    return std::nullopt;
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
  const studies::SampleFunction f = [&](std::span<const long double> x,
                                        std::span<long double> out) -> studies::SampleResult {
    model::MagnetSystem m = nominal;
    m.D12 = x[0];
    m.h1 = x[1];
    m.Br1 = x[2];
    m.D22 = x[3];
    m.h2 = x[4];
    m.Br2 = x[5];
    m.s = x[6];
    out[0] = numeric::CalculationStep([&] { return model::F12(m); });
    return std::nullopt;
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

// One sample of the README's holder (two N42 rings 30 x 10 x 10 mm with 10 mm holes, every
// length +-0.1 mm, the remanences over the grade, 80 C), at the nominal inputs, against the bare
// closed-form force of the same magnets, in alternating blocks of one loop so that a busy
// machine slows both alike. The argument is the gap in micrometres.
void BM_HolderSampleAgainstClosedForm(benchmark::State& state) {
  numeric::InitFloatingPointEnvironment();
  core::InputTexts texts;
  const auto set = [&](core::Input input, std::string text) {
    texts[static_cast<std::size_t>(input)] = std::move(text);
  };
  set(core::Input::kD12, "30mm");
  set(core::Input::kH1, "10mm");
  set(core::Input::kBr1, "N42");
  set(core::Input::kD22, "30mm");
  set(core::Input::kH2, "10mm");
  set(core::Input::kBr2, "N42");
  set(core::Input::kS, std::to_string(state.range(0)) + "um");
  const core::Configuration c = core::ReadConfiguration(texts, "--");
  studies::MagnetTolerances t;
  t.temperature = {{80, 80}};
  const studies::MagnetToleranceStudy study = studies::PlanMagnetTolerance(c, t, "--");
  std::vector<long double> inputs;
  for (const studies::ToleranceInput& input : study.plan.inputs) {
    inputs.push_back(input.nominal);
  }
  model::MagnetSystem m = c.m;
  core::calculation::StoreDistance(m, c.mode, c.entered);
  std::array<long double, 1> results{};
  constexpr int kBlock = 64;
  std::chrono::duration<double, std::micro> sample{0}, closedForm{0};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      benchmark::DoNotOptimize(study.function(inputs, results));
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      benchmark::DoNotOptimize(exact::FaceTermSumF12(m));
    }
    closedForm += std::chrono::steady_clock::now() - t1;
    sample += t1 - t0;
  }
  const double calls = static_cast<double>(state.iterations()) * kBlock;
  state.counters["sample_us"] = sample.count() / calls;
  state.counters["closed_form_us"] = closedForm.count() / calls;
  state.counters["ratio"] = sample.count() / closedForm.count();
}
BENCHMARK(BM_HolderSampleAgainstClosedForm)->Arg(1000)->Arg(300000);
