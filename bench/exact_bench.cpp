// Time of the exact physics beside the fixed rules it measures, at the same systems and points:
// the exact force and stiffness against their bare closed forms (the 16 face-pair terms, which
// far apart lose digits and are timed there only for their cost) and the fixed rules' model::F12,
// and the exact field at a point (both components) against the fixed rules' one. Compare
// BM_ExactF12/s / BM_ClosedFormF12/s at each gap s in micrometres (1 mm, 0.1 m, 0.3 m, 1 m),
// likewise for K12, and BM_ExactField / BM_FixedField. The real magnets' force (mu_r 1.05 on
// both), BM_RealF12/s, is counted in exact field points: its time over BM_ExactField's per point.
#include <benchmark/benchmark.h>

#include <chrono>

#include "exact/exact.h"
#include "exact/face_pair_force.h"
#include "exact/recoil_force.h"
#include "model/model.h"
#include "tests/support/magnet_systems.h"

namespace {

// The window's rings at the gap state.range(0) micrometres.
model::MagnetSystem RingsApart(const benchmark::State& state) {
  return test_systems::TouchingRings(state.range(0) * 1e-6L);
}

template <long double (*Force)(const model::MagnetSystem&)>
void ForceAt(benchmark::State& state) {
  const model::MagnetSystem m = RingsApart(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Force(m));
  }
}

// 1 mm; 0.1 m, just past the switch to the series, where it needs the most orders; 0.3 m, 1 m.
constexpr int kGaps[] = {1000, 100000, 300000, 1000000};

void Gaps(benchmark::internal::Benchmark* b) {
  for (const int gap : kGaps) {
    b->Arg(gap);
  }
  b->Unit(benchmark::kMicrosecond);
}

void BM_ExactF12(benchmark::State& state) {
  ForceAt<exact::ExactF12>(state);
}
BENCHMARK(BM_ExactF12)->Apply(Gaps);

void BM_ClosedFormF12(benchmark::State& state) {
  ForceAt<exact::FaceTermSumF12>(state);
}
BENCHMARK(BM_ClosedFormF12)->Apply(Gaps);

void BM_ExactK12(benchmark::State& state) {
  ForceAt<exact::ExactK12>(state);
}
BENCHMARK(BM_ExactK12)->Apply(Gaps);

void BM_ClosedFormK12(benchmark::State& state) {
  ForceAt<exact::ClosedFormK12>(state);
}
BENCHMARK(BM_ClosedFormK12)->Apply(Gaps);

// The two side by side in one loop, in alternating blocks, so that a busy machine slows both
// alike: the counters give each one's time per call and their ratio.
template <long double (*Exact)(const model::MagnetSystem&),
          long double (*ClosedForm)(const model::MagnetSystem&)>
void Interleaved(benchmark::State& state) {
  const model::MagnetSystem m = RingsApart(state);
  constexpr int kBlock = 64;
  std::chrono::duration<double, std::micro> exact{0}, closedForm{0};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      benchmark::DoNotOptimize(Exact(m));
    }
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      benchmark::DoNotOptimize(ClosedForm(m));
    }
    closedForm += std::chrono::steady_clock::now() - t1;
    exact += t1 - t0;
  }
  const double calls = static_cast<double>(state.iterations()) * kBlock;
  state.counters["exact_us"] = exact.count() / calls;
  state.counters["closed_form_us"] = closedForm.count() / calls;
  state.counters["ratio"] = exact.count() / closedForm.count();
}

void BM_F12AgainstClosedForm(benchmark::State& state) {
  Interleaved<exact::ExactF12, exact::FaceTermSumF12>(state);
}
BENCHMARK(BM_F12AgainstClosedForm)->Apply(Gaps);

void BM_K12AgainstClosedForm(benchmark::State& state) {
  Interleaved<exact::ExactK12, exact::ClosedFormK12>(state);
}
BENCHMARK(BM_K12AgainstClosedForm)->Apply(Gaps);

// Touching: rims of equal radius meet.
void BM_FixedF12(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(model::F12(m));
  }
}
BENCHMARK(BM_FixedF12)->Unit(benchmark::kMicrosecond);

void BM_ExactF12Touching(benchmark::State& state) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::ExactF12(m));
  }
}
BENCHMARK(BM_ExactF12Touching)->Unit(benchmark::kMicrosecond);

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

// The real force at the gaps of ForceAt, and one exact field point (both components) timed in the
// same loop, so that `field_points` is its cost in exact field points on a busy machine too.
void BM_RealF12(benchmark::State& state) {
  const model::MagnetSystem m = RingsApart(state);
  constexpr int kBlock = 16;
  std::chrono::duration<double, std::micro> real{0}, field{0};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(exact::RealF12(m, 1.05L, 1.05L).real);
    const auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      const auto& p = kPoints[i % std::size(kPoints)];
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
BENCHMARK(BM_RealF12)->Apply(Gaps);

}  // namespace
