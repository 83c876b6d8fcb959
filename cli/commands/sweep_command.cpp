// sweep: CSV of the results over the grid, the stiffness, and optionally a chart of them. Each
// row is written as soon as its point and every point before it are done (a row with a
// stiffness waits for the point after it too).
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "charts/line_chart.h"
#include "cli/calculation/point_stream.h"
#include "cli/calculation/sweep.h"
#include "cli/commands/command_run.h"
#include "cli/commands/commands.h"
#include "cli/input/csv.h"
#include "cli/output/chart_title.h"
#include "cli/output/demagnetisation_columns.h"
#include "cli/output/live_output.h"
#include "cli/output/output_units.h"
#include "cli/output/result_columns.h"
#include "model/frame.h"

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
  if (!point.p.failure && !point.p.Lost(Result::kF12)) {
    point.force.force = point.p.Value(Result::kF12);
  }
  return point;
}

void AddOptional(CsvRowBuffer& row, const std::optional<long double>& value,
                 const OutputUnits& units) {
  if (value) {
    AddFull(row, units, Quantity::kStiffness, *value);
  } else {
    row.Add("");
  }
}

void WriteHeader(SweepVariable variable, core::calculation::DistanceMode mode, bool exact,
                 bool real, bool demagnetisation, const OutputUnits& units, std::ostream& out) {
  const bool gap = mode == core::calculation::DistanceMode::kGap;
  // A temperature sweep writes the remanences it used where the others write the other distance.
  std::vector<std::string> header =
      IsTemperature(variable)
          ? std::vector<std::string>{units.Column(SweepVariableName(variable),
                                                  Quantity::kTemperature),
                                     units.Column("Br1", Quantity::kInduction),
                                     units.Column("Br2", Quantity::kInduction)}
          : std::vector<std::string>{units.Column(SweepVariableName(variable), Quantity::kLength),
                                     units.Column(gap ? "dZ" : "s", Quantity::kLength)};
  AppendFixedHeader(header, units);
  // The fixed rules' k is the difference quotient between grid neighbours, so it depends on the
  // grid, and is named for it; the exact k is the exact force's derivative at each point.
  if (!IsTemperature(variable)) {
    header.push_back(units.Column("grid k", Quantity::kStiffness));
  }
  if (exact) {
    AppendExactHeader(header, units);
    if (!IsTemperature(variable)) {
      header.push_back(units.Column("exact k", Quantity::kStiffness));
    }
  }
  if (real) {
    header.push_back(units.Column("real F12", Quantity::kForce));
  }
  if (demagnetisation) {
    AppendDemagnetisationHeader(header);
  }
  header.push_back("error");
  out << CsvRow(header);
}

// The row of a point, with its grid stiffness where the sweep has one, built in `row`.
void WriteRow(const SweepPoint& at, SweepVariable variable, const std::optional<long double>& gridK,
              core::calculation::DistanceMode mode, bool exact, bool real, bool demagnetisation,
              const OutputUnits& units, CsvRowBuffer& row, std::ostream& out) {
  const PointResult& p = at.p;
  const bool stiffness = MovesMagnet2(variable);
  const bool temperature = IsTemperature(variable);
  if (temperature) {
    AddFull(row, units, Quantity::kTemperature, at.force.v);
    AddFull(row, units, Quantity::kInduction, p.m.Br1);
    AddFull(row, units, Quantity::kInduction, p.m.Br2);
  } else {
    AddFull(row, units, Quantity::kLength, at.force.v);
    if (p.distancesKnown) {
      AddFull(row, units, Quantity::kLength, core::calculation::OtherDistance(p.m, mode));
    } else {
      row.Add("");
    }
  }
  AppendFixedValues(row, p, units);
  if (!temperature) {
    AddOptional(row, stiffness ? gridK : std::nullopt, units);
  }
  if (exact) {
    AppendExactValues(row, p, units);
    if (!temperature) {
      AddOptional(row, stiffness && p.exact ? p.exact->K12 : std::nullopt, units);
    }
  }
  if (real) {
    if (p.real) {
      AddFull(row, units, Quantity::kForce, p.real->F12);
    } else {
      row.Add("");
    }
  }
  if (demagnetisation) {
    AppendDemagnetisationValues(row, p);
  }
  row.Add(p.Problems());
  row.WriteTo(out);
}

