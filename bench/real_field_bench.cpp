// The real magnets' field at a point (exact::RealB12, mu_r 1.05 on both) counted in exact field
// points: over the window's rings touching, at points in the hole, in the material, beside,
// above, near a face and far away, each real field point timed beside the exact field (both
// components) at the same point, so that `field_points` holds on a busy machine too; and the
// demagnetisation check of a magnet, ideal and real.
#include <benchmark/benchmark.h>

#include <chrono>
#include <iterator>

#include "exact/demagnetisation.h"
#include "exact/exact.h"
#include "exact/real_demagnetisation.h"
#include "exact/real_field.h"
#include "model/model.h"
#include "tests/support/magnet_systems.h"

namespace {

constexpr long double kPoints[][2] = {{0.003L, 0.01L},   {0.012L, -0.005L}, {0.02L, 0.013L},
                                      {0.05L, -0.02L},   {0.0L, 0.03L},     {0.008L, 0.041L},
                                      {0.012L, 0.0201L}, {0.1L, 0.2L}};

void BM_RealField(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings(state.range(0) * 1e-6L);
  constexpr int kBlock = 16;
  std::chrono::duration<double, std::micro> real{0}, field{0};
  std::size_t point = 0;
  for (auto _ : state) {
    const auto& p = kPoints[point++ % std::size(kPoints)];
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(exact::RealB12(m, 1.05L, 1.05L, p[0], p[1]).Bz);
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      benchmark::DoNotOptimize(exact::ExactB12x(m, p[0], p[1]));
      benchmark::DoNotOptimize(exact::ExactB12z(m, p[0], p[1]));
    }
    field += std::chrono::steady_clock::now() - t1;
    real += t1 - t0;
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["real_us"] = real.count() / calls;
  state.counters["field_point_us"] = field.count() / (calls * kBlock);
  state.counters["field_points"] = real.count() * kBlock / field.count();
}
// The rings touching and 2 mm apart (gap in micrometres).
BENCHMARK(BM_RealField)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The demagnetisation check of magnet 2 of the window's rings repelling 0.5 mm apart, Br 1.2064 T
// (N42 at 80 C), Hcj 611.2 kA/m: the ideal magnets' (range 0) and the real ones' (1, mu_r 1.05).
void BM_Demagnetisation(benchmark::State& state) {
  model::MagnetSystem m = test_systems::TouchingRings(0.0005L);
  m.Br1 = m.Br2 = 1.2064L;
  m.Orient1 = -1;
  const bool real = state.range(0) == 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        real ? exact::CheckRealDemagnetisation(m, exact::WhichMagnet::kMagnet2, 611.2e3L, 1.05L,
                                               1.05L)
                   .worstH
             : exact::CheckDemagnetisation(m, exact::WhichMagnet::kMagnet2, 611.2e3L).worstH);
  }
}
BENCHMARK(BM_Demagnetisation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
