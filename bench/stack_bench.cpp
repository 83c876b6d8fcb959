// Time of a stack of ten magnets: the forces and stiffnesses of all ten (45 exact pairs), the
// stack's field at one point, the balance of nine free rings on a rod over a fixed base, and the
// demagnetisation check of one ring among the other nine.
#include <benchmark/benchmark.h>

#include <string>

#include "studies/stack.h"
#include "studies/stack_balance.h"
#include "studies/stack_demagnetisation.h"
#include "studies/stack_file.h"

namespace {

// Ten N42 rings 20 x 8 x 5 mm on a rod, like poles facing, 10 mm apart; all but the lowest free.
studies::Stack TenRings(bool free) {
  std::string magnets;
  for (int i = 0; i < 10; ++i) {
    magnets +=
        std::string(i == 0 ? "" : ", ") +
        "{\"D_in\": \"8mm\", \"D_out\": \"20mm\", \"h\": \"5mm\", \"Br\": \"N42\", \"z\": \"" +
        std::to_string(10 * i) + "mm\", \"orient\": \"" + (i % 2 == 0 ? "up" : "down") + "\"" +
        (free && i > 0 ? ", \"free\": true" : "") + "}";
  }
  return studies::ReadStackJson("{\"magnets\": [" + magnets + "]}");
}

void BM_StackForcesTenMagnets(benchmark::State& state) {
  const studies::Stack stack = TenRings(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(studies::ForcesOf(stack));
  }
}
BENCHMARK(BM_StackForcesTenMagnets)->Unit(benchmark::kMicrosecond);

void BM_StackFieldTenMagnets(benchmark::State& state) {
  const studies::Stack stack = TenRings(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(studies::StackFieldAt(stack, 0.012L, 0.047L));
  }
}
BENCHMARK(BM_StackFieldTenMagnets)->Unit(benchmark::kMicrosecond);

void BM_StackBalanceNineFreeRings(benchmark::State& state) {
  const studies::Stack stack = TenRings(true);
  for (auto _ : state) {
    benchmark::DoNotOptimize(studies::BalanceStack(stack, 0, 1));
  }
}
BENCHMARK(BM_StackBalanceNineFreeRings)->Unit(benchmark::kMillisecond);

void BM_StackDemagnetisationTenMagnets(benchmark::State& state) {
  const studies::Stack stack = TenRings(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(studies::CheckStackDemagnetisation(stack));
  }
}
BENCHMARK(BM_StackDemagnetisationTenMagnets)->Unit(benchmark::kMillisecond);

}  // namespace
