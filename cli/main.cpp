// tovirel-cli: curves, batch runs and an exact-physics check for the two-magnet system.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/chart_module_loader.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // The charts, and with them Qt, only when a chart is drawn: a run without one loads no Qt.
  cli::ChartModule charts;
  // A progress bar only where the rows do not come to the same screen, which shows them anyway.
  return cli::Run(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr,
                  charts.Writers(), isatty(STDERR_FILENO) == 1 && isatty(STDOUT_FILENO) == 0);
}
