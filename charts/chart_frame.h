// What line charts and maps draw alike: the title, ticks that keep their labels apart, the axes'
// labels and the legend's rows. Drawn once here so that a fix reaches every picture.
#pragma once

#include <functional>
#include <vector>

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace charts {

// The pictures' lettering: Liberation Sans (installed with the package) at `pixels`.
QFont ChartFont(int pixels, bool bold = false);

// The title's lines centred across `width` from `top`, the first in bold, a line too wide for
// the picture broken after a comma; returns their bottom.
double TitleBottom(const QString& title, double top, double width);
double DrawTitle(QPainter& p, const QString& title, double width, double top);

// Ticks for an axis of `pixels`: as many as leave room between their labels (x; three at least
// where they fit), or about one per 40 pixels (y), at most six intervals, two ticks at least.
std::vector<double> XTicks(double lo, double hi, double pixels, const QFontMetricsF& metrics);
std::vector<double> YTicks(double lo, double hi, double pixels);

// Tick marks and their labels under the area's bottom edge (x) or left of its left edge (y),
// each at `at(value)`; with `grid`, lines across the area under them.
void DrawXTicks(QPainter& p, const QRectF& area, const std::vector<double>& ticks,
                const std::function<double(double)>& at, bool labels, bool grid);
void DrawYTicks(QPainter& p, const QRectF& area, const std::vector<double>& ticks,
                const std::function<double(double)>& at, bool grid);

// An axis's words: centred under the area at `baseline`, or turned upright at `x`.
void DrawXLabel(QPainter& p, const QRectF& area, const QString& label, double baseline);
void DrawYLabel(QPainter& p, const QRectF& area, const QString& label, double x);

// The legend's entries in rows from `left` to `right`, as many to a row as fit; each is a
// swatch and its words.
class LegendRows {
 public:
  LegendRows(double left, double right, double top, double rowHeight)
      : left_(left), right_(right), x_(left), y_(top), rowHeight_(rowHeight) {}
  // Where an entry of `width` goes: its top left corner.
  QPointF Place(double width);
  double Bottom() const { return y_ + rowHeight_; }

 private:
  double left_, right_, x_, y_, rowHeight_;
  static constexpr double kGap = 24;
};

}  // namespace charts
