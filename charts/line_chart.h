// A line chart as data: what to draw, without Qt, so that the command line's core can build one
// without linking Qt. charts/chart_files.h draws it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace charts {

struct LineSeries {
  std::string name;                      // in the legend
  std::vector<std::optional<double>> y;  // one per x; none, or not finite: a gap in the line
  int color = 0;                         // index into a fixed palette
  bool dashed = false;
};

struct LineChart {
  std::string xLabel, yLabel;  // with units: "s, m"
  std::vector<double> x;
  std::vector<LineSeries> series;
};

}  // namespace charts
