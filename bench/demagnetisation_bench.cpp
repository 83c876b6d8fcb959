// Time of one demagnetisation check of the window's default pair (both magnets), and of the one
// field evaluation it is made of.
#include <benchmark/benchmark.h>

#include "exact/demagnetisation.h"
#include "tests/support/magnet_systems.h"

namespace {

// Hcj above the worst opposing field (378 kA/m): the search for the worst alone.
void BM_DemagnetisationDefaultPairUnharmed(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::CheckPairDemagnetisation(m, 955e3L, 955e3L));
  }
}
BENCHMARK(BM_DemagnetisationDefaultPairUnharmed)->Unit(benchmark::kMillisecond);

// Hcj of 300 kA/m, past which 6 % of each magnet lies: the share's refined grid as well.
void BM_DemagnetisationDefaultPairPartlyPast(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::CheckPairDemagnetisation(m, 300e3L, 300e3L));
  }
}
BENCHMARK(BM_DemagnetisationDefaultPairPartlyPast)->Unit(benchmark::kMillisecond);

void BM_OpposingFieldInsideDefaultPair(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::OpposingField(m, exact::WhichMagnet::kMagnet2, 0.011L, 0.007L));
  }
}
BENCHMARK(BM_OpposingFieldInsideDefaultPair)->Unit(benchmark::kMicrosecond);

}  // namespace
