// Time of one exact force: the tanh-sinh quadrature of the exact radial induction over magnet 2.
#include <benchmark/benchmark.h>

#include "exact/exact.h"
#include "tests/support/magnet_systems.h"

namespace {

// The model's default case: two equal rings touching, both north pole up. Their rims of equal
// radius meet, so the integrand has its logarithmic singularity at an end of the range.
void BM_ExactF12DefaultCase(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::ExactF12(m));
  }
}
BENCHMARK(BM_ExactF12DefaultCase)->Unit(benchmark::kMicrosecond);

}  // namespace