using Value = std::optional<long double>;

// A line of the chart: its panel, and the value it takes from a row.
struct ChartLine {
  std::size_t panel;
  charts::LineSeries series;
  Quantity quantity;
  Value (*value)(const PointResult&, const Value& gridK);
};

Value Fixed(const PointResult& p, Result which) {
  // Nothing where the result is lost, and for the angle of a field of 0.
  return p.failure || std::isnan(p.Value(which)) ? std::nullopt : Value(p.Value(which));
}

Value Exact(const PointResult& p, long double ExactValues::*member) {
  return p.exact ? Value((*p.exact).*member) : std::nullopt;
}

// A force sweep draws the force and, below it, the stiffness; a field sweep the field's
// components. Exact values are dashed, in the colour of their fixed-rule line.
std::vector<ChartLine> ChartLines(SweepVariable variable, bool exact, bool real) {
  std::vector<ChartLine> lines;
  const auto add = [&](std::size_t panel, const char* name, int color, bool exactLine,
                       Quantity quantity, Value (*value)(const PointResult&, const Value&)) {
    lines.push_back({panel, {name, {}, color, exactLine}, quantity, value});
  };
  // The real magnets' force, in the second colour, beside the force's other lines.
  const auto addReal = [&] {
    if (real) {
      add(0, "F12 real", 1, false, Quantity::kForce, [](const PointResult& p, const Value&) {
        return p.real ? Value(p.real->F12) : std::nullopt;
      });
    }
  };
  if (IsTemperature(variable)) {
    add(0, "F12", 0, false, Quantity::kForce,
        [](const PointResult& p, const Value&) { return Fixed(p, Result::kF12); });
    if (exact) {
      add(0, "F12 exact", 0, true, Quantity::kForce,
          [](const PointResult& p, const Value&) { return Exact(p, &ExactValues::F12); });
    }
    addReal();
    return lines;
  }
  if (MovesMagnet2(variable)) {
    add(0, "F12", 0, false, Quantity::kForce,
        [](const PointResult& p, const Value&) { return Fixed(p, Result::kF12); });
    add(1, "grid k", 2, false, Quantity::kStiffness,
        [](const PointResult&, const Value& k) { return k; });
    if (exact) {
      add(0, "F12 exact", 0, true, Quantity::kForce,
          [](const PointResult& p, const Value&) { return Exact(p, &ExactValues::F12); });
      add(1, "k exact", 2, true, Quantity::kStiffness,
          [](const PointResult& p, const Value&) { return p.exact ? p.exact->K12 : std::nullopt; });
    }
    addReal();
    return lines;
  }
  add(0, "B12x", 0, false, Quantity::kInduction,
      [](const PointResult& p, const Value&) { return Fixed(p, Result::kB12x); });
  add(0, "B12z", 1, false, Quantity::kInduction,
      [](const PointResult& p, const Value&) { return Fixed(p, Result::kB12z); });
  add(0, "B12", 2, false, Quantity::kInduction,
      [](const PointResult& p, const Value&) { return Fixed(p, Result::kB12); });
  if (exact) {
    add(0, "B12x exact", 0, true, Quantity::kInduction,
        [](const PointResult& p, const Value&) { return Exact(p, &ExactValues::B12x); });
    add(0, "B12z exact", 1, true, Quantity::kInduction,
        [](const PointResult& p, const Value&) { return Exact(p, &ExactValues::B12z); });
    add(0, "B12 exact", 2, true, Quantity::kInduction,
        [](const PointResult& p, const Value&) { return Exact(p, &ExactValues::B12); });
  }
  return lines;
}

// ", s = 1 mm, dZ = 21 mm": how far apart the magnets are where the sweep does not move them.
std::string DistancesText(const core::Configuration& base, const OutputUnits& units) {
  model::MagnetSystem m = base.m;
  try {
    core::calculation::StoreDistance(m, base.mode, base.entered);
    return ", s = " + LengthText(m.s, units) + ", dZ = " + LengthText(m.dZ, units);
  } catch (const numeric::ArithmeticFault&) {
    return "";  // distances beyond the extended range: the points' error column says so
  }
}

