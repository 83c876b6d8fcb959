// Time of the force alone and of one whole calculation as the window's Calculate does it.
#include <benchmark/benchmark.h>

#include "model/model.h"
#include "tests/support/magnet_systems.h"

namespace {

void BM_F12(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRingsOffAxis();
  for (auto _ : state) {
    benchmark::DoNotOptimize(model::F12(m));
  }
}
BENCHMARK(BM_F12)->Unit(benchmark::kMicrosecond);

// The four field operations at the field point and the force: about 13,000 node terms.
void BM_WholeCalculation(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRingsOffAxis();
  for (auto _ : state) {
    benchmark::DoNotOptimize(model::B12x(m, m.x0, m.z0));
    benchmark::DoNotOptimize(model::B12z(m, m.x0, m.z0));
    benchmark::DoNotOptimize(model::B12(m, m.x0, m.z0));
    benchmark::DoNotOptimize(model::Fi12(m, m.x0, m.z0));
    benchmark::DoNotOptimize(model::F12(m));
  }
}
BENCHMARK(BM_WholeCalculation)->Unit(benchmark::kMicrosecond);

}  // namespace
