// map: the field over a grid of the meridian plane, one CSV row per point with x varying
// fastest, each written as soon as it and every point before it are done; optionally a picture.
// The points differ only in the field point, so the force is computed once. --real adds the real
// magnets' field at each point, beside the exact one of the ideal magnets.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "charts/field_map.h"
#include "cli/calculation/point_stream.h"
#include "cli/calculation/sweep.h"
#include "cli/commands/command_run.h"
#include "cli/commands/commands.h"
#include "cli/input/csv.h"
#include "cli/output/chart_title.h"
#include "cli/output/live_output.h"
#include "cli/output/output_units.h"
#include "cli/output/result_columns.h"
#include "core/accuracy.h"
#include "model/frame.h"
#include "numeric/number_text.h"
#include "studies/real_field_values.h"
#include "studies/real_force.h"

namespace cli {
namespace {

struct MapGrid {
  GridAxis x, z;
  std::size_t Count() const { return x.count * z.count; }
  long double X(std::size_t i) const { return GridValue(x.from, x.to, x.count, i % x.count); }
  long double Z(std::size_t i) const { return GridValue(z.from, z.to, z.count, i / x.count); }
};

// The field a map shows in its picture: the one asked for last of exact and real.
enum class ShownField { kFixedRules, kExact, kReal };

ShownField ShownOf(const CommandLine& line) {
  if (line.real) {
    return ShownField::kReal;
  }
  return line.exact ? ShownField::kExact : ShownField::kFixedRules;
}

// The real field's columns, as point --real names them.
struct RealColumn {
  const char* name;
  Quantity quantity;
  long double studies::RealFieldValue::*value;
};
constexpr RealColumn kRealColumns[] = {
    {"real B12x", Quantity::kInduction, &studies::RealFieldValue::B12x},
    {"real B12z", Quantity::kInduction, &studies::RealFieldValue::B12z},
    {"real B12", Quantity::kInduction, &studies::RealFieldValue::B12},
    {"real Fi12", Quantity::kAngle, &studies::RealFieldValue::Fi12},
};

void WriteHeader(bool exact, bool real, const OutputUnits& units, std::ostream& out) {
  std::vector<std::string> header{units.Column("x", Quantity::kLength),
                                  units.Column("z", Quantity::kLength)};
  AppendFixedHeader(header, units, Columns::kField);
  if (exact) {
    AppendExactHeader(header, units, Columns::kField);
  }
  if (real) {
    for (const RealColumn& column : kRealColumns) {
      header.push_back(units.Column(column.name, column.quantity));
    }
  }
  header.push_back("error");
  out << CsvRow(header);
}

void WriteRow(const PointResult& p, bool exact, bool real, const OutputUnits& units,
              CsvRowBuffer& row, std::ostream& out) {
  AddFull(row, units, Quantity::kLength, p.m.x0);
  AddFull(row, units, Quantity::kLength, p.m.z0);
  AppendFixedValues(row, p, units, Columns::kField);
  if (exact) {
    AppendExactValues(row, p, units, Columns::kField);
  }
  std::string problems = p.Problems(false);
  if (real) {
    for (const RealColumn& column : kRealColumns) {
      const long double v = p.realField ? (*p.realField).*column.value : 0;
      // Empty without a real field, and for the angle of a field of 0 (no direction).
      if (p.realField && !std::isnan(v)) {
        AddFull(row, units, column.quantity, v);
      } else {
        row.Add("");
      }
    }
    if (!p.failure && !p.realField) {
      problems += (problems.empty() ? "" : "; ") + std::string("real field: ") + p.realFieldWhy;
    }
  }
  row.Add(problems);
  row.WriteTo(out);
}

// What the picture's title says: which field it shows, the pair's distance and force, then each
// magnet.
std::string Title(const PointResult& p, ShownField shown, const core::Configuration& base,
                  const OutputUnits& units) {
  const std::string force =
      p.failure || p.Lost(Result::kF12)
          ? ""
          : ", F12 = " +
                numeric::ResultNumberFormat(units.Convert(Quantity::kForce, p.Value(Result::kF12)),
                                            ".") +
                " " + units.Unit(Quantity::kForce);
  std::string field = "|B12| by the fixed rules";
  if (shown == ShownField::kExact) {
    field = "exact |B12| of the ideal magnets";
  } else if (shown == ShownField::kReal) {
    const studies::RecoilPermeabilities mu = studies::RecoilOf(base);
    field = "|B12| of the real magnets (mu_r1 = " + numeric::MessageNumberFormat(mu.mur1, ".") +
            ", mu_r2 = " + numeric::MessageNumberFormat(mu.mur2, ".") + ")";
  }
  return field + ", s = " + LengthText(p.m.s, units) + ", dZ = " + LengthText(p.m.dZ, units) +
         force + "\n" + MagnetLines(base, p.m, units);
}

charts::PlaneRect Converted(const OutputUnits& units, long double xFrom, long double xTo,
                            long double zFrom, long double zTo) {
  const auto c = [&](long double v) {
    return static_cast<double>(units.Convert(Quantity::kLength, v));
  };
  return {c(xFrom), c(xTo), c(zFrom), c(zTo)};
}

// The picture without its field: frame, magnets, the fixed rules' unreliable zones, labels.
charts::FieldMap StartPicture(const MapGrid& grid, const PointResult& first, ShownField shown,
                              const core::Configuration& base, const OutputUnits& units) {
  const model::MagnetSystem& m = first.m;
  charts::FieldMap map;
  map.title = Title(first, shown, base, units);
  map.xLabel = units.Axis("x", Quantity::kLength);
  map.zLabel = units.Axis("z", Quantity::kLength);
  map.magnitudeLabel = units.Axis("|B12|", Quantity::kInduction);
  const charts::PlaneRect area = Converted(units, grid.x.from, grid.x.to, grid.z.from, grid.z.to);
  map.xFrom = area.xFrom;
  map.xTo = area.xTo;
  map.zFrom = area.zFrom;
  map.zTo = area.zTo;
  map.nx = grid.x.count;
  map.nz = grid.z.count;
  map.bx.reserve(grid.Count());
  map.bz.reserve(grid.Count());
  map.magnets = {
      {Converted(units, m.D11 / 2, m.D12 / 2, model::frame::Magnet1Bottom(m),
                 model::frame::Magnet1Top(m)),
       m.Orient1 > 0, "1"},
      {Converted(units, m.D21 / 2, m.D22 / 2, model::frame::Magnet2Bottom(m),
                 model::frame::Magnet2Top(m)),
       true, "2"},
  };
  // The zones warn of the fixed rules' field; an exact or real map does not show it, and the
  // hatching would hide the field beside the side faces.
  if (shown == ShownField::kFixedRules) {
    for (const core::Zone& zone : core::UnreliableZones(m)) {
      map.unreliable.push_back(Converted(units, zone.xFrom, zone.xTo, zone.zFrom, zone.zTo));
    }
  }
  map.unreliableLabel = core::kZoneMeaning;
  return map;
}

// The real field where the map was asked for it, else the exact field where it was, else the
// fixed rules'.
void AddToPicture(charts::FieldMap& map, const PointResult& p, ShownField shown,
                  const OutputUnits& units) {
  constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  const auto value = [&](Result which) -> std::optional<long double> {
    if (p.failure) {
      return std::nullopt;
    }
    switch (shown) {
      case ShownField::kReal:
        if (!p.realField) {
          return std::nullopt;
        }
        return which == Result::kB12x ? p.realField->B12x : p.realField->B12z;
      case ShownField::kExact:
        return p.Exact(which);
      case ShownField::kFixedRules:
        break;
    }
    return p.Value(which);
  };
  const auto converted = [&](Result which) {
    const std::optional<long double> v = value(which);
    return v ? static_cast<float>(units.Convert(Quantity::kInduction, *v)) : kNone;
  };
  map.bx.push_back(converted(Result::kB12x));
  map.bz.push_back(converted(Result::kB12z));
}

}  // namespace

int RunMap(const CommandLine& line, const ChartWriters& charts, std::ostream& out,
           std::ostream& err) {
  CommandRun run(line, err, "map");
  const core::Configuration base = run.ReadInputs();
  const OutputUnits units(line.units);
  const MapGrid grid{line.mapX, line.mapZ};
  // --real adds the exact columns as well (as point and sweep do), and the real field after them.
  const bool exact = line.exact || line.real;
  const ShownField shown = ShownOf(line);
  const auto at = [&](std::size_t i) {
    core::Configuration c = base;
    c.m.x0 = grid.X(i);
    c.m.z0 = grid.Z(i);
    return c;
  };
  if (!run.ChartPossible(bool(charts.map))) {
    return kExitFault;
  }
  // The magnets' checks do not depend on the field point: a failed one refuses the whole map.
  SharedForce shared;
  const PointResult first = Evaluate(at(0), Physics::kFixedRules, line.style, &shared);
  if (first.failure && !first.failure->fault) {
    err << "tovirel-cli: " << first.failure->reason << '\n';
    return kExitRefused;
  }
  std::optional<charts::FieldMap> picture;
  if (line.plotFile) {
    picture = StartPicture(grid, first, shown, base, units);
    picture->width = line.plotWidth;
    picture->height = line.plotHeight;
  }

  WriteHeader(exact, line.real, units, out);
  LiveOutput live(out, line.progress ? &err : nullptr, grid.Count(), "points");
  CsvRowBuffer row;
  CalculatePoints({.count = grid.Count(),
                   .at = at,
                   // Not the real physics: its force, which no map row shows, would be
                   // computed again at every point.
                   .physics = exact ? Physics::kExact : Physics::kFixedRules,
                   .style = line.style,
                   .realField = line.real,
                   .sharedForce = &shared,
                   .use =
                       [&](std::size_t, PointResult& p) {
                         WriteRow(p, exact, line.real, units, row, out);
                         live.RowWritten();
                         // The point's name only where it may be told: its text costs as
                         // much as a row.
                         run.Add(p, p.failure
                                        ? units.Equation("x", Quantity::kLength, p.m.x0) + ", " +
                                              units.Equation("z", Quantity::kLength, p.m.z0)
                                        : "");
                         if (picture) {
                           AddToPicture(*picture, p, shown, units);
                         }
                       },
                   .idle = [&] { live.Idle(); },
                   .threads = line.threads});
  live.End();

  if (!picture) {
    return run.Finish();
  }
  return run.Finish([&] { charts.map(*picture, *line.plotFile); });
}

}  // namespace cli
