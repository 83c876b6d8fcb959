// Time of one demagnetisation check of both magnets, with the exact field points it evaluates
// (counter "field_points", per check), and of the one field evaluation it is made of.
#include <benchmark/benchmark.h>

#include "exact/demagnetisation.h"
#include "tests/support/magnet_systems.h"

namespace {

// Times the check of both magnets against Hcj and counts its field points.
void CheckPair(benchmark::State& state, const model::MagnetSystem& m, long double Hcj) {
  long long fieldPoints = 0;
  exact::CheckPairDemagnetisation(m, Hcj, Hcj, &fieldPoints);
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::CheckPairDemagnetisation(m, Hcj, Hcj));
  }
  state.counters["field_points"] = static_cast<double>(fieldPoints);
}

// The window's rings touching, Hcj above the worst opposing field (378 kA/m): nothing past, the
// search for the worst alone.
void BM_DemagnetisationDefaultPairUnharmed(benchmark::State& state) {
  CheckPair(state, test_systems::TouchingRings(), 955e3L);
}
BENCHMARK(BM_DemagnetisationDefaultPairUnharmed)->Unit(benchmark::kMicrosecond);

// Hcj of 300 kA/m, past which 6 % of each magnet lies: the share's lines as well.
void BM_DemagnetisationDefaultPairPartlyPast(benchmark::State& state) {
  CheckPair(state, test_systems::TouchingRings(), 300e3L);
}
BENCHMARK(BM_DemagnetisationDefaultPairPartlyPast)->Unit(benchmark::kMicrosecond);

// The README's example: two N42 rings of the window's size, like poles 0.5 mm apart at 80 C
// (Br 1.206 T, Hcj 611.2 kA/m), an eighth of each past Hcj.
void BM_DemagnetisationRepelling80C(benchmark::State& state) {
  model::MagnetSystem m = test_systems::TouchingRings(0.0005L);
  m.Orient1 = -1;
  m.Br1 = m.Br2 = 1.206L;
  CheckPair(state, m, 611.2e3L);
}
BENCHMARK(BM_DemagnetisationRepelling80C)->Unit(benchmark::kMicrosecond);

// The same pair attracting: nothing past Hcj.
void BM_DemagnetisationAttracting80C(benchmark::State& state) {
  model::MagnetSystem m = test_systems::TouchingRings(0.0005L);
  m.Br1 = m.Br2 = 1.206L;
  CheckPair(state, m, 611.2e3L);
}
BENCHMARK(BM_DemagnetisationAttracting80C)->Unit(benchmark::kMicrosecond);

void BM_OpposingFieldInsideDefaultPair(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::OpposingField(m, exact::WhichMagnet::kMagnet2, 0.011L, 0.007L));
  }
}
BENCHMARK(BM_OpposingFieldInsideDefaultPair)->Unit(benchmark::kMicrosecond);

}  // namespace
