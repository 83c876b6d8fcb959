// Time of tovirel-cli's 1000-point force sweep over the gap s, CSV included, on every core:
// with the fixed rules alone, and with the exact values beside them (--exact).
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

}  // namespace
