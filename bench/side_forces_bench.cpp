// The cost of the plate's pull (one exact force of the magnet and its image) beside the exact
// force of a pair, and of the offset forces (magnet 1's exact field over magnet 2's two faces) at
// the gaps state.range(0) micrometres and offsets state.range(1) micrometres: BM_PlatePull,
// BM_ExactF12, BM_OffsetForces.
#include <benchmark/benchmark.h>

#include "exact/exact.h"
#include "exact/offset_force.h"
#include "exact/plate_pull.h"
#include "tests/support/magnet_systems.h"

namespace {

// A 20 x 10 mm N42 disc.
model::MagnetSystem Disc() {
  model::MagnetSystem m;
  m.D12 = 0.02L;
  m.h1 = 0.01L;
  m.Br1 = 1.3L;
  m.Orient1 = 1;
  return m;
}

void BM_PlatePull(benchmark::State& state) {
  const model::MagnetSystem m = Disc();
  const long double gap = state.range(0) * 1e-6L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::ExactPlatePull(m, gap));
  }
}
BENCHMARK(BM_PlatePull)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ExactF12(benchmark::State& state) {
  const model::MagnetSystem m = exact::PlateImagePair(Disc(), state.range(0) * 1e-6L);
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::ExactF12(m));
  }
}
BENCHMARK(BM_ExactF12)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The window's rings: touching, and 2 mm apart, offset 0, 1 mm and 5 mm.
void BM_OffsetForces(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings(state.range(0) * 1e-6L);
  const long double e = state.range(1) * 1e-6L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::ExactOffsetForces(m, e));
  }
}
BENCHMARK(BM_OffsetForces)
    ->Args({0, 1000})
    ->Args({2000, 0})
    ->Args({2000, 1000})
    ->Args({2000, 5000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
