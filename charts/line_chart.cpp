#include "charts/chart_files.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "charts/chart_frame.h"
#include "charts/picture_scale.h"

namespace charts {
namespace {

constexpr double kWidth = 900;
constexpr double kLeft = 100, kRight = 30;  // the panels' margins
constexpr double kPanelGap = 26, kTightPanelGap = 10;
constexpr double kRoomyPanel = 60, kSmallestPanel = 44;

// Panels are shorter where there are several, so that the picture keeps to a screen's height.
double PanelHeight(std::size_t panels) {
  return panels > 1 ? 250 : 380;
}
const QColor kPalette[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                           QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd),
                           QColor(0xff, 0x7f, 0x0e), QColor(0x33, 0x33, 0x33)};

struct Range {
  double lo, hi;
};

// Widens an empty range so that a constant still gets an axis.
Range Padded(double lo, double hi) {
  if (!(lo < hi)) {
    const double half = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    return {lo - half, hi + half};
  }
  return {lo, hi};
}

Range XRange(const LineChart& chart) {
  const auto [lo, hi] = std::minmax_element(chart.x.begin(), chart.x.end());
  return lo == chart.x.end() ? Range{-1, 1} : Padded(*lo, *hi);
}

Range YRange(const LinePanel& panel) {
  double lo = INFINITY, hi = -INFINITY;
  for (const LineSeries& s : panel.series) {
    for (const std::optional<double>& y : s.y) {
      if (y && std::isfinite(*y)) {
        lo = std::min(lo, *y);
        hi = std::max(hi, *y);
      }
    }
  }
  if (panel.withZero) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
  }
  if (lo > hi) {
    return {-1, 1};
  }
  // A little room above and below the curves.
  const double margin = (hi - lo) * 0.05;
  return Padded(lo - margin, hi + margin);
}

class Frame {
 public:
  Frame(QRectF area, Range x, Range y) : area_(area), x_(x), y_(y) {}
  QRectF Area() const { return area_; }
  double X(double v) const { return area_.left() + (v - x_.lo) / (x_.hi - x_.lo) * area_.width(); }
  double Y(double v) const {
    return area_.bottom() - (v - y_.lo) / (y_.hi - y_.lo) * area_.height();
  }

 private:
  QRectF area_;
  Range x_, y_;
};

// Where everything goes: the title's lines, the panels, the x axis's labels and the legend's
// rows under them, so that the legend never covers a curve.
struct Layout {
  double width = kWidth;
  std::vector<QRectF> panels;
  double xLabelY = 0, legendTop = 0, height = 0;
  double panelGap = kPanelGap;
};

// The legend's entries, one per name, in the order of the series.
std::vector<const LineSeries*> LegendEntries(const LineChart& chart) {
  std::vector<const LineSeries*> entries;
  for (const LinePanel& panel : chart.panels) {
    for (const LineSeries& s : panel.series) {
      if (std::none_of(entries.begin(), entries.end(),
                       [&](const LineSeries* e) { return e->name == s.name; })) {
        entries.push_back(&s);
      }
    }
  }
  return entries;
}

constexpr double kSwatch = 30, kRowHeight = 20;

double LegendEntryWidth(const QFontMetricsF& metrics, const LineSeries& s) {
  return kSwatch + 6 + metrics.horizontalAdvance(QString::fromStdString(s.name));
}

// The legend's rows from `top`; their bottom.
double LegendBottom(const QFontMetricsF& metrics, const LineChart& chart, double width,
                    double top) {
  const std::vector<const LineSeries*> entries = LegendEntries(chart);
  if (entries.empty()) {
    return top;
  }
  LegendRows rows(kLeft, width - kRight, top, kRowHeight);
  for (const LineSeries* s : entries) {
    rows.Place(LegendEntryWidth(metrics, *s));
  }
  return rows.Bottom();
}

// On a canvas of a given size the panels share the height that the rest leaves them.
Layout MakeLayout(const LineChart& chart, const QFont& font, QSizeF canvas = {}) {
  Layout layout;
  if (!canvas.isEmpty()) {
    layout.width = canvas.width();
  }
  double y = TitleBottom(QString::fromStdString(chart.title), 12, layout.width - 20) + 14;
  const QFontMetricsF metrics(font);
  const double legend = LegendBottom(metrics, chart, layout.width, 0);
  const double below = 8 + metrics.height() + 16 + 16 + legend + 10;
  const double panels = static_cast<double>(chart.panels.size());
  // Panels that would be squeezed below kRoomyPanel on a small canvas close their gaps first,
  // so that the legend stays in the picture.
  const auto share = [&](double gap) {
    return (canvas.height() - y - below - (panels - 1) * gap) / panels;
  };
  layout.panelGap =
      !canvas.isEmpty() && share(kPanelGap) < kRoomyPanel ? kTightPanelGap : kPanelGap;
  const double height = canvas.isEmpty() ? PanelHeight(chart.panels.size())
                                         : std::max(kSmallestPanel, share(layout.panelGap));
  for (std::size_t i = 0; i < chart.panels.size(); ++i) {
    layout.panels.emplace_back(kLeft, y, layout.width - kLeft - kRight, height);
    y += height + layout.panelGap;
  }
  layout.xLabelY = y - layout.panelGap + 8 + metrics.height() + 16;
  layout.legendTop = layout.xLabelY + 16;
  layout.height = y - layout.panelGap + below;
  return layout;
}

