#include "cli/output/tolerance_chart.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

namespace cli {
namespace {

// Five significant digits: enough to tell the lines apart, short enough for the legend.
std::string LegendNumber(long double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 5);
  return std::string(text, end.ptr);
}

}  // namespace

charts::LineChart HistogramChart(const studies::ResultSummary& result, Quantity quantity,
                                 const OutputUnits& units, const std::string& title,
                                 std::optional<long double> nominal,
                                 std::optional<long double> limit) {
  charts::LineChart chart;
  chart.title = title;
  chart.xLabel = units.Axis(result.name, quantity);
  const auto x = [&](long double si) { return static_cast<double>(units.Convert(quantity, si)); };
  const auto shown = [&](long double si) {
    return LegendNumber(units.Convert(quantity, si)) + " " + units.Unit(quantity);
  };
  const studies::Histogram& h = result.histogram;
  charts::LineSeries bins{.name = "samples per bin", .y = {}, .color = 0, .dashed = false};
  std::uint64_t tallest = 0;
  // The bins' outline: up from 0 at the first edge, across each bin, down to 0 at the last.
  for (std::size_t k = 0; k < h.counts.size(); ++k) {
    const double count = static_cast<double>(h.counts[k]);
    if (k == 0) {
      chart.x.push_back(x(h.edges[0]));
      bins.y.push_back(0.0);
    }
    chart.x.push_back(x(h.edges[k]));
    bins.y.push_back(count);
    chart.x.push_back(x(h.edges[k + 1]));
    bins.y.push_back(count);
    tallest = std::max(tallest, h.counts[k]);
  }
  if (!h.counts.empty()) {
    chart.x.push_back(x(h.edges.back()));
    bins.y.push_back(0.0);
  }
  // Each mark a vertical line, a gap between them.
  const double top = static_cast<double>(tallest) * 1.05;
  const auto marks = [&](const std::string& name, std::initializer_list<long double> at, int color,
                         bool dashed) {
    charts::LineSeries s{.name = name, .y = {}, .color = color, .dashed = dashed};
    s.y.assign(chart.x.size(), std::nullopt);
    for (const long double p : at) {
      chart.x.push_back(x(p));
      s.y.push_back(0.0);
      chart.x.push_back(x(p));
      s.y.push_back(top);
      chart.x.push_back(x(p));
      s.y.push_back(std::nullopt);
    }
    return s;
  };
  charts::LinePanel panel{.yLabel = "samples", .series = {}};
  panel.series.push_back(std::move(bins));
  panel.series.push_back(
      marks("p0.135 " + shown(result.p0_135) + ", p99.865 " + shown(result.p99_865),
            {result.p0_135, result.p99_865}, 3, true));
  panel.series.push_back(marks("p5 " + shown(result.p5) + ", p95 " + shown(result.p95),
                               {result.p5, result.p95}, 1, true));
  panel.series.push_back(marks("p50 " + shown(result.p50), {result.p50}, 2, false));
  if (nominal) {  // dashed: the median often lies on it
    panel.series.push_back(marks("nominal " + shown(*nominal), {*nominal}, 5, true));
  }
  if (limit) {
    panel.series.push_back(marks("limit " + shown(*limit), {*limit}, 4, false));
    // A limit beyond the samples would lie on the frame: a margin of 4 % of the axis past it,
    // as a point that no series draws.
    if (!h.edges.empty() && (*limit < h.edges.front() || *limit > h.edges.back())) {
      const double low = std::min(x(*limit), x(h.edges.front()));
      const double high = std::max(x(*limit), x(h.edges.back()));
      const double margin = (high - low) * 0.04;
      chart.x.push_back(x(*limit) + (*limit < h.edges.front() ? -margin : margin));
    }
  }
  chart.panels.push_back(std::move(panel));
  return chart;
}

}  // namespace cli