// What the chart shows, and for which configuration: the magnets (with their temperatures), for
// a temperature sweep how far apart they are, and for a field sweep where the field point moves
// too.
std::string ChartTitle(const core::Configuration& base, SweepVariable variable,
                       const OutputUnits& units) {
  std::string what;
  if (IsTemperature(variable)) {
    const std::string magnets = variable == SweepVariable::kT1   ? "magnet 1 (Br1"
                                : variable == SweepVariable::kT2 ? "magnet 2 (Br2"
                                                                 : "both magnets (Br1, Br2";
    what = std::string("F12 on magnet 2 against ") + SweepVariableName(variable) +
           ", the temperature of " + magnets + " below at 20 C)" + DistancesText(base, units);
  } else if (MovesMagnet2(variable)) {
    what =
        std::string("F12 on magnet 2 and its stiffness k against ") + SweepVariableName(variable);
  } else {
    const bool alongX = variable == SweepVariable::kX;
    what = std::string("B12 against ") + SweepVariableName(variable) + " at " +
           (alongX ? "z = " : "x = ") + LengthText(alongX ? base.m.z0 : base.m.x0, units) +
           DistancesText(base, units);
  }
  return what + "\n" + MagnetLines(base, base.m, units);
}

// A temperature sweep's marks at the maximum working temperature of each magnet it heats whose
// material gives one: "magnet 1: Tmax 80 C (N42)", one mark for both where they share it.
std::vector<charts::XMarker> WorkingTemperatureMarkers(const core::Configuration& base,
                                                       SweepVariable variable) {
  struct Limit {
    int magnet;
    long double Tmax;
    std::string grade;
  };
  std::vector<Limit> limits;
  const auto add = [&](int magnet, const std::optional<core::Material>& material) {
    if (material && material->Tmax) {
      limits.push_back({magnet, *material->Tmax, material->grade});
    }
  };
  if (variable != SweepVariable::kT2) {
    add(1, base.material1);
  }
  if (variable != SweepVariable::kT1) {
    add(2, base.material2);
  }
  const auto named = [](const Limit& l) {
    return l.grade.empty() ? std::string() : " (" + l.grade + ")";
  };
  std::vector<charts::XMarker> markers;
  if (limits.size() == 2 && limits[0].Tmax == limits[1].Tmax) {
    const std::string grade = limits[0].grade == limits[1].grade ? named(limits[0]) : "";
    return {{static_cast<double>(limits[0].Tmax),
             "magnets 1 and 2: Tmax " + CelsiusText(limits[0].Tmax) + grade}};
  }
  for (const Limit& l : limits) {
    markers.push_back(
        {static_cast<double>(l.Tmax),
         "magnet " + std::to_string(l.magnet) + ": Tmax " + CelsiusText(l.Tmax) + named(l)});
  }
  return markers;
}

// Where the magnets lie along a field coordinate: their height spans along z, the rings' radial
// spans (on both sides of the axis) along x; nothing for a sweep that moves magnet 2.
std::vector<charts::XSpan> MagnetSpans(const core::Configuration& base, SweepVariable variable,
                                       const OutputUnits& units) {
  const auto c = [&](long double v) {
    return static_cast<double>(units.Convert(Quantity::kLength, v));
  };
  if (variable == SweepVariable::kX) {
    const model::MagnetSystem& m = base.m;
    return {{c(m.D11 / 2), c(m.D12 / 2), "magnet 1"},
            {c(-m.D12 / 2), c(-m.D11 / 2), "magnet 1"},
            {c(m.D21 / 2), c(m.D22 / 2), "magnet 2"},
            {c(-m.D22 / 2), c(-m.D21 / 2), "magnet 2"}};
  }
  if (variable == SweepVariable::kZ) {
    model::MagnetSystem m = base.m;
    try {
      core::calculation::StoreDistance(m, base.mode, base.entered);
    } catch (const numeric::ArithmeticFault&) {
      return {};
    }
    return {{c(model::frame::Magnet1Bottom(m)), c(model::frame::Magnet1Top(m)), "magnet 1"},
            {c(model::frame::Magnet2Bottom(m)), c(model::frame::Magnet2Top(m)), "magnet 2"}};
  }
  return {};
}

