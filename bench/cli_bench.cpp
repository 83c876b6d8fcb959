// Time of tovirel-cli's runs, CSV included, on every core: a 1000-point force sweep over the
// gap s with the fixed rules alone and with the exact values beside them (--exact); 2000 points
// over s beside 2000 over the field point's radius x, which computes the force once; solve; and
// a 201 x 201 field map beside a sweep of x over as many points; a sweep z point in processor
// time beside the bare model's; a full number's text.
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "cli/calculation/evaluation.h"
#include "cli/calculation/sweep.h"
#include "cli/output/full_number.h"
#include "cli/run.h"
#include "tests/support/magnet_systems.h"

namespace {

void RunCommand(benchmark::State& state, const std::vector<std::string>& args) {
  std::istringstream in;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (cli::Run(args, in, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
    benchmark::DoNotOptimize(out.str().size());
  }
}

// The window's initial rings, from touching to 20 mm apart.
void BM_ForceSweep1000(benchmark::State& state) {
  RunCommand(state, {"sweep", "s", "0", "0.02", "1000"});
}
BENCHMARK(BM_ForceSweep1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ForceSweep1000Exact(benchmark::State& state) {
  RunCommand(state, {"sweep", "s", "0", "0.02", "1000", "--exact"});
}
BENCHMARK(BM_ForceSweep1000Exact)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 2000 points over s and over x: the field sweep's share shows what the force costs.
void BM_ForceSweep2000(benchmark::State& state) {
  RunCommand(state, {"sweep", "s", "0", "0.02", "2000"});
}
BENCHMARK(BM_ForceSweep2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FieldSweep2000(benchmark::State& state) {
  RunCommand(state, {"sweep", "x", "0", "0.02", "2000"});
}
BENCHMARK(BM_FieldSweep2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// solve on a 1000-step grid: one root of the window's rings, and the three equilibria of a small
// magnet moving through a ring's hole.
void BM_SolveOneRoot(benchmark::State& state) {
  RunCommand(state, {"solve", "s", "--F12", "-50", "--from", "0", "--to", "0.02"});
}
BENCHMARK(BM_SolveOneRoot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SolveThreeEquilibria(benchmark::State& state) {
  RunCommand(state, {"solve", "dZ",    "--F12", "0",     "--from", "-0.03", "--to",
                     "0.03",  "--D11", "0.02",  "--D12", "0.04",   "--h1",  "0.01",
                     "--D21", "0",     "--D22", "0.01",  "--h2",   "0.01"});
}
BENCHMARK(BM_SolveThreeEquilibria)->Unit(benchmark::kMillisecond)->UseRealTime();
// A 201 x 201 map against a sweep of x over as many points, both on every core and with their
// CSV: a map may cost no more per point. items_per_second gives the points per second.
void BM_Map201x201(benchmark::State& state) {
  RunCommand(state, {"map", "0", "0.03", "201", "-0.03", "0.03", "201"});
  state.SetItemsProcessed(state.iterations() * 201 * 201);
}
BENCHMARK(BM_Map201x201)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FieldSweep40401(benchmark::State& state) {
  RunCommand(state, {"sweep", "x", "0", "0.03", "40401", "--z", "0.005"});
  state.SetItemsProcessed(state.iterations() * 40401);
}
BENCHMARK(BM_FieldSweep40401)->Unit(benchmark::kMillisecond)->UseRealTime();

// One point of a force sweep on one thread, with the fixed rules alone and with the exact values:
// their ratio is what --exact costs per point, whatever else runs on the machine's cores. The
// 100 points run over the window's rings from touching to 20 mm apart, as above.
void SweepPoints(benchmark::State& state, bool exact) {
  core::Configuration base;
  base.m = test_systems::TouchingRings();
  const std::vector<long double> grid = cli::SweepGrid(0, 0.02L, 100);
  for (auto _ : state) {
    for (const long double s : grid) {
      const cli::PointResult r =
          cli::Evaluate(cli::AtSweepValue(base, cli::SweepVariable::kS, s),
                        exact ? cli::Physics::kExact : cli::Physics::kFixedRules, {});
      benchmark::DoNotOptimize(r.values);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(grid.size()));
}

void BM_SweepPointFixed(benchmark::State& state) {
  SweepPoints(state, false);
}
BENCHMARK(BM_SweepPointFixed)->Unit(benchmark::kMillisecond);

void BM_SweepPointExact(benchmark::State& state) {
  SweepPoints(state, true);
}
BENCHMARK(BM_SweepPointExact)->Unit(benchmark::kMillisecond);

// What a point of `sweep z` costs in processor time, every thread's together, beside the bare
// model's B12x and B12z at the same points on one thread: the ratio of their items_per_second is
// the command line's own cost (run with --benchmark_filter='ZPoint').
constexpr std::int64_t kZPoints = 20000;

void BM_ModelZPoint(benchmark::State& state) {
  model::MagnetSystem m = test_systems::TouchingRings();
  m.x0 = 0.005L;
  const std::vector<long double> grid = cli::SweepGrid(-0.05L, 0.05L, kZPoints);
  for (auto _ : state) {
    for (const long double z : grid) {
      benchmark::DoNotOptimize(model::B12x(m, m.x0, z));
      benchmark::DoNotOptimize(model::B12z(m, m.x0, z));
    }
  }
  state.SetItemsProcessed(state.iterations() * kZPoints);
}
BENCHMARK(BM_ModelZPoint)->Unit(benchmark::kMillisecond);

// Writes nothing, as a null device would, but never fails.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_SweepZPoint(benchmark::State& state) {
  const std::vector<std::string> args = {"sweep", "z",    "-0.05", "0.05", std::to_string(kZPoints),
                                         "--x",   "0.005"};
  NullBuffer nothing;
  std::istringstream in;
  for (auto _ : state) {
    std::ostream out(&nothing);
    std::ostringstream err;
    if (cli::Run(args, in, out, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kZPoints);
}
BENCHMARK(BM_SweepZPoint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One full number of a typical result, by the program's own conversion and by the C library's.
const std::vector<long double> kTypicalValues = {-149.93041706284806664L, 0.15310927384710293L,
                                                 -0.0123456789012345678L, 1.75e-9L, 0.02L};

void BM_FullNumber(benchmark::State& state) {
  char text[cli::kFullNumberSize];
  for (auto _ : state) {
    for (const long double v : kTypicalValues) {
      benchmark::DoNotOptimize(cli::WriteFullNumber(text, v));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTypicalValues.size()));
}
BENCHMARK(BM_FullNumber);

void BM_FullNumberPrintf(benchmark::State& state) {
  char text[64];
  for (auto _ : state) {
    for (const long double v : kTypicalValues) {
      benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.20Le", v));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kTypicalValues.size()));
}
BENCHMARK(BM_FullNumberPrintf);

}  // namespace
