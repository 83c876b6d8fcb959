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

// One set of axes; a chart's panels are stacked and share their x axis.
struct LinePanel {
  std::string yLabel;  // with units: "F12, N"
  std::vector<LineSeries> series;
  // The y axis reaches 0, whose line is drawn: for a margin, how far the curves are from it.
  bool withZero = false;
};

// A stretch of the x axis shaded across the panels: where a magnet lies along it.
struct XSpan {
  double from, to;
  std::string name;  // written at its top: "magnet 1"
};

// A value of x marked by an upright line across the panels, named at the top: "magnet 1:
// Tmax 80 C".
struct XMarker {
  double at;
  std::string name;
};

struct LineChart {
  std::string title;   // what was calculated, and for which magnets; lines split by "\n"
  std::string xLabel;  // with units: "s, mm"
  std::vector<double> x;
  std::vector<LinePanel> panels;
  std::vector<XSpan> spans;
  std::vector<XMarker> markers;
  // The picture's size in pixels; 0: the chart's own. See charts/picture_scale.h.
  int width = 0, height = 0;
};

}  // namespace charts
