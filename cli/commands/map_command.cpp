// map: the field over a grid of the meridian plane, one CSV row per point with x varying
// fastest, each written as soon as it and every point before it are done; optionally a picture.
// The points differ only in the field point, so the force is computed once.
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

namespace cli {
namespace {

struct MapGrid {
  GridAxis x, z;
  std::size_t Count() const { return x.count * z.count; }
  long double X(std::size_t i) const { return GridValue(x.from, x.to, x.count, i % x.count); }
  long double Z(std::size_t i) const { return GridValue(z.from, z.to, z.count, i / x.count); }
};

void WriteHeader(bool exact, const OutputUnits& units, std::ostream& out) {
  std::vector<std::string> header{units.Column("x", Quantity::kLength),
                                  units.Column("z", Quantity::kLength)};
  AppendFixedHeader(header, units, Columns::kField);
  if (exact) {
    AppendExactHeader(header, units, Columns::kField);
  }
  header.push_back("error");
  out << CsvRow(header);
}

void WriteRow(const PointResult& p, bool exact, const OutputUnits& units, CsvRowBuffer& row,
              std::ostream& out) {
  AddFull(row, units, Quantity::kLength, p.m.x0);
  AddFull(row, units, Quantity::kLength, p.m.z0);
  AppendFixedValues(row, p, units, Columns::kField);
  if (exact) {
    AppendExactValues(row, p, units, Columns::kField);
  }
  row.Add(p.Problems(false));
  row.WriteTo(out);
}

// What the picture's title says: which field it shows, the pair's distance and force, then each
// magnet.
std::string Title(const PointResult& p, bool exact, const core::Configuration& base,
                  const OutputUnits& units) {
  const std::string force =
      p.failure || p.Lost(Result::kF12)
          ? ""
          : ", F12 = " +
                numeric::ResultNumberFormat(units.Convert(Quantity::kForce, p.Value(Result::kF12)),
                                            ".") +
                " " + units.Unit(Quantity::kForce);
  const std::string field = exact ? "exact |B12| of the ideal magnets" : "|B12| by the fixed rules";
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
charts::FieldMap StartPicture(const MapGrid& grid, const PointResult& first, bool exact,
                              const core::Configuration& base, const OutputUnits& units) {
  const model::MagnetSystem& m = first.m;
  charts::FieldMap map;
  map.title = Title(first, exact, base, units);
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
  // The zones warn of the fixed rules' field; an exact map does not show it, and the hatching
  // would hide the field beside the side faces.
  if (!exact) {
    for (const core::Zone& zone : core::UnreliableZones(m)) {
      map.unreliable.push_back(Converted(units, zone.xFrom, zone.xTo, zone.zFrom, zone.zTo));
    }
  }
  map.unreliableLabel = core::kZoneMeaning;
  return map;
}

// The exact field where the map was asked for it, else the fixed rules'.
void AddToPicture(charts::FieldMap& map, const PointResult& p, bool exact,
                  const OutputUnits& units) {
  constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
  const auto shown = [&](Result which) {
    const std::optional<long double> value = p.failure ? std::nullopt
                                             : exact   ? p.Exact(which)
                                                       : std::optional(p.Value(which));
    return value ? static_cast<float>(units.Convert(Quantity::kInduction, *value)) : kNone;
  };
  map.bx.push_back(shown(Result::kB12x));
  map.bz.push_back(shown(Result::kB12z));
}

}  // namespace

int RunMap(const CommandLine& line, const ChartWriters& charts, std::ostream& out,
           std::ostream& err) {
  CommandRun run(line, err, "map");
  const core::Configuration base = run.ReadInputs();
  const OutputUnits units(line.units);
  const MapGrid grid{line.mapX, line.mapZ};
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
    picture = StartPicture(grid, first, line.exact, base, units);
    picture->width = line.plotWidth;
    picture->height = line.plotHeight;
  }

  WriteHeader(line.exact, units, out);
  LiveOutput live(out, line.progress ? &err : nullptr, grid.Count(), "points");
  CsvRowBuffer row;
  CalculatePoints({.count = grid.Count(),
                   .at = at,
                   .physics = PhysicsOf(line),
                   .style = line.style,
                   .sharedForce = &shared,
                   .use =
                       [&](std::size_t, PointResult& p) {
                         WriteRow(p, line.exact, units, row, out);
                         live.RowWritten();
                         // The point's name only where it may be told: its text costs as
                         // much as a row.
                         run.Add(p, p.failure
                                        ? units.Equation("x", Quantity::kLength, p.m.x0) + ", " +
                                              units.Equation("z", Quantity::kLength, p.m.z0)
                                        : "");
                         if (picture) {
                           AddToPicture(*picture, p, line.exact, units);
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