// What the demagnetisation panels show of each magnet.
enum class DemagnetisationShown { kWorstH, kMargin, kSharePastHcj };

// The demagnetisation check's values: each magnet's margin to Hcj and its worst opposing field
// (for a chart of magnets whose Hcj is unknown) in kA/m, its share past Hcj in percent.
Value DemagnetisationValue(const PointResult& p, int magnet, DemagnetisationShown shown) {
  if (!p.demagnetisation) {
    return std::nullopt;
  }
  const studies::MagnetDemagnetisation& d =
      magnet == 1 ? p.demagnetisation->magnet1 : p.demagnetisation->magnet2;
  if (!d.check || (shown != DemagnetisationShown::kWorstH && !d.Hcj)) {
    return std::nullopt;
  }
  switch (shown) {
    case DemagnetisationShown::kWorstH:
      return d.check->worstH / 1000;
    case DemagnetisationShown::kMargin:
      return d.check->margin / 1000;
    case DemagnetisationShown::kSharePastHcj:
      return d.check->sharePastHcj * 100;
  }
  return std::nullopt;
}

// The chart's data, gathered row by row.
class SweepChart {
 public:
  SweepChart(const core::Configuration& base, SweepVariable variable, bool exact, bool real,
             bool demagnetisation, const OutputUnits& units)
      : lines_(ChartLines(variable, exact, real)),
        units_(units),
        temperature_(IsTemperature(variable)),
        demagnetisation_(demagnetisation) {
    chart_.title = ChartTitle(base, variable, units);
    const bool force = MovesMagnet2(variable) || IsTemperature(variable);
    chart_.xLabel =
        units.Axis(SweepVariableName(variable),
                   IsTemperature(variable) ? Quantity::kTemperature : Quantity::kLength);
    chart_.spans = MagnetSpans(base, variable, units);
    if (IsTemperature(variable)) {
      chart_.markers = WorkingTemperatureMarkers(base, variable);
    }
    chart_.panels.push_back(
        {force ? units.Axis("F12", Quantity::kForce) : units.Axis("B", Quantity::kInduction), {}});
    if (MovesMagnet2(variable)) {
      chart_.panels.push_back({units.Axis("k", Quantity::kStiffness), {}});
    }
  }
  void Add(long double v, const PointResult& p, const Value& gridK) {
    chart_.x.push_back(static_cast<double>(v));  // degrees C, or a length in these units
    if (!temperature_) {
      chart_.x.back() = static_cast<double>(units_.Convert(Quantity::kLength, v));
    }
    for (ChartLine& line : lines_) {
      const Value value = line.value(p, gridK);
      line.series.y.push_back(
          value ? std::optional(static_cast<double>(units_.Convert(line.quantity, *value)))
                : std::nullopt);
    }
    if (demagnetisation_) {
      for (int magnet = 1; magnet <= 2; ++magnet) {
        for (std::size_t shown = 0; shown < kShown; ++shown) {
          const Value value =
              DemagnetisationValue(p, magnet, static_cast<DemagnetisationShown>(shown));
          demagnetisationY_[magnet - 1][shown].push_back(
              value ? std::optional(static_cast<double>(*value)) : std::nullopt);
        }
      }
    }
  }
  charts::LineChart Chart() && {
    for (ChartLine& line : lines_) {
      chart_.panels[line.panel].series.push_back(std::move(line.series));
    }
    if (demagnetisation_) {
      AddDemagnetisationPanel();
    }
    return std::move(chart_);
  }

