// stack --sweep: the stack's exact field along a radius or the axis (cli/commands/stack_sweep.cpp).
#pragma once

#include <ostream>
#include <string>

#include "cli/input/options.h"
#include "cli/output/chart_writers.h"
#include "studies/stack.h"

namespace cli {

// Writes the CSV of line.stackSweep for `stack` (its free magnets already balanced), the other
// coordinate at `other`, and its chart where --plot asks; `fileName` names the stack in the
// messages and the title. Returns the exit status: 1 where a point has no exact field (its row
// says why) or the chart cannot be written.
int RunStackSweep(const studies::Stack& stack, const std::string& fileName, const CommandLine& line,
                  long double other, const ChartWriters& charts, std::ostream& out,
                  std::ostream& err);

}  // namespace cli
