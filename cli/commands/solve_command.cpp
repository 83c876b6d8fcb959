// solve: the values of s or dZ where the force takes a value, or is strongest, as CSV.
#include <cmath>
#include <string>
#include <vector>

#include "cli/calculation/point_notices.h"
#include "cli/calculation/sweep.h"
#include "cli/commands/command_run.h"
#include "cli/commands/commands.h"
#include "cli/input/csv.h"
#include "cli/output/full_number.h"
#include "core/accuracy.h"
#include "core/mass.h"
#include "numeric/number_text.h"
#include "studies/force_accuracy.h"
#include "studies/levitation.h"
#include "studies/solve.h"

namespace cli {
namespace {

// The columns must keep the order in which WriteRow pushes its cells. There are 4 for the fixed
// rules, 7 for --exact and 6 for --real, and one more in front with --peak. --real is tested
// before --exact in both functions, so it decides the layout if both are set.
void WriteHeader(const CommandLine& line, core::calculation::DistanceMode mode,
                 const OutputUnits& units, std::ostream& out) {
  const bool gap = mode == core::calculation::DistanceMode::kGap;
  std::vector<std::string> header;
  if (line.peak) {
    header.push_back("peak");
  }
  header.push_back(units.Column(SweepVariableName(line.variable), Quantity::kLength));
  // The distance not being solved for stands beside the one that is: dZ when s is the variable, s
  // otherwise.
  header.push_back(units.Column(gap ? "dZ" : "s", Quantity::kLength));
  if (line.real) {
    // The roots and peaks are the real force's, its stiffness by central differences; the exact
    // ideal force and the fixed rules' there beside it.
    header.push_back(units.Column("real F12", Quantity::kForce));
    header.push_back(units.Column("real k", Quantity::kStiffness));
    header.push_back(units.Column("exact F12", Quantity::kForce));
    header.push_back(units.Column("F12", Quantity::kForce));
  } else if (line.exact) {
    // The roots and peaks are the exact force's; the fixed rules' force there beside it.
    header.push_back(units.Column("exact F12", Quantity::kForce));
    header.push_back(units.Column("exact k", Quantity::kStiffness));
    header.push_back(units.Column("F12", Quantity::kForce));
    header.push_back("F12 relative difference");
    header.push_back(units.Column("F12 difference", Quantity::kForce));
  } else {
    header.push_back(units.Column("F12", Quantity::kForce));
    header.push_back(units.Column("k", Quantity::kStiffness));
  }
  out << CsvRow(header);
}

// A value that is missing becomes an empty cell rather than being left out, so each row has as
// many cells as the header and the later ones stay in their columns.
void WriteRow(const CommandLine& line, const studies::Solution& s,
              core::calculation::DistanceMode mode, const OutputUnits& units, std::ostream& out) {
  std::vector<std::string> row;
  if (line.peak) {
    row.push_back(s.peak);
  }
  // This may be a lost value; every use of it below is guarded by Lost.
  const long double force = s.point.Value(Result::kF12);
  row.push_back(units.Full(Quantity::kLength, s.value));
  row.push_back(units.Full(Quantity::kLength, core::calculation::OtherDistance(s.point.m, mode)));
  const std::string stiffness = s.stiffness ? units.Full(Quantity::kStiffness, *s.stiffness) : "";
  const std::string fixed = s.point.Lost(Result::kF12) ? "" : units.Full(Quantity::kForce, force);
  if (line.real) {
    const std::optional<long double> exact = s.point.Exact(Result::kF12);
    row.push_back(s.point.real ? units.Full(Quantity::kForce, s.point.real->F12) : "");
    row.push_back(stiffness);
    row.push_back(exact ? units.Full(Quantity::kForce, *exact) : "");
    row.push_back(fixed);
  } else if (line.exact) {
    const std::optional<long double> exact = s.point.Exact(Result::kF12);
    row.push_back(exact ? units.Full(Quantity::kForce, *exact) : "");
    row.push_back(stiffness);
    row.push_back(fixed);
    // Relative where the exact force is not 0, and fixed - exact always, as point's CSV.
    const bool both = exact && !s.point.Lost(Result::kF12);
    // With a fixed force of 9.9 and an exact one of 10 the next column holds -0.1. With an exact
    // force of 0 this cell is empty, as there is nothing to divide by, but the difference is still
    // given.
    row.push_back(both && *exact != 0 ? FullNumber(RelativeDifference(force, *exact)) : "");
    row.push_back(both ? units.Full(Quantity::kForce, force - *exact) : "");
  } else {
    row.push_back(fixed);
    row.push_back(stiffness);
  }
  out << CsvRow(row);
}

// Both ends are converted to the output's length unit, which is named once at the end, as in "s
// from 1 to 5 mm".
std::string RangeText(const CommandLine& line, const OutputUnits& units) {
  const auto shown = [&](long double v) {
    return numeric::MessageNumberFormat(units.Convert(Quantity::kLength, v), ".");
  };
  return std::string(SweepVariableName(line.variable)) + " from " + shown(line.from) + " to " +
         shown(line.to) + " " + units.Unit(Quantity::kLength);
}

// Why no grid point reaches the weight, and what to change: the largest F12 in the range.
std::string WhyNoFloat(const studies::Balances& found, const core::Configuration& base) {
  // With no largest force there is nothing to explain. The other results begin with a colon
  // because the caller appends them straight to its own sentence.
  if (!found.largestForce) {
    return "";
  }
  // The force is given in N whatever the output units are, like the weight in the message this
  // text is added to.
  const std::string largest = numeric::MessageNumberFormat(*found.largestForce, ".") + " N";
  // A largest force of 0 or less means that no push up was found in the range, so a lighter load
  // would not help and the advice is to turn a magnet over. Above 0 the pair does repel, only too
  // weakly.
  if (*found.largestForce <= 0) {
    // Magnet 2 above magnet 1 (dZ > 0) is carried by a push up, F12 > 0: a repelling pair.
    const bool down = base.m.Orient1 < 0;
    return std::string(": the magnets attract (F12 is at most ") + largest +
           ", pulling magnet 2 down) throughout; a float needs like poles facing, a repelling "
           "pair: turn magnet 1 over with --orient1 " +
           (down ? "up" : "down");
  }
  return ": F12 is at most " + largest +
         " there, short of the weight: a lighter load, stronger magnets or a range nearer "
         "magnet 1";
}

// solve --float: the balances of magnet 2's weight and the load.
int RunFloat(const CommandLine& line, const core::Configuration& base, const OutputUnits& units,
             core::calculation::DistanceMode mode, std::ostream& out, std::ostream& err) {
  // The weight to balance rests on this mass, so without it the command is refused before any
  // search.
  const std::optional<long double> mass2 = core::MassesOf(base).m2;
  if (!mass2) {
    err << "tovirel-cli: solve --float: magnet 2's mass is unknown: give its material, a grade "
           "as --Br2 N42 or --material2 with rho\n";
    return kExitRefused;
  }
  // The members are filled by position, so this list must follow the order in which BalanceSearch
  // declares them.
  const studies::BalanceSearch search{mode,       line.from, line.to,
                                      line.count, line.load, line.threads};
  const studies::Balances found = studies::FloatingBalances(base, *mass2, search, PhysicsOf(line));
  if (!std::isfinite(found.weight)) {
    // An overflow: no force can balance it, and "balances INF N" would read as an answer.
    err << "tovirel-cli: solve --float: the weight to balance, magnet 2 ("
        << numeric::MessageNumberFormat(*mass2, ".") << " kg) with --load ("
        << numeric::MessageNumberFormat(line.load.mass, ".") << " kg, "
        << numeric::MessageNumberFormat(line.load.force, ".")
        << " N), is beyond the largest number: give a smaller --load\n";
    // Returning here, before the header, leaves out empty.
    return kExitFault;
  }
  const std::string variable = SweepVariableName(line.variable);
  // The first failing grid point, named by its value, with its reason.
  const auto firstFailure = [&] {
    // The search keeps only the value of its first failing point, so the point is evaluated again
    // to get its reason. That is done with the fixed rules; if they find no problem there, the
    // text falls back to "no exact force". The lambda reads found.firstFailure, so it may be
    // called only when a point has failed.
    const PointResult first = Evaluate(AtSweepValue(base, line.variable, *found.firstFailure),
                                       Physics::kFixedRules, line.style);
    return "the first (" + units.Equation(variable, Quantity::kLength, *found.firstFailure) +
           ") with: " + (first.Problems().empty() ? "no exact force" : first.Problems());
  };
  // When no grid point could be computed there was nothing to search between, so this is an error
  // and not an empty table.
  if (found.failedPoints == found.gridPoints) {
    err << "tovirel-cli: solve: all " << found.gridPoints << " grid points of "
        << RangeText(line, units) << " fail, " << firstFailure() << '\n';
    return kExitRefused;
  }
  const bool gap = mode == core::calculation::DistanceMode::kGap;
  // The same two columns hold the force and stiffness of whichever physics was searched, and the
  // prefix tells which; --real goes before --exact here too.
  const char* prefix = line.real ? "real " : line.exact ? "exact " : "";
  out << CsvRow({units.Column(variable, Quantity::kLength),
                 units.Column(gap ? "dZ" : "s", Quantity::kLength),
                 units.Column(prefix + std::string("F12"), Quantity::kForce),
                 units.Column(prefix + std::string("k"), Quantity::kStiffness),
                 units.Column("m", Quantity::kMass), units.Column("f", Quantity::kFrequency)});
  std::vector<std::string> notes;
  // Where the fixed rules' force may be off at a balance; the exact force's balances need none.
  core::AccuracyNotices notices;
  for (const studies::Balance& b : found.balances) {
    // The magnets are set up again at the balance, in a copy of base: b.value is the distance that
    // mode names, so it is stored under the same mode before the force is judged.
    if (!line.exact && !line.real) {
      model::MagnetSystem m = base.m;
      core::calculation::StoreDistance(m, mode, b.value);
      notices.Add(studies::JudgeForce(m, b.force));
    }
    // The mass is the same in each row. A missing stiffness or frequency leaves its cell empty,
    // and the note below says why for the frequency.
    out << CsvRow({units.Full(Quantity::kLength, b.value), units.Full(Quantity::kLength, b.other),
                   units.Full(Quantity::kForce, b.force),
                   b.stiffness ? units.Full(Quantity::kStiffness, *b.stiffness) : "",
                   units.Full(Quantity::kMass, found.mass),
                   b.frequency ? units.Full(Quantity::kFrequency, *b.frequency) : ""});
    // The row stays in the table, as the forces do balance there. A stiffness of -50, say, gets
    // the unstable wording, and a missing one the other.
    if (!b.frequency) {
      notes.push_back(
          "solve: the balance at " + units.Equation(variable, Quantity::kLength, b.value) +
          (b.stiffness && *b.stiffness <= 0 ? " is unstable (k <= 0): no frequency"
                                            : " has no finite stiffness: no frequency"));
    }
  }
  // The summary goes to err, which keeps out pure CSV for a program that reads it.
  err << "tovirel-cli: solve --float: " << numeric::MessageNumberFormat(found.mass, ".")
      << " kg floating, F12 balances " << numeric::MessageNumberFormat(found.weight, ".") << " N\n";
  // Some failed points do not spoil the balances found elsewhere, so they are reported and the
  // exit status stays kExitDone.
  if (found.failedPoints > 0) {
    err << "tovirel-cli: solve: " << found.failedPoints << " of the " << found.gridPoints
        << " grid points fail, " << firstFailure() << "; no balance is sought across them\n";
  }
  if (found.balances.empty()) {
    err << "tovirel-cli: solve: F12 = " << numeric::MessageNumberFormat(found.weight, ".")
        << " N nowhere in " << RangeText(line, units) << " (on a grid of " << line.count
        << " steps): magnet 1 cannot float magnet 2 there" << WhyNoFloat(found, base) << "\n";
  }
  // The notes were held back during the loop so that they follow the summary instead of coming
  // before it.
  for (const std::string& note : notes) {
    err << "tovirel-cli: " << note << '\n';
  }
  for (const std::string& notice : notices.Lines()) {
    err << "tovirel-cli: " << notice << '\n';
  }
  // Finding no balance still counts as a finished run; the message above tells of it.
  return kExitDone;
}

}  // namespace

// With --float the work goes to RunFloat, which returns its own exit status. Otherwise the range
// is searched for peaks or for the target force, each solution is written as a row and handed to
// run, and run.Finish gives the status.
int RunSolve(const CommandLine& line, std::ostream& out, std::ostream& err) {
  CommandRun run(line, err, "solve");
  const core::Configuration base = run.ReadInputs();
  const OutputUnits units(line.units);
  // Solving for s searches in gap mode, any other variable in centre distance. The mode also
  // decides which distance the second column shows.
  const core::calculation::DistanceMode mode =
      line.variable == SweepVariable::kS ? core::calculation::DistanceMode::kGap
                                         : core::calculation::DistanceMode::kCentreDistance;
  if (line.floating) {
    return RunFloat(line, base, units, mode, out, err);
  }
  const studies::SolveRange range{mode, line.from, line.to, line.count, line.threads};
  // line.target is read only here, without --peak and after --float has returned, so it must be
  // set in just that case.
  const studies::SolveOutcome outcome =
      line.peak ? studies::SolveForPeaks(base, range, PhysicsOf(line), line.style)
                : studies::SolveForForce(base, range, *line.target, PhysicsOf(line), line.style);
  // The first failing grid point, named by its value.
  const auto firstFailure = [&] {
    // Unlike the search for balances, this outcome keeps the whole result of the failing point, so
    // its distance and reason are read from it without computing it again.
    const PointResult& first = *outcome.firstFailure;
    const long double value = line.variable == SweepVariable::kS ? first.m.s : first.m.dZ;
    return "the first (" +
           units.Equation(SweepVariableName(line.variable), Quantity::kLength, value) +
           ") with: " + (first.Problems().empty() ? "no exact force" : first.Problems());
  };
  // This comes before the header, so a range that fails throughout writes no CSV at all.
  if (outcome.failedPoints == outcome.gridPoints) {
    err << "tovirel-cli: solve: all " << outcome.gridPoints << " grid points of "
        << RangeText(line, units) << " fail, " << firstFailure() << '\n';
    const PointResult& first = *outcome.firstFailure;
    // The first failure alone decides the status for the whole range: one marked as a fault, or a
    // lost F12, gives kExitFault, and anything else counts as refused input.
    return (first.failure && first.failure->fault) || first.Lost(Result::kF12) ? kExitFault
                                                                               : kExitRefused;
  }

  // The header is written even when no solution follows, so an empty answer is still a valid
  // table.
  WriteHeader(line, mode, units, out);
  for (const studies::Solution& s : outcome.solutions) {
    WriteRow(line, s, mode, units, out);
    run.Add(s.point);
  }
  // The solutions already written stand; this warns that some may be missing, because the search
  // does not cross a failed point.
  if (outcome.failedPoints > 0) {
    err << "tovirel-cli: solve: " << outcome.failedPoints << " of the " << outcome.gridPoints
        << " grid points fail, " << firstFailure() << "; no solution is sought across them\n";
  }
  // No solution is a message and not an error of its own. It names the number of steps because the
  // result holds for that grid, and the target is given in N whatever the output units are.
  if (outcome.solutions.empty()) {
    err << "tovirel-cli: solve: "
        << (line.peak ? std::string("no point with a force")
                      : "F12 = " + numeric::MessageNumberFormat(*line.target, ".") + " N nowhere")
        << " in " << RangeText(line, units) << " (on a grid of " << line.count << " steps)\n";
  }
  return run.Finish();
}

}  // namespace cli
