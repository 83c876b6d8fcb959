// Time of one Calculate from the click to the verdict on screen, on the offscreen platform,
// next to the model's share of it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "model/model.h"
#include "ui/app_startup.h"
#include "ui/magnet_system_record.h"
#include "ui/tftovirel10.h"

namespace {

TfTovirel10* window = nullptr;

void BM_CalculateClick(benchmark::State& state) {
  for (auto _ : state) {
    window->bCalc->click();
  }
  if (window->eF->text() != "-149.9")
    state.SkipWithError("Calculate did not give the default force");
}
BENCHMARK(BM_CalculateClick)->Unit(benchmark::kMicrosecond);

// The same model calls as one Calculate makes, without the window.
void BM_ModelShareOfCalculate(benchmark::State& state) {
  const model::MagnetSystem m = ProgramMagnetSystem();
  for (auto _ : state) {
    const long double bx = model::B12x(m, m.x0, m.z0);
    const long double bz = model::B12z(m, m.x0, m.z0);
    benchmark::DoNotOptimize(model::InductionMagnitude(bx, bz));
    benchmark::DoNotOptimize(model::InductionAngle(bx, bz));
    benchmark::DoNotOptimize(model::F12(m));
  }
}
BENCHMARK(BM_ModelShareOfCalculate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ConfigureApplication(app);
  TfTovirel10 fTovirel10;
  fTovirel10.show();
  window = &fTovirel10;
  window->bCalc->click();  // fills the program's MagnetSystem for the model's share

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
