// sweep: CSV of the results over the grid, the stiffness, and optionally a chart of them. Each
// row is written as soon as its point and every point before it are done (a row with a
// stiffness waits for the point after it too).
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "charts/line_chart.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/failure_summary.h"
#include "cli/live_output.h"
#include "cli/output_units.h"
#include "cli/point_stream.h"
#include "cli/proximity.h"
#include "cli/result_columns.h"
#include "cli/sweep.h"

namespace cli {
namespace {

bool MovesMagnet2(SweepVariable v) {
  return v == SweepVariable::kS || v == SweepVariable::kDZ;
}

// A calculated point with what its neighbours' stiffness needs: its fixed-rule force.
struct SweepPoint {
  PointResult p;
  ForceAt force;
};

SweepPoint MakeSweepPoint(long double v, PointResult&& p) {
  SweepPoint point{std::move(p), {v, std::nullopt}};
  if (!point.p.error) {
    point.force.force = point.p.Value(Result::kF12);
  }
  return point;
}

std::string Optional(const std::optional<long double>& value, const OutputUnits& units) {
  return value ? units.Full(Quantity::kStiffness, *value) : "";
}

void WriteHeader(SweepVariable variable, calculation::DistanceMode mode, bool exact,
                 const OutputUnits& units, std::ostream& out) {
  const bool gap = mode == calculation::DistanceMode::kGap;
  std::vector<std::string> header{units.Column(SweepVariableName(variable), Quantity::kLength),
                                  units.Column(gap ? "dZ" : "s", Quantity::kLength)};
  AppendFixedHeader(header, units);
  // The fixed rules' k is the difference quotient between grid neighbours, so it depends on the
  // grid, and is named for it; the exact k is the exact force's derivative at each point.
  header.push_back(units.Column("grid k", Quantity::kStiffness));
  if (exact) {
    AppendExactHeader(header, units);
    header.push_back(units.Column("exact k", Quantity::kStiffness));
  }
  header.push_back("error");
  out << CsvRow(header);
}

// The row of `at`; the stiffness, where the sweep has one, from the points beside it (nullptr
// at an end).
void WriteRow(const SweepPoint* before, const SweepPoint& at, const SweepPoint* after,
              bool stiffness, calculation::DistanceMode mode, bool exact, const OutputUnits& units,
              std::ostream& out) {
  const PointResult& p = at.p;
  std::vector<std::string> row{
      units.Full(Quantity::kLength, at.force.v),
      p.distancesKnown ? units.Full(Quantity::kLength, calculation::OtherDistance(p.m, mode)) : ""};
  AppendFixedValues(row, p, units);
  row.push_back(stiffness
                    ? Optional(StiffnessAt(before != nullptr ? &before->force : nullptr, at.force,
                                           after != nullptr ? &after->force : nullptr),
                               units)
                    : "");
  if (exact) {
    AppendExactValues(row, p, units);
    row.push_back(stiffness && p.exact ? Optional(p.exact->K12, units) : "");
  }
  row.push_back(p.error.value_or(""));
  out << CsvRow(row);
}

// A line of the chart and the value it takes from a point.
struct ChartLine {
  charts::LineSeries series;
  long double (*value)(const PointResult&);
};

// The force against a distance, or the field's components against the field point's place.
std::vector<ChartLine> ChartLines(SweepVariable variable, bool exact) {
  std::vector<ChartLine> lines;
  const auto add = [&](const char* name, int color, bool exactLine,
                       long double (*value)(const PointResult&)) {
    lines.push_back({{name, {}, color, exactLine}, value});
  };
  if (MovesMagnet2(variable)) {
    add("F12", 0, false, [](const PointResult& p) { return p.Value(Result::kF12); });
    if (exact) {
      add("F12 exact", 1, true, [](const PointResult& p) { return p.exact->F12; });
    }
    return lines;
  }
  add("B12x", 0, false, [](const PointResult& p) { return p.Value(Result::kB12x); });
  add("B12z", 1, false, [](const PointResult& p) { return p.Value(Result::kB12z); });
  add("B12", 2, false, [](const PointResult& p) { return p.Value(Result::kB12); });
  if (exact) {
    add("B12x exact", 0, true, [](const PointResult& p) { return p.exact->B12x; });
    add("B12z exact", 1, true, [](const PointResult& p) { return p.exact->B12z; });
    add("B12 exact", 2, true, [](const PointResult& p) { return p.exact->B12; });
  }
  return lines;
}

// The chart's data, gathered point by point.
class SweepChart {
 public:
  SweepChart(SweepVariable variable, bool exact, const OutputUnits& units)
      : lines_(ChartLines(variable, exact)),
        units_(units),
        shown_(MovesMagnet2(variable) ? Quantity::kForce : Quantity::kInduction) {
    chart_.xLabel = units.Axis(SweepVariableName(variable), Quantity::kLength);
    chart_.yLabel = units.Axis(MovesMagnet2(variable) ? "F12" : "B", shown_);
  }
  void Add(long double v, const PointResult& p) {
    chart_.x.push_back(static_cast<double>(units_.Convert(Quantity::kLength, v)));
    for (ChartLine& line : lines_) {
      const bool shown = !p.error && (!line.series.dashed || p.exact);
      line.series.y.push_back(
          shown ? std::optional(static_cast<double>(units_.Convert(shown_, line.value(p))))
                : std::nullopt);
    }
  }
  charts::LineChart Chart() && {
    for (ChartLine& line : lines_) {
      chart_.series.push_back(std::move(line.series));
    }
    return std::move(chart_);
  }