void DrawAxes(QPainter& p, const Frame& f, Range xr, Range yr, const std::string& yLabel,
              bool xLabels) {
  const QRectF area = f.Area();
  DrawXTicks(
      p, area, XTicks(xr.lo, xr.hi, area.width(), QFontMetricsF(p.font())),
      [&](double v) { return f.X(v); }, xLabels, true);
  DrawYTicks(
      p, area, YTicks(yr.lo, yr.hi, area.height()), [&](double v) { return f.Y(v); }, true);
  // The zero line, where a force changes its direction or a margin runs out.
  if (yr.lo < 0 && yr.hi > 0) {
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1));
    p.drawLine(QPointF(area.left(), f.Y(0)), QPointF(area.right(), f.Y(0)));
  }
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(area);
  // A short panel's label is cut to its height, not run into its neighbours'.
  const QString label = QFontMetricsF(p.font()).elidedText(
      QString::fromStdString(yLabel), Qt::ElideRight, area.height() + kTightPanelGap);
  DrawYLabel(p, area, label, 22);
}

// A dashed series is drawn darker and thinner, to show over a solid one of the same colour.
QPen SeriesPen(const LineSeries& s) {
  const QColor colour = kPalette[static_cast<std::size_t>(s.color) % std::size(kPalette)];
  QPen pen(s.dashed ? colour.darker(170) : colour, s.dashed ? 1.5 : 2);
  pen.setStyle(s.dashed ? Qt::DashLine : Qt::SolidLine);
  return pen;
}

void DrawSeries(QPainter& p, const LineChart& chart, const LinePanel& panel, const Frame& f) {
  const bool markers = chart.x.size() <= 60;
  p.save();
  p.setClipRect(f.Area());
  p.setRenderHint(QPainter::Antialiasing);
  for (const LineSeries& s : panel.series) {
    QPainterPath path;
    bool drawing = false;
    p.setPen(SeriesPen(s));
    p.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < chart.x.size() && i < s.y.size(); ++i) {
      const QPointF point(f.X(chart.x[i]), s.y[i] ? f.Y(*s.y[i]) : NAN);
      // Far beyond the area a point is as good as missing; the painter cannot take it.
      if (!(std::fabs(point.x()) < 1e6 && std::fabs(point.y()) < 1e6)) {
        drawing = false;
        continue;
      }
      drawing ? path.lineTo(point) : path.moveTo(point);
      drawing = true;
      if (markers) {
        p.drawEllipse(point, 2.5, 2.5);
      }
    }
    p.drawPath(path);
  }
  p.restore();
}

// Where the magnets' spans lie across the area, clamped to it.
std::vector<QRectF> SpanRects(const LineChart& chart, const Frame& f) {
  const QRectF area = f.Area();
  std::vector<QRectF> rects;
  for (const XSpan& span : chart.spans) {
    const double left = std::clamp(f.X(std::min(span.from, span.to)), area.left(), area.right());
    const double right = std::clamp(f.X(std::max(span.from, span.to)), area.left(), area.right());
    rects.emplace_back(left, area.top(), right - left, area.height());
  }
  return rects;
}

// The magnets' spans, shaded lightly under the grid and the curves, darker where two overlap.
void DrawSpans(QPainter& p, const LineChart& chart, const Frame& f) {
  const QRectF area = f.Area();
  for (const QRectF& r : SpanRects(chart, f)) {
    if (!(r.width() > 0)) {
      continue;
    }
    p.fillRect(r, QColor(0xb0, 0x80, 0x30, 40));
    // Edges, so that touching magnets still show where one ends.
    p.setPen(QPen(QColor(0xb0, 0x80, 0x30, 110), 1));
    for (const double x : {r.left(), r.right()}) {
      if (x > area.left() && x < area.right()) {
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
      }
    }
  }
}

// The spans' names at the top of the panel, magnet 2's a line below magnet 1's so that
// overlapping spans keep both readable; over the curves on a light ground of their own.
void DrawSpanNames(QPainter& p, const LineChart& chart, const Frame& f) {
  const QFontMetricsF metrics(p.font());
  const std::vector<QRectF> rects = SpanRects(chart, f);
  for (std::size_t i = 0; i < chart.spans.size(); ++i) {
    const QString name = QString::fromStdString(chart.spans[i].name);
    const int line = chart.spans[i].name == chart.spans.front().name ? 0 : 1;
    const double width = metrics.horizontalAdvance(name) + 4;
    if (width <= rects[i].width()) {
      const QRectF box(rects[i].center().x() - width / 2,
                       rects[i].top() + 2 + line * metrics.height(), width, metrics.height());
      p.fillRect(box, QColor(255, 255, 255, 200));
      p.setPen(QColor(0x70, 0x50, 0x10));
      p.drawText(box, Qt::AlignCenter, name);
    }
  }
}

