// One field point (B12x, B12z, the magnitude and the angle of one system at one point) through
// the core, as the command line and the Python package compute it, beside the bare model's two
// evaluations (model::B12x and model::B12z) at that point: the core's values, with their fault
// watch and without texts, must stay within 1.15 times the bare model.
#include <benchmark/benchmark.h>

#include "core/result_values.h"
#include "model/model.h"
#include "numeric/fp_environment.h"
#include "tests/support/magnet_systems.h"

namespace {

void BM_BareModelTwoFields(benchmark::State& state) {
  numeric::InitFloatingPointEnvironment();
  model::MagnetSystem m = test_systems::TouchingRingsOffAxis();
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);  // nothing computed before the loop
    long double bx = model::B12x(m, m.x0, m.z0);
    long double bz = model::B12z(m, m.x0, m.z0);
    benchmark::DoNotOptimize(bx);
    benchmark::DoNotOptimize(bz);
  }
}
BENCHMARK(BM_BareModelTwoFields)->Unit(benchmark::kMicrosecond);

void BM_FieldPointThroughCore(benchmark::State& state) {
  numeric::InitFloatingPointEnvironment();
  model::MagnetSystem m = test_systems::TouchingRingsOffAxis();
  for (auto _ : state) {
    benchmark::DoNotOptimize(m);
    core::ResultValues values = core::ComputeResultValues(m, false);
    benchmark::DoNotOptimize(values);
  }
}
BENCHMARK(BM_FieldPointThroughCore)->Unit(benchmark::kMicrosecond);

}  // namespace
