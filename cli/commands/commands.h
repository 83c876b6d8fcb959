// The commands, each writing its results to `out` and its notices to `err`. They return
// the exit status: 0 done, 1 floating-point fault or a file not written, 2 a failed check.
#pragma once

#include <istream>
#include <ostream>

#include "cli/input/options.h"
#include "cli/output/chart_writers.h"

namespace cli {

// The input options are read first: a text that cannot be read throws InputError.
int RunPoint(const CommandLine& line, std::ostream& out, std::ostream& err);
int RunSweep(const CommandLine& line, const ChartWriters& charts, std::ostream& out,
             std::ostream& err);
int RunSolve(const CommandLine& line, std::ostream& out, std::ostream& err);
int RunMap(const CommandLine& line, const ChartWriters& charts, std::ostream& out,
           std::ostream& err);
// Monte Carlo samples within the tolerances, their statistics and the sensitivities.
int RunTolerance(const CommandLine& line, const ChartWriters& charts, std::ostream& out,
                 std::ostream& err);
// The pull of magnet 1 on an ideal steel plate at --gap (cli/commands/pull_command.cpp).
int RunPull(const CommandLine& line, std::ostream& out, std::ostream& err);
// sweep gap (the pull) and sweep offset (the forces on an offset magnet 2): CSV and a chart.
int RunSideSweep(const CommandLine& line, const ChartWriters& charts, std::ostream& out,
                 std::ostream& err);
// Reads the file named by the command line, or `in` for "-".
int RunBatch(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err);
// Magnets on one axis from a JSON file (or `in` for "-"): forces, stiffnesses, field, balance;
// with --sweep the field along a line instead.
int RunStack(const CommandLine& line, const ChartWriters& charts, std::istream& in,
             std::ostream& out, std::ostream& err);

// Exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFault = 1;
inline constexpr int kExitRefused = 2;

}  // namespace cli
