// stack --sweep x|z FROM TO N: the stack's exact field at evenly spaced points along a radius or
// along the axis, as CSV in the columns of a pair's exact field (sweep x|z --exact), and
// optionally a chart of its components with the magnets' spans shaded.
#include "cli/commands/stack_sweep.h"

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "charts/line_chart.h"
#include "cli/calculation/sweep.h"
#include "cli/commands/commands.h"
#include "cli/input/csv.h"
#include "cli/output/chart_title.h"
#include "cli/output/output_units.h"
#include "cli/output/result_columns.h"
#include "core/parallel.h"
#include "exact/exact.h"
#include "numeric/number_text.h"
#include "studies/exact_values.h"

namespace cli {
namespace {

// The field as the pair's exact field gives it (studies::ExactFieldAt): B the hypot of the
// components, no angle for a field of 0.
studies::ExactField FieldOf(const studies::StackInduction& B) {
  studies::ExactField f;
  f.B12x = B.radial;
  f.B12z = B.axial;
  f.B12 = std::hypot(f.B12x, f.B12z);
  f.Fi12 = f.B12x == 0 && f.B12z == 0 ? std::nanl("") : exact::ExactFi12(f.B12x, f.B12z);
  return f;
}

// A magnet's line in the title: "magnet 1 (base): D_in 8, D_out 20, h 5 mm, Br 1.3 T, up, at
// z = 0 mm".
std::string MagnetLine(const studies::StackMagnet& magnet, const OutputUnits& units) {
  const auto length = [&](long double v) {
    return numeric::ResultNumberFormat(units.Convert(Quantity::kLength, v), ".");
  };
  const model::Ring& r = magnet.ring;
  return magnet.name + ": D_in " + length(r.holeDiameter) + ", D_out " + length(r.outerDiameter) +
         ", h " + length(r.height) + " " + units.Unit(Quantity::kLength) + ", Br " +
         numeric::ResultNumberFormat(units.Convert(Quantity::kInduction, r.remanence), ".") + " " +
         units.Unit(Quantity::kInduction) + ", north pole " + (r.orientation > 0 ? "up" : "down") +
         ", bottom at z = " + LengthText(magnet.z, units) +
         (magnet.free ? " (free, balanced)" : "");
}

// Titles of many lines crowd the plot: the first few magnets, then how many more.
constexpr std::size_t kTitleMagnets = 4;

std::string ChartTitle(const studies::Stack& stack, const std::string& fileName, bool alongX,
                       long double other, const OutputUnits& units) {
  std::string title = std::string("stack field B against ") + (alongX ? "x at z = " : "z at x = ") +
                      LengthText(other, units) + ", " + fileName + " (" +
                      std::to_string(stack.magnets.size()) +
                      (stack.magnets.size() == 1 ? " magnet)" : " magnets)");
  for (std::size_t i = 0; i < stack.magnets.size() && i < kTitleMagnets; ++i) {
    title += "\n" + MagnetLine(stack.magnets[i], units);
  }
  if (stack.magnets.size() > kTitleMagnets) {
    title += "\nand " + std::to_string(stack.magnets.size() - kTitleMagnets) + " more";
  }
  return title;
}

// Along z each magnet's height; along x the radial span of each magnet that the line at height
// `other` passes through (rims included). Each is named by its number, which fits a thin
// magnet's span where its name would not; the title gives the rest.
std::vector<charts::XSpan> MagnetSpans(const studies::Stack& stack, bool alongX, long double other,
                                       const OutputUnits& units) {
  const auto c = [&](long double v) {
    return static_cast<double>(units.Convert(Quantity::kLength, v));
  };
  std::vector<charts::XSpan> spans;
  for (std::size_t i = 0; i < stack.magnets.size(); ++i) {
    const studies::StackMagnet& magnet = stack.magnets[i];
    const std::string number = std::to_string(i + 1);
    if (!alongX) {
      spans.push_back({c(magnet.z), c(magnet.Top()), number});
    } else if (other >= magnet.z && other <= magnet.Top()) {
      spans.push_back({c(magnet.ring.holeDiameter / 2), c(magnet.ring.outerDiameter / 2), number});
    }
  }
  return spans;
}

}  // namespace

int RunStackSweep(const studies::Stack& stack, const std::string& fileName, const CommandLine& line,
                  long double other, const ChartWriters& charts, std::ostream& out,
                  std::ostream& err) {
  const CommandLine::StackSweep& sweep = *line.stackSweep;
  const bool alongX = sweep.variable == SweepVariable::kX;
  const OutputUnits units(line.units);
  if (line.plotFile) {
    if (!charts.line) {
      err << "tovirel-cli: --plot: this build of the tool draws no charts\n";
      return kExitFault;
    }
    if (!PlotFileWritable(*line.plotFile, err)) {
      return kExitFault;
    }
  }
  const char* name = SweepVariableName(sweep.variable);
  std::vector<std::string> header{units.Column(name, Quantity::kLength)};
  AppendExactFieldHeader(header, units);
  header.push_back("error");
  out << CsvRow(header);

  // Far from the magnets each point costs some 100 us a magnet (the multipole series): the
  // points are calculated on the worker threads, each with the bits of a single run.
  struct Point {
    std::optional<studies::ExactField> field;
    std::string why;  // where the exact physics refuses the point
  };
  std::vector<Point> points(sweep.grid.count);
  core::ParallelFor(
      points.size(),
      [&](std::size_t i) {
        const long double v = GridValue(sweep.grid.from, sweep.grid.to, sweep.grid.count, i);
        try {
          points[i].field =
              FieldOf(studies::StackFieldAt(stack, alongX ? v : other, alongX ? other : v));
        } catch (const std::exception& e) {
          points[i].why = e.what();
        }
      },
      line.threads);

  charts::LineChart chart;
  std::vector<std::optional<double>> y[3];
  std::size_t refused = 0;
  std::string firstRefusal;
  CsvRowBuffer row;
  for (std::size_t i = 0; i < sweep.grid.count; ++i) {
    const long double v = GridValue(sweep.grid.from, sweep.grid.to, sweep.grid.count, i);
    AddFull(row, units, Quantity::kLength, v);
    const std::optional<studies::ExactField>& field = points[i].field;
    std::string error;
    if (!field) {
      error = "the exact physics cannot take this point: " + points[i].why;
      if (refused++ == 0) {
        firstRefusal = units.Equation(name, Quantity::kLength, v) + ": " + points[i].why;
      }
    }
    if (field) {
      AppendExactFieldValues(row, *field, units);
    } else {
      for (std::size_t k = 1; k + 1 < header.size(); ++k) {
        row.Add("");
      }
    }
    row.Add(error);
    row.WriteTo(out);
    if (line.plotFile) {
      chart.x.push_back(static_cast<double>(units.Convert(Quantity::kLength, v)));
      const long double values[3] = {field ? field->B12x : NAN, field ? field->B12z : NAN,
                                     field ? field->B12 : NAN};
      for (std::size_t k = 0; k < 3; ++k) {
        // Not finite (a rim's infinite radial field): a gap in the line.
        y[k].push_back(std::isfinite(values[k]) ? std::optional(static_cast<double>(units.Convert(
                                                      Quantity::kInduction, values[k])))
                                                : std::nullopt);
      }
    }
  }
  out.flush();
  int status = kExitDone;
  if (refused > 0) {
    err << "tovirel-cli: " << fileName << ": no exact field at " << refused << " of "
        << sweep.grid.count << " points (the first at " << firstRefusal << ")\n";
    status = kExitFault;
  }
  if (!line.plotFile || refused == sweep.grid.count) {
    return status;  // and no empty chart
  }
  chart.title = ChartTitle(stack, fileName, alongX, other, units);
  chart.xLabel = units.Axis(name, Quantity::kLength);
  chart.spans = MagnetSpans(stack, alongX, other, units);
  charts::LinePanel panel{units.Axis("B", Quantity::kInduction), {}};
  const char* names[3] = {"Bx", "Bz", "B"};
  for (std::size_t k = 0; k < 3; ++k) {
    panel.series.push_back({names[k], std::move(y[k]), static_cast<int>(k), false});
  }
  chart.panels.push_back(std::move(panel));
  try {
    DrawLineChart(charts, line, std::move(chart));
  } catch (const charts::ChartError& error) {
    err << "tovirel-cli: " << error.what() << '\n';
    return kExitFault;
  }
  return status;
}

}  // namespace cli
