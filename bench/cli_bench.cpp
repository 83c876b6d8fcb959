// Time of tovirel-cli's sweeps, CSV included, on every core: a 1000-point force sweep over the
// gap s with the fixed rules alone and with the exact values beside them (--exact), and 2000
// points over s beside 2000 over the field point's radius x, which computes the force once.
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "cli/run.h"

namespace {

void RunSweep(benchmark::State& state, const std::vector<std::string>& args) {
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
  RunSweep(state, {"sweep", "s", "0", "0.02", "1000"});
}
BENCHMARK(BM_ForceSweep1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ForceSweep1000Exact(benchmark::State& state) {
  RunSweep(state, {"sweep", "s", "0", "0.02", "1000", "--exact"});
}
BENCHMARK(BM_ForceSweep1000Exact)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 2000 points over s and over x: the field sweep's share shows what the force costs.
void BM_ForceSweep2000(benchmark::State& state) {
  RunSweep(state, {"sweep", "s", "0", "0.02", "2000"});
}
BENCHMARK(BM_ForceSweep2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FieldSweep2000(benchmark::State& state) {
  RunSweep(state, {"sweep", "x", "0", "0.02", "2000"});
}
BENCHMARK(BM_FieldSweep2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