 private:
  // A panel under the others: each magnet's margin to Hcj, with its zero line (below it, part of
  // the magnet is past Hcj), or where neither magnet's Hcj is known, their worst opposing fields;
  // and where any point has volume past Hcj, a panel of that share. Magnet 2's curves are dashed,
  // so that both show where they coincide (a symmetric pair).
  void AddDemagnetisationPanel() {
    const auto series = [&](DemagnetisationShown shown) {
      return std::array{&demagnetisationY_[0][static_cast<std::size_t>(shown)],
                        &demagnetisationY_[1][static_cast<std::size_t>(shown)]};
    };
    const auto drawn = [&](DemagnetisationShown shown, bool nonZero) {
      const auto ys = series(shown);
      return std::any_of(ys.begin(), ys.end(), [&](const auto* y) {
        return std::any_of(y->begin(), y->end(),
                           [&](const auto& v) { return v.has_value() && (!nonZero || *v > 0); });
      });
    };
    const bool margin = drawn(DemagnetisationShown::kMargin, false);
    const auto panel = [&](DemagnetisationShown shown, const std::string& label,
                           const std::string& what) {
      charts::LinePanel p{label, {}, shown != DemagnetisationShown::kWorstH};
      for (int magnet = 1; magnet <= 2; ++magnet) {
        // Colours apart from the force's and the stiffness's.
        p.series.push_back({what + ", magnet " + std::to_string(magnet),
                            std::move(*series(shown)[magnet - 1]), magnet == 1 ? 1 : 3,
                            magnet == 2});
      }
      chart_.panels.push_back(std::move(p));
    };
    if (margin) {
      panel(DemagnetisationShown::kMargin, "margin to Hcj, kA/m", "margin");
    } else {
      panel(DemagnetisationShown::kWorstH, "worst opposing H, kA/m", "worst H");
    }
    if (drawn(DemagnetisationShown::kSharePastHcj, true)) {
      panel(DemagnetisationShown::kSharePastHcj, "share past Hcj, %", "past Hcj");
    }
  }

  static constexpr std::size_t kShown = 3;

  std::vector<ChartLine> lines_;
  OutputUnits units_;
  bool temperature_;
  bool demagnetisation_;
  // [magnet - 1][DemagnetisationShown]: the values of each magnet's curves.
  std::array<std::array<std::vector<std::optional<double>>, kShown>, 2> demagnetisationY_;
  charts::LineChart chart_;
};

// Each magnet's points with volume past Hcj, and the one with the most: one warning a magnet at
// the end of the sweep rather than one a point.
class PastHcjWarnings {
 public:
  void Add(const PointResult& p, const std::string& where) {
    if (!p.demagnetisation) {
      return;
    }
    for (int magnet = 1; magnet <= 2; ++magnet) {
      const studies::MagnetDemagnetisation& d =
          magnet == 1 ? p.demagnetisation->magnet1 : p.demagnetisation->magnet2;
      std::optional<std::string> warning = studies::DemagnetisationWarning(magnet, d);
      Magnet& m = magnets_[magnet - 1];
      if (!warning) {
        continue;
      }
      ++m.points;
      if (d.check->sharePastHcj > m.share) {
        m = {d.check->sharePastHcj, std::move(*warning), where, m.points};
      }
    }
  }
  std::vector<std::string> Lines(std::size_t count) const {
    std::vector<std::string> lines;
    for (const Magnet& m : magnets_) {
      if (m.points > 0) {
        lines.push_back(m.warning + " (the most along the sweep, at " + m.where + "; past Hcj at " +
                        std::to_string(m.points) + " of " + std::to_string(count) + " points)");
      }
    }
    return lines;
  }

 private:
  struct Magnet {
    long double share = 0;
    std::string warning, where;
    std::size_t points = 0;
  };
  std::array<Magnet, 2> magnets_;
};

}  // namespace

namespace {

// Writes the sweep's rows in order. A sweep that moves magnet 2 gives each row the stiffness
// from the forces of the points beside it, so a row waits for its next neighbour: the newest
// point and the one before it are kept.
class SweepRows {
 public:
  SweepRows(const CommandLine& line, core::calculation::DistanceMode mode, const OutputUnits& units,
            std::optional<SweepChart>& chart, LiveOutput& live, std::ostream& out)
      : line_(line),
        mode_(mode),
        stiffness_(MovesMagnet2(line.variable)),
        units_(units),
        chart_(chart),
        live_(live),
        out_(out) {}

  void Add(long double value, PointResult&& p) {
    kept_.push_back(MakeSweepPoint(value, std::move(p)));
    if (!stiffness_) {
      Write(nullptr, kept_.back(), nullptr);
      kept_.pop_front();
      return;
    }
    if (kept_.size() >= 2) {
      const std::size_t n = kept_.size();
      Write(n == 3 ? &kept_[0] : nullptr, kept_[n - 2], &kept_[n - 1]);
    }
    if (kept_.size() == 3) {
      kept_.pop_front();
    }
  }

