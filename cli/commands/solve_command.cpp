// solve: the values of s or dZ where the force takes a value, or is strongest, as CSV.
#include <string>
#include <vector>

#include "cli/calculation/solve.h"
#include "cli/commands/command_run.h"
#include "cli/commands/commands.h"
#include "cli/input/csv.h"
#include "cli/output/full_number.h"
#include "core/number_text.h"

namespace cli {
namespace {

void WriteHeader(const CommandLine& line, core::calculation::DistanceMode mode,
                 const OutputUnits& units, std::ostream& out) {
  const bool gap = mode == core::calculation::DistanceMode::kGap;
  std::vector<std::string> header;
  if (line.peak) {
    header.push_back("peak");
  }
  header.push_back(units.Column(SweepVariableName(line.variable), Quantity::kLength));
  header.push_back(units.Column(gap ? "dZ" : "s", Quantity::kLength));
  header.push_back(units.Column("F12", Quantity::kForce));
  header.push_back(units.Column("k", Quantity::kStiffness));
  if (line.exact) {
    header.push_back(units.Column("exact F12", Quantity::kForce));
    header.push_back("F12 relative difference");
  }
  out << CsvRow(header);
}

void WriteRow(const CommandLine& line, const Solution& s, core::calculation::DistanceMode mode,
              const OutputUnits& units, std::ostream& out) {
  std::vector<std::string> row;
  if (line.peak) {
    row.push_back(s.peak);
  }
  const long double force = s.point.Value(Result::kF12);
  row.push_back(units.Full(Quantity::kLength, s.value));
  row.push_back(units.Full(Quantity::kLength, core::calculation::OtherDistance(s.point.m, mode)));
  row.push_back(units.Full(Quantity::kForce, force));
  row.push_back(s.stiffness ? units.Full(Quantity::kStiffness, *s.stiffness) : "");
  if (line.exact) {
    const std::optional<long double> exact = s.point.Exact(Result::kF12);
    row.push_back(exact ? units.Full(Quantity::kForce, *exact) : "");
    row.push_back(exact ? FullNumber(RelativeDifference(force, *exact)) : "");
  }
  out << CsvRow(row);
}

std::string RangeText(const CommandLine& line, const OutputUnits& units) {
  const auto shown = [&](long double v) {
    return core::MessageNumberFormat(units.Convert(Quantity::kLength, v), ".");
  };
  return std::string(SweepVariableName(line.variable)) + " from " + shown(line.from) + " to " +
         shown(line.to) + " " + units.Unit(Quantity::kLength);
}

}  // namespace

int RunSolve(const CommandLine& line, std::ostream& out, std::ostream& err) {
  CommandRun run(line, err, "solve");
  const core::Configuration base = run.ReadInputs();
  const SolveRange range{line.variable, line.from, line.to, line.count, line.threads};
  const SolveOutcome outcome =
      line.peak ? SolveForPeaks(base, range, line.exact, line.style)
                : SolveForForce(base, range, *line.target, line.exact, line.style);
  const OutputUnits units(line.units);
  const core::calculation::DistanceMode mode =
      line.variable == SweepVariable::kS ? core::calculation::DistanceMode::kGap
                                         : core::calculation::DistanceMode::kCentreDistance;
  // The first failing grid point, named by its value.
  const auto firstFailure = [&] {
    const PointResult& first = *outcome.firstFailure;
    const long double value = line.variable == SweepVariable::kS ? first.m.s : first.m.dZ;
    return "the first (" +
           units.Equation(SweepVariableName(line.variable), Quantity::kLength, value) +
           ") with: " + first.Problems();
  };
  if (outcome.failedPoints == outcome.gridPoints) {
    err << "tovirel-cli: solve: all " << outcome.gridPoints << " grid points of "
        << RangeText(line, units) << " fail, " << firstFailure() << '\n';
    const PointResult& first = *outcome.firstFailure;
    return first.fault || first.Lost(Result::kF12) ? kExitFault : kExitRefused;
  }

  WriteHeader(line, mode, units, out);
  for (const Solution& s : outcome.solutions) {
    WriteRow(line, s, mode, units, out);
    run.Add(s.point);
  }
  if (outcome.failedPoints > 0) {
    err << "tovirel-cli: solve: " << outcome.failedPoints << " of the " << outcome.gridPoints
        << " grid points fail, " << firstFailure() << "; no solution is sought across them\n";
  }
  if (outcome.solutions.empty()) {
    err << "tovirel-cli: solve: "
        << (line.peak ? std::string("no point with a force")
                      : "F12 = " + core::MessageNumberFormat(*line.target, ".") + " N nowhere")
        << " in " << RangeText(line, units) << " (on a grid of " << line.count << " steps)\n";
  }
  return run.Finish();
}

}  // namespace cli
