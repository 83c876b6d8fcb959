// tovirel-cli: curves, batch runs and an exact-physics check for the two-magnet system.
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "charts/chart_files.h"
#include "charts/offscreen_gui.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // A progress bar only where the rows do not come to the same screen, which shows them anyway.
  // Qt's application only when a chart is drawn: a run without one starts no part of Qt.
  std::optional<charts::OffscreenGui> gui;
  const auto startGui = [&] {
    if (!gui) {
      gui.emplace();
    }
  };
  const cli::ChartWriters writers{.line =
                                      [&](const charts::LineChart& chart, const std::string& file) {
                                        startGui();
                                        charts::WriteLineChart(chart, file);
                                      },
                                  .map =
                                      [&](const charts::FieldMap& map, const std::string& file) {
                                        startGui();
                                        charts::WriteFieldMap(map, file);
                                      }};
  return cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr,
                  writers, isatty(STDERR_FILENO) == 1 && isatty(STDOUT_FILENO) == 0);
}