  // The last row, which has no next neighbour.
  void End() {
    if (!kept_.empty()) {
      Write(kept_.size() == 2 ? &kept_[0] : nullptr, kept_.back(), nullptr);
    }
  }

 private:
  // The row of `at`, its stiffness from the points beside it (nullptr at an end).
  void Write(const SweepPoint* before, const SweepPoint& at, const SweepPoint* after) {
    const Value gridK = stiffness_
                            ? StiffnessAt(before != nullptr ? &before->force : nullptr, at.force,
                                          after != nullptr ? &after->force : nullptr)
                            : std::nullopt;
    WriteRow(at, line_.variable, gridK, mode_, line_.exact || line_.real, line_.real,
             line_.demagnetisation, units_, row_, out_);
    live_.RowWritten();
    if (chart_) {
      chart_->Add(at.force.v, at.p, gridK);
    }
  }

  const CommandLine& line_;
  const core::calculation::DistanceMode mode_;
  const bool stiffness_;
  const OutputUnits& units_;
  std::optional<SweepChart>& chart_;
  LiveOutput& live_;
  std::ostream& out_;
  std::deque<SweepPoint> kept_;
  CsvRowBuffer row_;
};

void WarnOfTemperatureRange(const CommandLine& line, const core::Configuration& base,
                            std::ostream& err) {
  if (IsTemperature(line.variable)) {
    for (const std::string& warning :
         CheckTemperatureSweep(base, line.variable, line.from, line.to)) {
      err << "tovirel-cli: warning: " << warning << '\n';
    }
  }
}

}  // namespace

int RunSweep(const CommandLine& line, const ChartWriters& charts, std::ostream& out,
             std::ostream& err) {
  if (line.variable == SweepVariable::kGap || line.variable == SweepVariable::kOffset) {
    return RunSideSweep(line, charts, out, err);
  }
  CommandRun run(line, err, "sweep");
  const core::Configuration base = run.ReadInputs();
  WarnOfTemperatureRange(line, base, err);
  const core::calculation::DistanceMode mode =
      MovesMagnet2(line.variable) ? AtSweepValue(base, line.variable, 0).mode : base.mode;
  const auto value = [&](std::size_t i) { return GridValue(line.from, line.to, line.count, i); };
  const OutputUnits units(line.units);
  std::optional<SweepChart> chart;
  if (!run.ChartPossible(bool(charts.line))) {
    return kExitFault;
  }
  if (line.plotFile) {
    chart.emplace(base, line.variable, line.exact || line.real, line.real, line.demagnetisation,
                  units);
  }

  WriteHeader(line.variable, mode, line.exact || line.real, line.real, line.demagnetisation, units,
              out);
  LiveOutput live(out, line.progress ? &err : nullptr, line.count, "points");
  PastHcjWarnings pastHcj;
  SharedForce shared;
  SweepRows rows(line, mode, units, chart, live, out);
  CalculatePoints({
      .count = line.count,
      .at = [&](std::size_t i) { return AtSweepValue(base, line.variable, value(i)); },
      .physics = PhysicsOf(line),
      .style = line.style,
      .demagnetisation = line.demagnetisation,
      // Moving the field point leaves the force as it is: computed once.
      .sharedForce = line.variable == SweepVariable::kX || line.variable == SweepVariable::kZ
                         ? &shared
                         : nullptr,
      .use =
          [&](std::size_t i, PointResult& p) {
            const auto where = [&] {
              return units.Equation(
                  SweepVariableName(line.variable),
                  IsTemperature(line.variable) ? Quantity::kTemperature : Quantity::kLength,
                  value(i));
            };
            // The point's name only where it may be told: its text costs as much as a row.
            run.Add(p, p.failure ? where() : "");
            if (p.demagnetisation) {
              pastHcj.Add(p, where());
            }
            rows.Add(value(i), std::move(p));
          },
      .idle = [&] { live.Idle(); },
      .threads = line.threads,
  });
  rows.End();
  live.End();

  for (const std::string& warning : pastHcj.Lines(line.count)) {
    err << "tovirel-cli: " << warning << '\n';
  }
  if (!chart) {
    return run.Finish();
  }
  return run.Finish([&] { DrawLineChart(charts, line, std::move(*chart).Chart()); });
}

}  // namespace cli
