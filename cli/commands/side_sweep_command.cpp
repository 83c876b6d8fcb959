// sweep gap: the pull of magnet 1 on the ideal steel plate over a range of gaps; sweep offset: the
// forces and torque on magnet 2 over a range of sideways offsets. Both on the exact physics (the
// pull with --real also the real magnet's), CSV rows in order and optionally a chart.
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "charts/line_chart.h"
#include "cli/calculation/sweep.h"
#include "cli/commands/command_run.h"
#include "cli/commands/commands.h"
#include "cli/commands/plate_pull_run.h"
#include "cli/input/csv.h"
#include "cli/output/chart_title.h"
#include "cli/output/result_columns.h"
#include "cli/output/side_force_output.h"
#include "core/calculation.h"
#include "exact/offset_force.h"

namespace cli {
namespace {

using SideValue = std::optional<double>;

// The first line of the magnets' lines: magnet 1's, without its orientation (either pole may
// face the plate).
std::string Magnet1Line(const core::Configuration& c, const OutputUnits& units) {
  // If there is no line break, find gives npos and substr keeps the whole text.
  const std::string lines = MagnetLines(c, c.m, units);
  std::string line = lines.substr(0, lines.find('\n'));
  // The last occurrence is taken and everything from it to the end of the line is dropped; a line
  // without the phrase comes back unchanged.
  const std::size_t pole = line.rfind(", north pole");
  return pole == std::string::npos ? line : line.substr(0, pole);
}

// An empty value stays empty, so a failed point still fills its place in a series. The conversion
// is passed as a plain function, which lets Force and Torque share this path, and the value
// narrows to double only after it is converted.
SideValue Drawn(const std::optional<long double>& si,
                long double (*convert)(const OutputUnits&, long double), const OutputUnits& units) {
  return si ? SideValue(static_cast<double>(convert(units, *si))) : std::nullopt;
}

long double Force(const OutputUnits& units, long double si) {
  return units.Convert(Quantity::kForce, si);
}

// Each gap is computed, written as a CSV row and added to the chart in the same pass. A failed
// pull costs its cell and puts a reason in the error column; the sweep goes on, and it ends as a
// fault only if the ideal pull failed at every gap.
int SweepGap(const CommandLine& line, CommandRun& run, const core::Configuration& c,
             const ChartWriters& charts, std::ostream& out, std::ostream& err) {
  if (const std::optional<std::string> refused = PullRefusal(c, line.style)) {
    err << "tovirel-cli: " << *refused << '\n';
    return kExitRefused;
  }
  const OutputUnits units(line.units);
  charts::LineChart chart;
  chart.title =
      "pull of magnet 1 on an ideal steel plate against the gap\n" + Magnet1Line(c, units);
  chart.xLabel = units.Axis("gap", Quantity::kLength);
  charts::LineSeries pulls{"pull", {}, 0, false}, realPulls{"real pull", {}, 1, false};
  std::vector<std::string> header{units.Column("gap", Quantity::kLength),
                                  units.Column("pull", Quantity::kForce)};
  // The optional column stands between pull and error, and the loop below adds its cells in that
  // same order; change both together.
  if (line.real) {
    header.push_back(units.Column("real pull", Quantity::kForce));
  }
  header.push_back("error");
  out << CsvRow(header);
  CsvRowBuffer row;
  std::size_t failed = 0;
  for (std::size_t i = 0; i < line.count; ++i) {
    const long double gap = GridValue(line.from, line.to, line.count, i);
    std::string why;
    const std::optional<long double> pull = PlatePullOf(c, gap, &why);
    AddFull(row, units, Quantity::kLength, gap);
    if (pull) {
      AddFull(row, units, Quantity::kForce, *pull);
    } else {
      // The empty cell holds the column's place, so the later cells stay under their headers. Only
      // ideal pulls count as failed; a real pull that fails does not.
      row.Add("");
      ++failed;
    }
    // Both reasons can land in one cell, as "pull: A; real pull: B". The separator is added only
    // when the first part is there.
    std::string error = why.empty() ? "" : "pull: " + why;
    if (line.real) {
      std::string realWhy;
      const std::optional<long double> real = RealPlatePullOf(c, gap, &realWhy);
      if (real) {
        AddFull(row, units, Quantity::kForce, *real);
      } else {
        row.Add("");
        error += (error.empty() ? "" : "; ") + ("real pull: " + realWhy);
      }
      realPulls.y.push_back(Drawn(real, Force, units));
    }
    row.Add(error);
    row.WriteTo(out);
    // The x value is added for failed gaps too, matching the empty y values, so the entries of x
    // and y stay paired by index.
    chart.x.push_back(static_cast<double>(units.Convert(Quantity::kLength, gap)));
    pulls.y.push_back(Drawn(pull, Force, units));
  }
  std::vector<charts::LineSeries> drawn{std::move(pulls)};
  // Without --real the series has no y values at all while x has one for each gap, so it is left
  // out.
  if (line.real) {
    drawn.push_back(std::move(realPulls));
  }
  chart.panels.push_back({units.Axis("pull", Quantity::kForce), std::move(drawn), true});
  // The rows, with their reasons, are already written by now; this decides only the message and
  // the exit status, and the chart is skipped.
  if (failed == line.count) {
    err << "tovirel-cli: sweep gap: no pull could be computed\n";
    return kExitFault;
  }
  // The callback moves the chart out, so it can serve for one call only.
  return run.Finish([&] {
    if (line.plotFile) {
      DrawLineChart(charts, line, std::move(chart));
    }
  });
}

long double Torque(const OutputUnits& units, long double si) {
  return TorqueIn(units, si);
}

// The checks run once, before the header; after that a failure belongs to a single offset and its
// row. The forces and the torque of an offset come from one calculation, so they are present or
// missing together.
int SweepOffset(const CommandLine& line, CommandRun& run, const core::Configuration& c,
                const ChartWriters& charts, std::ostream& out, std::ostream& err) {
  // The distance is stored in a copy because c is const. The checks, the s in the title and the
  // forces all read this copy, so StoreDistance has to come first.
  model::MagnetSystem m = c.m;
  core::calculation::StoreDistance(m, c.mode, c.entered);
  if (const auto refused = core::FailedCheckMessage(m, c.mode, line.style)) {
    err << "tovirel-cli: " << *refused << '\n';
    return kExitRefused;
  }
  const OutputUnits units(line.units);
  // The range may run downward, so the larger end is checked rather than the last one: from 0.02
  // to 0.005 the check is made at 0.02.
  const long double largest = std::fmax(line.from, line.to);
  if (const auto refused = OffsetRefusal(m, largest, units)) {
    // The refusal's own opening is cut off and its text kept from "at e" on, so OffsetRefusal's
    // message has to keep that phrase.
    err << "tovirel-cli: sweep offset: " << refused->substr(refused->find("at e")) << '\n';
    return kExitRefused;
  }
  charts::LineChart chart;
  chart.title = "forces on magnet 2 against its sideways offset, s = " + LengthText(m.s, units) +
                "\n" + MagnetLines(c, c.m, units);
  chart.xLabel = units.Axis("offset e", Quantity::kLength);
  charts::LineSeries fx{"Fx", {}, 0, false}, fz{"Fz", {}, 1, false}, torque{"torque", {}, 2, false};
  out << CsvRow({units.Column("offset", Quantity::kLength), units.Column("Fx", Quantity::kForce),
                 units.Column("Fz", Quantity::kForce),
                 "torque [" + std::string(TorqueUnit(units)) + "]", "error"});
  CsvRowBuffer row;
  std::size_t failed = 0;
  for (std::size_t i = 0; i < line.count; ++i) {
    const long double e = GridValue(line.from, line.to, line.count, i);
    std::optional<exact::OffsetForces> f;
    std::string why;
    // An exception at one offset becomes that row's error text and leaves f empty, so the
    // remaining offsets are still computed.
    try {
      f = exact::ExactOffsetForces(m, e);
    } catch (const std::exception& error) {
      why = error.what();
    }
    AddFull(row, units, Quantity::kLength, e);
    if (f) {
      AddFull(row, units, Quantity::kForce, f->Fx);
      AddFull(row, units, Quantity::kForce, f->Fz);
      // TorqueIn has already converted the torque, so a default OutputUnits is passed here; with
      // units the force conversion would be applied on top of it.
      AddFull(row, OutputUnits(), Quantity::kForce, TorqueIn(units, f->torque));
    } else {
      // Three empty cells, for Fx, Fz and torque, keep the reason in the error column.
      row.Add("");
      row.Add("");
      row.Add("");
      ++failed;
    }
    row.Add(why.empty() ? "" : "offset forces: " + why);
    row.WriteTo(out);
    chart.x.push_back(static_cast<double>(units.Convert(Quantity::kLength, e)));
    fx.y.push_back(f ? Drawn(f->Fx, Force, units) : std::nullopt);
    fz.y.push_back(f ? Drawn(f->Fz, Force, units) : std::nullopt);
    torque.y.push_back(f ? Drawn(f->torque, Torque, units) : std::nullopt);
  }
  // Fx and Fz share a panel because they share a unit; the torque has another and gets its own
  // panel over the same x values.
  chart.panels.push_back({units.Axis("F", Quantity::kForce), {std::move(fx), std::move(fz)}, true});
  chart.panels.push_back({"torque, " + std::string(TorqueUnit(units)), {std::move(torque)}, true});
  if (failed == line.count) {
    err << "tovirel-cli: sweep offset: no force could be computed\n";
    return kExitFault;
  }
  return run.Finish([&] {
    if (line.plotFile) {
      DrawLineChart(charts, line, std::move(chart));
    }
  });
}

}  // namespace

// The inputs are read once here and handed to one of the two sweeps. Any variable other than kGap
// goes to the offset sweep.
int RunSideSweep(const CommandLine& line, const ChartWriters& charts, std::ostream& out,
                 std::ostream& err) {
  CommandRun run(line, err, "sweep");
  const core::Configuration c = run.ReadInputs();
  // This is asked before either sweep starts, so a run that stops here has written no rows.
  if (!run.ChartPossible(bool(charts.line))) {
    return kExitFault;
  }
  return line.variable == SweepVariable::kGap ? SweepGap(line, run, c, charts, out, err)
                                              : SweepOffset(line, run, c, charts, out, err);
}

}  // namespace cli
