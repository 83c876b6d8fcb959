// tovirel-cli as a function: the whole program but for the process around it.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/output/chart_writers.h"

namespace cli {

// Runs the command line `args` (without the program's name) and returns the exit status:
// 0 done, 1 a floating-point fault or a file that could not be written, 2 a command line or
// input that cannot be used, or a failed check. Loads the calculation's floating-point
// environment first. Charts go through `charts`; without them --plot is refused. Long runs draw
// a progress bar on `err` when `errIsTerminal` (the program passes it when standard error is a
// terminal and standard output is not) and --quiet is not given.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const ChartWriters& charts = {}, bool errIsTerminal = false);

// The text of --help.
const char* HelpText();

}  // namespace cli