// The markers' lines across a panel, under the curves.
void DrawMarkers(QPainter& p, const LineChart& chart, const Frame& f) {
  const QRectF area = f.Area();
  p.save();
  QPen pen(QColor(0x70, 0x50, 0x10), 1.2);
  pen.setStyle(Qt::DashDotLine);
  p.setPen(pen);
  for (const XMarker& marker : chart.markers) {
    const double x = f.X(marker.at);
    if (x >= area.left() && x <= area.right()) {
      p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
  }
  p.restore();
}

// The markers' names at the top of the first panel, beside their lines (left of one in the
// right half), one a line below the other so that near markers keep both readable.
void DrawMarkerNames(QPainter& p, const LineChart& chart, const Frame& f) {
  const QFontMetricsF metrics(p.font());
  const QRectF area = f.Area();
  for (std::size_t i = 0; i < chart.markers.size(); ++i) {
    const double x = f.X(chart.markers[i].at);
    if (!(x >= area.left() && x <= area.right())) {
      continue;
    }
    const QString name = QString::fromStdString(chart.markers[i].name);
    const double width = metrics.horizontalAdvance(name) + 6;
    const double left = x < area.center().x() ? x + 3 : x - 3 - width;
    const QRectF box(left, area.top() + 2 + static_cast<double>(i) * metrics.height(), width,
                     metrics.height());
    p.fillRect(box, QColor(255, 255, 255, 210));
    p.setPen(QColor(0x70, 0x50, 0x10));
    p.drawText(box, Qt::AlignCenter, name);
  }
}

void DrawLegend(QPainter& p, const LineChart& chart, const Layout& layout) {
  const QFontMetricsF metrics(p.font());
  LegendRows rows(kLeft, layout.width - kRight, layout.legendTop, kRowHeight);
  for (const LineSeries* s : LegendEntries(chart)) {
    const QPointF at = rows.Place(LegendEntryWidth(metrics, *s));
    const double middle = at.y() + kRowHeight / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(SeriesPen(*s));
    p.drawLine(QPointF(at.x(), middle), QPointF(at.x() + kSwatch, middle));
    p.restore();
    p.setPen(Qt::black);
    p.drawText(QPointF(at.x() + kSwatch + 6, middle + metrics.ascent() / 2 - 1),
               QString::fromStdString(s->name));
  }
}

void Draw(QPainter& p, const LineChart& chart, const Layout& layout) {
  p.setFont(ChartFont(13));
  p.fillRect(QRectF(0, 0, layout.width, layout.height), Qt::white);
  DrawTitle(p, QString::fromStdString(chart.title), layout.width, 12);
  const Range xr = XRange(chart);
  for (std::size_t i = 0; i < chart.panels.size(); ++i) {
    const LinePanel& panel = chart.panels[i];
    const Range yr = YRange(panel);
    const Frame f(layout.panels[i], xr, yr);
    DrawSpans(p, chart, f);
    DrawAxes(p, f, xr, yr, panel.yLabel, i + 1 == chart.panels.size());
    DrawMarkers(p, chart, f);
    DrawSeries(p, chart, panel, f);
    if (i == 0) {
      DrawSpanNames(p, chart, f);
      DrawMarkerNames(p, chart, f);
    }
  }
  if (!layout.panels.empty()) {
    DrawXLabel(p, layout.panels.back(), QString::fromStdString(chart.xLabel), layout.xLabelY);
  }
  DrawLegend(p, chart, layout);
}

}  // namespace

void WriteLineChart(const LineChart& chart, const std::string& file) {
  const QFont font = ChartFont(13);
  const std::string title = chart.title.substr(0, chart.title.find('\n'));
  if (chart.width > 0 && chart.height > 0) {
    const Layout natural = MakeLayout(chart, font);
    const PictureScale scale =
        ScaleFor(chart.width, chart.height, QSizeF(natural.width, natural.height));
    const Layout layout = MakeLayout(chart, font, scale.canvas);
    WritePicture(file, QSize(chart.width, chart.height), title, [&](QPainter& p) {
      p.fillRect(QRect(0, 0, chart.width, chart.height), Qt::white);
      p.scale(scale.factor, scale.factor);
      p.setFont(font);
      Draw(p, chart, layout);
    });
    return;
  }
  const Layout layout = MakeLayout(chart, font);
  WritePicture(file, QSize(static_cast<int>(kWidth), static_cast<int>(std::ceil(layout.height))),
               title, [&](QPainter& p) {
                 p.setFont(font);
                 Draw(p, chart, layout);
               });
}

}  // namespace charts
