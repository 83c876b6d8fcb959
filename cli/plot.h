// Line charts drawn with Qt's painter into an SVG or PNG file, without a display.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

struct PlotSeries {
  std::string name;                      // in the legend
  std::vector<std::optional<double>> y;  // one per x; none, or not finite: a gap in the line
  int color = 0;                         // index into a fixed palette
  bool dashed = false;
};

struct Plot {
  std::string xLabel, yLabel;  // with units: "s, m"
  std::vector<double> x;
  std::vector<PlotSeries> series;
};

class PlotError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Axes with ticks and labels, one line per series and a legend. The file's kind follows its
// name's ending: .svg or .png (in any case). Creates a QGuiApplication on the offscreen platform
// when the process has none. Throws PlotError when the file cannot be written.
void WritePlot(const Plot& plot, const std::string& file);

}  // namespace cli
