// How the commands draw their charts. The command line's core draws nothing itself, so that it
// links no Qt: the program hands it the charts library's writers (cli/main.cpp).
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "charts/chart_error.h"
#include "charts/field_map.h"
#include "charts/line_chart.h"
#include "charts/whole_file.h"
#include "cli/input/options.h"

namespace cli {

struct ChartWriters {
  // Writes the chart into the file, or throws charts::ChartError; empty: no charts in this build.
  std::function<void(const charts::LineChart&, const std::string& file)> line;
  std::function<void(const charts::FieldMap&, const std::string& file)> map;
};

// Whether the chart's file can be written, told before the run rather than after it; when it
// cannot, says why on `err`.
inline bool PlotFileWritable(const std::string& file, std::ostream& err) {
  const std::optional<std::string> why = charts::WhyNotWritable(file);
  if (why) {
    err << "tovirel-cli: cannot write " << file << ": " << *why << '\n';
  }
  return !why;
}

// Draws `chart` into the --plot file at the --size asked (the chart's own size where none was);
// throws charts::ChartError.
inline void DrawLineChart(const ChartWriters& charts, const CommandLine& line,
                          charts::LineChart chart) {
  chart.width = line.plotWidth;
  chart.height = line.plotHeight;
  charts.line(chart, *line.plotFile);
}

}  // namespace cli
