#include "charts/chart_files.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "charts/axis_ticks.h"

namespace charts {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 560;
const QRectF kArea(100, 30, kWidth - 100 - 30, kHeight - 30 - 70);  // inside the axes
const QColor kPalette[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                           QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd)};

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

Range YRange(const LineChart& chart) {
  double lo = INFINITY, hi = -INFINITY;
  for (const LineSeries& s : chart.series) {
    for (const std::optional<double>& y : s.y) {
      if (y && std::isfinite(*y)) {
        lo = std::min(lo, *y);
        hi = std::max(hi, *y);
      }
    }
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
  Frame(Range x, Range y) : x_(x), y_(y) {}
  double X(double v) const { return kArea.left() + (v - x_.lo) / (x_.hi - x_.lo) * kArea.width(); }
  double Y(double v) const {
    return kArea.bottom() - (v - y_.lo) / (y_.hi - y_.lo) * kArea.height();
  }

 private:
  Range x_, y_;
};

void DrawAxes(QPainter& p, const LineChart& chart, Range xr, Range yr, const Frame& f) {
  const QPen gridPen(QColor(0xdd, 0xdd, 0xdd), 1);
  const QPen axisPen(Qt::black, 1);
  const QFontMetricsF metrics(p.font());
  for (const double t : Ticks(xr.lo, xr.hi)) {
    const double x = f.X(t);
    p.setPen(gridPen);
    p.drawLine(QPointF(x, kArea.top()), QPointF(x, kArea.bottom()));
    p.setPen(axisPen);
    p.drawLine(QPointF(x, kArea.bottom()), QPointF(x, kArea.bottom() + 5));
    const QString label = TickLabel(t);
    p.drawText(
        QPointF(x - metrics.horizontalAdvance(label) / 2, kArea.bottom() + 8 + metrics.ascent()),
        label);
  }
  for (const double t : Ticks(yr.lo, yr.hi)) {
    const double y = f.Y(t);
    p.setPen(gridPen);
    p.drawLine(QPointF(kArea.left(), y), QPointF(kArea.right(), y));
    p.setPen(axisPen);
    p.drawLine(QPointF(kArea.left() - 5, y), QPointF(kArea.left(), y));
    const QString label = TickLabel(t);
    p.drawText(
        QPointF(kArea.left() - 8 - metrics.horizontalAdvance(label), y + metrics.ascent() / 2 - 1),
        label);
  }
  p.setPen(axisPen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(kArea);

  const QString xLabel = QString::fromStdString(chart.xLabel);
  p.drawText(QPointF(kArea.center().x() - metrics.horizontalAdvance(xLabel) / 2, kHeight - 20),
             xLabel);
  const QString yLabel = QString::fromStdString(chart.yLabel);
  p.save();
  p.translate(22, kArea.center().y() + metrics.horizontalAdvance(yLabel) / 2);
  p.rotate(-90);
  p.drawText(QPointF(0, 0), yLabel);
  p.restore();
}

// A dashed series is drawn darker and thinner, to show over a solid one of the same colour.
QPen SeriesPen(const LineSeries& s) {
  const QColor colour = kPalette[static_cast<std::size_t>(s.color) % std::size(kPalette)];
  QPen pen(s.dashed ? colour.darker(170) : colour, s.dashed ? 1.5 : 2);
  pen.setStyle(s.dashed ? Qt::DashLine : Qt::SolidLine);
  return pen;
}

void DrawSeries(QPainter& p, const LineChart& chart, const Frame& f) {
  const bool markers = chart.x.size() <= 60;
  p.save();
  p.setClipRect(kArea);
  p.setRenderHint(QPainter::Antialiasing);
  for (const LineSeries& s : chart.series) {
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

void DrawLegend(QPainter& p, const LineChart& chart) {
  const QFontMetricsF metrics(p.font());
  double textWidth = 0;
  for (const LineSeries& s : chart.series) {
    textWidth = std::max(textWidth, metrics.horizontalAdvance(QString::fromStdString(s.name)));
  }
  const double rowHeight = metrics.height() + 4;
  const QRectF box(kArea.right() - textWidth - 60, kArea.top() + 10, textWidth + 50,
                   rowHeight * static_cast<double>(chart.series.size()) + 8);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawRect(box);
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    const double y = box.top() + 4 + rowHeight * (static_cast<double>(i) + 0.5);
    p.setPen(SeriesPen(chart.series[i]));
    p.drawLine(QPointF(box.left() + 8, y), QPointF(box.left() + 36, y));
    p.setPen(Qt::black);
    p.drawText(QPointF(box.left() + 42, y + metrics.ascent() / 2 - 1),
               QString::fromStdString(chart.series[i].name));
  }
}

void Draw(QPainter& p, const LineChart& chart) {
  QFont font = p.font();
  font.setFamily("Liberation Sans");  // installed with the package
  font.setPixelSize(13);
  p.setFont(font);
  p.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);
  const Range xr = XRange(chart), yr = YRange(chart);
  const Frame f(xr, yr);
  DrawAxes(p, chart, xr, yr, f);
  DrawSeries(p, chart, f);
  DrawLegend(p, chart);
}

}  // namespace

void WriteLineChart(const LineChart& chart, const std::string& file) {
  WritePicture(file, QSize(kWidth, kHeight), chart.yLabel + " against " + chart.xLabel,
               [&](QPainter& p) { Draw(p, chart); });
}

}  // namespace charts
