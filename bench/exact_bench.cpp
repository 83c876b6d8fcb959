// Time of the exact physics beside the fixed rules it measures, at the same systems and points:
// the exact force (tanh-sinh quadrature of the exact radial induction over magnet 2) against
// model::F12, and the exact field at a point (both components) against the fixed rules' one.
// Compare the pairs: BM_ExactF12 / BM_FixedF12 and BM_ExactField / BM_FixedField.
#include <benchmark/benchmark.h>

#include "exact/exact.h"
#include "model/model.h"
#include "tests/support/magnet_systems.h"

namespace {

// The model's default case: two equal rings touching, both north pole up. Their rims of equal
// radius meet, so the exact force's integrand has its logarithmic singularity at an end.
void BM_ExactF12(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::ExactF12(m));
  }
}
BENCHMARK(BM_ExactF12)->Unit(benchmark::kMicrosecond);

void BM_FixedF12(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(model::F12(m));
  }
}
BENCHMARK(BM_FixedF12)->Unit(benchmark::kMicrosecond);

// A stiffness is two evaluations of the force's integrand.
void BM_ExactK12(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings(0.005L);
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::ExactK12(m));
  }
}
BENCHMARK(BM_ExactK12)->Unit(benchmark::kMicrosecond);

// Points over the default pair: in the hole, in the material, beside, above and on the axis.
constexpr long double kPoints[][2] = {{0.003L, 0.01L},  {0.012L, -0.005L}, {0.02L, 0.013L},
                                      {0.05L, -0.02L},  {0.0L, 0.03L},     {0.008L, 0.041L},
                                      {0.025L, -0.03L}, {0.1L, 0.2L}};

template <long double (*X)(const model::MagnetSystem&, long double, long double),
          long double (*Z)(const model::MagnetSystem&, long double, long double)>
void FieldPoints(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (auto _ : state) {
    for (const auto& p : kPoints) {
      benchmark::DoNotOptimize(X(m, p[0], p[1]));
      benchmark::DoNotOptimize(Z(m, p[0], p[1]));
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(kPoints));
}

void BM_ExactField(benchmark::State& state) {
  FieldPoints<exact::ExactB12x, exact::ExactB12z>(state);
}
BENCHMARK(BM_ExactField)->Unit(benchmark::kMicrosecond);

void BM_FixedField(benchmark::State& state) {
  FieldPoints<model::B12x, model::B12z>(state);
}
BENCHMARK(BM_FixedField)->Unit(benchmark::kMicrosecond);

}  // namespace