 private:
  std::vector<ChartLine> lines_;
  OutputUnits units_;
  Quantity shown_;
  charts::LineChart chart_;
};

}  // namespace

int RunSweep(const CommandLine& line, const ChartWriters& charts, std::ostream& out,
             std::ostream& err) {
  const Configuration base = ReadConfiguration(line.inputs, "--");
  for (const std::string& note : base.notes) {
    err << "tovirel-cli: " << note << '\n';
  }
  const calculation::DistanceMode mode = AtSweepValue(base, line.variable, 0).mode;
  const bool stiffness = MovesMagnet2(line.variable);
  const auto value = [&](std::size_t i) { return GridValue(line.from, line.to, line.count, i); };
  const OutputUnits units(line.units);
  std::optional<SweepChart> chart;
  if (line.plotFile) {
    if (!charts.line) {
      err << "tovirel-cli: --plot: this build of the tool draws no charts\n";
      return kExitFault;
    }
    chart.emplace(line.variable, line.exact, units);
  }

  WriteHeader(line.variable, mode, line.exact, units, out);
  LiveOutput live(out, line.progress ? &err : nullptr, line.count, "points");
  ProximityNotices notices;
  FailureSummary failures("sweep", "points");
  // The points whose rows wait for a neighbour's force: the newest and the one before it.
  std::deque<SweepPoint> kept;
  SharedForce shared;
  const auto write = [&](const SweepPoint* before, const SweepPoint& at, const SweepPoint* after) {
    WriteRow(before, at, after, stiffness, mode, line.exact, units, out);
    live.RowWritten();
  };
  CalculatePoints({
      .count = line.count,
      .at = [&](std::size_t i) { return AtSweepValue(base, line.variable, value(i)); },
      .exact = line.exact,
      // Moving the field point leaves the force as it is: computed once.
      .sharedForce = MovesMagnet2(line.variable) ? nullptr : &shared,
      .use =
          [&](std::size_t i, PointResult& p) {
            notices.Add(p);
            failures.Add(p);
            if (chart) {
              chart->Add(value(i), p);
            }
            kept.push_back(MakeSweepPoint(value(i), std::move(p)));
            if (!stiffness) {
              write(nullptr, kept.back(), nullptr);
              kept.pop_front();
              return;
            }
            if (kept.size() >= 2) {
              const std::size_t n = kept.size();
              write(n == 3 ? &kept[0] : nullptr, kept[n - 2], &kept[n - 1]);
            }
            if (kept.size() == 3) {
              kept.pop_front();
            }
          },
      .idle = [&] { live.Idle(); },
  });
  if (!kept.empty()) {
    write(kept.size() == 2 ? &kept[0] : nullptr, kept.back(), nullptr);
  }
  live.End();

  for (const std::string& notice : notices.Lines()) {
    err << "tovirel-cli: " << notice << '\n';
  }
  if (const std::optional<int> status = failures.Report(err)) {
    return *status;  // and no empty chart
  }
  if (chart) {
    try {
      charts.line(std::move(*chart).Chart(), *line.plotFile);
    } catch (const charts::ChartError& error) {
      err << "tovirel-cli: " << error.what() << '\n';
      return kExitFault;
    }
  }
  return kExitDone;
}

}  // namespace cli
