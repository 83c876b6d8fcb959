// sweep: CSV of the results over the grid, the stiffness, and optionally a chart of them.
#include <string>
#include <vector>

#include "charts/line_chart.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/failure_summary.h"
#include "cli/full_number.h"
#include "cli/proximity.h"
#include "cli/result_columns.h"
#include "cli/sweep.h"

namespace cli {
namespace {

bool MovesMagnet2(SweepVariable v) {
  return v == SweepVariable::kS || v == SweepVariable::kDZ;
}

// The fixed-rule force of each point; none where the point has no result.
std::vector<std::optional<long double>> Forces(const SweepResult& sweep) {
  std::vector<std::optional<long double>> force(sweep.points.size());
  for (std::size_t i = 0; i < force.size(); ++i) {
    const PointResult& p = sweep.points[i];
    if (!p.error) {
      force[i] = p.Value(Result::kF12);
    }
  }
  return force;
}

std::string Optional(const std::optional<long double>& value, const OutputUnits& units) {
  return value ? units.Full(Quantity::kStiffness, *value) : "";
}

void WriteCsv(const SweepResult& sweep, SweepVariable variable, calculation::DistanceMode mode,
              bool exact, const OutputUnits& units, std::ostream& out) {
  const bool gap = mode == calculation::DistanceMode::kGap;
  const bool stiffness = MovesMagnet2(variable);
  // The fixed rules' k is the difference quotient between grid neighbours, so it depends on the
  // grid, and is named for it; the exact k is the exact force's derivative at each point.
  std::vector<std::optional<long double>> k;
  if (stiffness) {
    k = Stiffness(sweep.grid, Forces(sweep));
  }

  std::vector<std::string> header{units.Column(SweepVariableName(variable), Quantity::kLength),
                                  units.Column(gap ? "dZ" : "s", Quantity::kLength)};
  AppendFixedHeader(header, units);
  header.push_back(units.Column("grid k", Quantity::kStiffness));
  if (exact) {
    AppendExactHeader(header, units);
    header.push_back(units.Column("exact k", Quantity::kStiffness));
  }
  header.push_back("error");
  out << CsvRow(header);

  for (std::size_t i = 0; i < sweep.grid.size(); ++i) {
    const PointResult& p = sweep.points[i];
    std::vector<std::string> row{
        units.Full(Quantity::kLength, sweep.grid[i]),
        p.distancesKnown ? units.Full(Quantity::kLength, calculation::OtherDistance(p.m, mode))
                         : ""};
    AppendFixedValues(row, p, units);
    row.push_back(stiffness ? Optional(k[i], units) : "");
    if (exact) {
      AppendExactValues(row, p, units);
      row.push_back(stiffness && p.exact ? Optional(p.exact->K12, units) : "");
    }
    row.push_back(p.error.value_or(""));
    out << CsvRow(row);
  }
}

std::optional<double> Shown(const PointResult& p, long double value) {
  return p.error ? std::nullopt : std::optional<double>(static_cast<double>(value));
}

// The force against a distance, or the field's components against the field point's place.
charts::LineChart MakePlot(const SweepResult& sweep, SweepVariable variable, bool exact,
                           const OutputUnits& units) {
  charts::LineChart plot;
  plot.xLabel = units.Axis(SweepVariableName(variable), Quantity::kLength);
  for (const long double v : sweep.grid) {
    plot.x.push_back(static_cast<double>(units.Convert(Quantity::kLength, v)));
  }
  const Quantity shown = MovesMagnet2(variable) ? Quantity::kForce : Quantity::kInduction;
  const auto add = [&](const std::string& name, int color, bool exactSeries, auto value) {
    charts::LineSeries s{name, {}, color, exactSeries};
    for (const PointResult& p : sweep.points) {
      s.y.push_back(exactSeries && !p.exact ? std::nullopt
                                            : Shown(p, units.Convert(shown, value(p))));
    }
    plot.series.push_back(std::move(s));
  };
  if (MovesMagnet2(variable)) {
    plot.yLabel = units.Axis("F12", shown);
    add("F12", 0, false, [](const PointResult& p) { return p.Value(Result::kF12); });
    if (exact) {
      add("F12 exact", 1, true, [](const PointResult& p) { return p.exact->F12; });
    }
    return plot;
  }
  plot.yLabel = units.Axis("B", shown);
  add("B12x", 0, false, [](const PointResult& p) { return p.Value(Result::kB12x); });
  add("B12z", 1, false, [](const PointResult& p) { return p.Value(Result::kB12z); });
  add("B12", 2, false, [](const PointResult& p) { return p.Value(Result::kB12); });
  if (exact) {
    add("B12x exact", 0, true, [](const PointResult& p) { return p.exact->B12x; });
    add("B12z exact", 1, true, [](const PointResult& p) { return p.exact->B12z; });
    add("B12 exact", 2, true, [](const PointResult& p) { return p.exact->B12; });
  }
  return plot;
}

}  // namespace

int RunSweep(const CommandLine& line, const ChartWriters& charts, std::ostream& out,
             std::ostream& err) {
  const Configuration base = ReadConfiguration(line.inputs, "--");
  for (const std::string& note : base.notes) {
    err << "tovirel-cli: " << note << '\n';
  }
  const SweepResult sweep =
      CalculateSweep(base, line.variable, SweepGrid(line.from, line.to, line.count), line.exact);
  const calculation::DistanceMode mode = AtSweepValue(base, line.variable, 0).mode;
  const OutputUnits units(line.units);
  WriteCsv(sweep, line.variable, mode, line.exact, units, out);

  ProximityNotices notices;
  FailureSummary failures("sweep", "points");
  for (const PointResult& p : sweep.points) {
    notices.Add(p);
    failures.Add(p);
  }
  for (const std::string& notice : notices.Lines()) {
    err << "tovirel-cli: " << notice << '\n';
  }
  if (const std::optional<int> status = failures.Report(err)) {
    return *status;  // and no empty chart
  }
  if (line.plotFile) {
    if (!charts.line) {
      err << "tovirel-cli: --plot: this build of the tool draws no charts\n";
      return kExitFault;
    }
    try {
      charts.line(MakePlot(sweep, line.variable, line.exact, units), *line.plotFile);
    } catch (const charts::ChartError& error) {
      err << "tovirel-cli: " << error.what() << '\n';
      return kExitFault;
    }
  }
  return kExitDone;
}

}  // namespace cli
