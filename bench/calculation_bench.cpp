// Time of one Calculate without its window (the field results and the force, with their texts),
// beside the same results computed as the four field operations of the model give them: B12x,
// B12, B12z and Fi12 each evaluate the fields again, six evaluations where Calculate makes two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "core/calculation.h"
#include "model/model.h"
#include "numeric/fp_environment.h"
#include "numeric/number_text.h"
#include "tests/support/magnet_systems.h"

namespace {

void BM_Calculate(benchmark::State& state) {
  numeric::InitFloatingPointEnvironment();
  const model::MagnetSystem m = test_systems::TouchingRingsOffAxis();
  std::string shown;
  for (auto _ : state) {
    shown.clear();
    core::calculation::ComputeResults(
        m, [&](core::calculation::Result, long double, const std::string& text) { shown += text; },
        ".");
    benchmark::DoNotOptimize(shown.data());
  }
}
BENCHMARK(BM_Calculate)->Unit(benchmark::kMicrosecond);

// The same steps, zero rules and texts, with every result asked of the model's operations.
void BM_CalculateWithSixFieldEvaluations(benchmark::State& state) {
  numeric::InitFloatingPointEnvironment();
  const model::MagnetSystem m = test_systems::TouchingRingsOffAxis();
  const long double x = m.x0, z = m.z0;
  std::string shown;
  const auto component = [&](long double value, long double magnitude) {
    const bool negligible =
        numeric::CalculationStep([&] { return std::fabs(value / magnitude) <= 1e-5L; });
    shown += negligible ? "0" : numeric::ResultNumberFormat(value, ".");
  };
  for (auto _ : state) {
    shown.clear();
    const long double bx = numeric::CalculationStep([&] { return model::B12x(m, x, z); });
    const long double b = numeric::CalculationStep([&] { return model::B12(m, x, z); });
    component(bx, b);
    const long double bz = numeric::CalculationStep([&] { return model::B12z(m, x, z); });
    component(bz, b);
    shown += numeric::ResultNumberFormat(b, ".");
    const long double fi = numeric::CalculationStep([&] { return model::Fi12(m, x, z); });
    shown += std::fabs(fi) <= 0.001L ? "0" : numeric::ResultNumberFormat(fi, ".");
    shown +=
        numeric::ResultNumberFormat(numeric::CalculationStep([&] { return model::F12(m); }), ".");
    benchmark::DoNotOptimize(shown.data());
  }
}
BENCHMARK(BM_CalculateWithSixFieldEvaluations)->Unit(benchmark::kMicrosecond);

}  // namespace
