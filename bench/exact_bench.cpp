// Time of one exact force: the tanh-sinh quadrature of the exact radial induction over magnet 2.
#include <benchmark/benchmark.h>

#include "exact/exact.h"

namespace {

// The model's default case: two equal rings touching, both north pole up. Their rims of equal
// radius meet, so the integrand has its logarithmic singularity at an end of the range.
void BM_ExactF12DefaultCase(benchmark::State& state) {
  const model::MagnetSystem m{.D11 = 0.01L,
                              .D12 = 0.03L,
                              .h1 = 0.02L,
                              .Br1 = 0.9L,
                              .Orient1 = 1,
                              .D21 = 0.01L,
                              .D22 = 0.03L,
                              .h2 = 0.02L,
                              .Br2 = 0.9L,
                              .s = 0,
                              .dZ = 0.02L};
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::ExactF12(m));
  }
}
BENCHMARK(BM_ExactF12DefaultCase)->Unit(benchmark::kMicrosecond);

}  // namespace
