#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "charts/axis_ticks.h"
#include "charts/chart_files.h"
#include "charts/chart_frame.h"
#include "charts/field_lines.h"
#include "charts/picture_scale.h"
#include "charts/viridis.h"

namespace charts {
namespace {

// The plot keeps the plane's proportions within these bounds, so that the magnets look as they
// are; a very long and thin plane is stretched to the smallest side rather than drawn as a line.
constexpr double kMaxAreaWidth = 640, kMaxAreaHeight = 620, kMinAreaSide = 240;
constexpr double kMarginLeft = 86, kMarginTop = 84, kMarginRight = 150, kMarginBottom = 128;
constexpr double kMinWidth = 640;  // room for the title and the legend
// A picture of an asked size that leaves room beside the plot has the legend there, in a column,
// so that the plot takes the height the legend's rows would take under it.
constexpr double kLegendColumn = 250, kMarginBottomBeside = 64;

const QColor kNorth(0xd6, 0x27, 0x28), kSouth(0x1f, 0x5f, 0xb4);
const QColor kNoValue(0xbb, 0xbb, 0xbb);

struct MapRange {
  double lo, hi;
};

// Where the plane's points land in the picture.
class MapLayout {
 public:
  // On a canvas of a given size the plot takes the room that the margins leave, centred.
  explicit MapLayout(const FieldMap& map, QSizeF canvas = {})
      : x_{std::min(map.xFrom, map.xTo), std::max(map.xFrom, map.xTo)},
        z_{std::min(map.zFrom, map.zTo), std::max(map.zFrom, map.zTo)} {
    // A title broken into more lines on a narrow canvas pushes the plot down.
    const double marginTop =
        canvas.isEmpty()
            ? kMarginTop
            : std::max(
                  kMarginTop,
                  TitleBottom(QString::fromStdString(map.title), 10, canvas.width() - 20) + 14);
    double roomX = canvas.isEmpty() ? kMaxAreaWidth : canvas.width() - kMarginLeft - kMarginRight;
    double roomZ = canvas.isEmpty() ? kMaxAreaHeight : canvas.height() - marginTop - kMarginBottom;
    const auto scaleIn = [&](double x, double z) {
      return std::min(x / (x_.hi - x_.lo), z / (z_.hi - z_.lo));
    };
    if (!canvas.isEmpty() &&
        scaleIn(roomX - kLegendColumn, canvas.height() - marginTop - kMarginBottomBeside) >
            scaleIn(roomX, roomZ)) {
      legendBeside_ = true;
      roomX -= kLegendColumn;
      roomZ = canvas.height() - marginTop - kMarginBottomBeside;
    }
    const double scale = scaleIn(roomX, roomZ);
    const double width = std::max(std::min(kMinAreaSide, roomX), (x_.hi - x_.lo) * scale);
    const double height = std::max(std::min(kMinAreaSide, roomZ), (z_.hi - z_.lo) * scale);
    const double left = canvas.isEmpty() ? kMarginLeft : kMarginLeft + (roomX - width) / 2;
    const double top = canvas.isEmpty() ? marginTop : marginTop + (roomZ - height) / 2;
    area_ = QRectF(std::round(left), std::round(top), std::round(width), std::round(height));
    size_ = canvas.isEmpty() ? QSizeF(std::max(kMinWidth, area_.right() + kMarginRight),
                                      area_.bottom() + kMarginBottom)
                             : canvas;
  }
  QRectF Area() const { return area_; }
  bool LegendBeside() const { return legendBeside_; }
  QSizeF Size() const { return size_; }
  MapRange X() const { return x_; }
  MapRange Z() const { return z_; }
  double PixelX(double x) const {
    return area_.left() + (x - x_.lo) / (x_.hi - x_.lo) * area_.width();
  }
  double PixelZ(double z) const {
    return area_.bottom() - (z - z_.lo) / (z_.hi - z_.lo) * area_.height();
  }
  double PlaneX(double px) const {
    return x_.lo + (px - area_.left()) / area_.width() * (x_.hi - x_.lo);
  }
  double PlaneZ(double pz) const {
    return z_.lo + (area_.bottom() - pz) / area_.height() * (z_.hi - z_.lo);
  }
  QRectF Pixels(const PlaneRect& r) const {
    return QRectF(QPointF(PixelX(std::min(r.xFrom, r.xTo)), PixelZ(std::max(r.zFrom, r.zTo))),
                  QPointF(PixelX(std::max(r.xFrom, r.xTo)), PixelZ(std::min(r.zFrom, r.zTo))));
  }

 private:
  MapRange x_, z_;
  QRectF area_;
  QSizeF size_;
  bool legendBeside_ = false;
};

// How |B| is coloured: viridis from lo to hi, on a logarithmic scale when the values span more
// than a decade and a half. The highest values, at the magnets' edges, are left out of the
// range (they saturate), so that one peak does not darken the rest.
class ColourScale {
 public:
  explicit ColourScale(const FieldMap& map) {
    std::vector<double> magnitudes;
    for (std::size_t k = 0; k < map.bx.size(); ++k) {
      const double m = std::hypot(map.bx[k], map.bz[k]);
      if (std::isfinite(m)) {
        magnitudes.push_back(m);
      }
    }
    if (magnitudes.empty()) {
      return;
    }
    std::sort(magnitudes.begin(), magnitudes.end());
    const double top = magnitudes[static_cast<std::size_t>(0.995 * (magnitudes.size() - 1))];
    const double bottom = magnitudes.front();
    hi_ = top > 0 ? top : 1;
    log_ = bottom < hi_ / 30;
    // Three decades are all the eye can follow; lower values take the darkest colour.
    lo_ = log_ ? std::max(bottom, hi_ / 1000) : bottom;
    if (log_ && lo_ <= 0) {
      lo_ = hi_ / 1000;
    }
    if (!(lo_ < hi_)) {
      lo_ = hi_ * 0.9;
      hi_ *= 1.1;
    }
  }
  bool Logarithmic() const { return log_; }
  MapRange Values() const { return {lo_, hi_}; }
  // Where a value lies on the bar, from 0 at lo to 1 at hi, clamped.
  double Position(double value) const {
    const double t =
        log_ ? (std::log(std::max(value, lo_)) - std::log(lo_)) / (std::log(hi_) - std::log(lo_))
             : (value - lo_) / (hi_ - lo_);
    return std::clamp(t, 0.0, 1.0);
  }
  QColor Colour(double value) const { return ColourAt(Position(value)); }
  static QColor ColourAt(double t) {
    const auto& c = kViridis[static_cast<std::size_t>(std::lround(t * 255))];
    return QColor::fromRgbF(c[0], c[1], c[2]);
  }

 private:
  double lo_ = 0, hi_ = 1;
  bool log_ = false;
};

void DrawColours(QPainter& p, const FieldMap& map, const MapLayout& layout,
                 const ColourScale& scale) {
  const QRectF area = layout.Area();
  // One colour per pixel of the file, however the picture is scaled.
  const double pixels = p.transform().m11();
  QImage image(static_cast<int>(std::round(area.width() * pixels)),
               static_cast<int>(std::round(area.height() * pixels)), QImage::Format_RGB32);
  for (int row = 0; row < image.height(); ++row) {
    const double z = layout.PlaneZ(area.top() + (row + 0.5) / pixels);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int column = 0; column < image.width(); ++column) {
      const std::optional<Point> b =
          FieldAt(map, layout.PlaneX(area.left() + (column + 0.5) / pixels), z);
      line[column] = (b ? scale.Colour(std::hypot(b->x, b->y)) : kNoValue).rgb();
    }
  }
  p.drawImage(area, image);
}

// A small arrowhead at the middle of each line, pointing along B.
void DrawFieldLines(QPainter& p, const std::vector<QPolygonF>& lines) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colour(255, 255, 255, 190);
  p.setPen(QPen(colour, 1.1));
  p.setBrush(Qt::NoBrush);
  for (const QPolygonF& line : lines) {
    p.drawPolyline(line);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  for (const QPolygonF& line : lines) {
    const int mid = static_cast<int>(line.size() / 2);
    if (mid < 3) {
      continue;
    }
    const QPointF tip = line[mid + 2], tail = line[mid - 3];
    const double length = QLineF(tail, tip).length();
    if (length <= 0) {
      continue;
    }
    const QPointF along = (tip - tail) / length, across(-along.y(), along.x());
    p.drawPolygon(QPolygonF{tip + along * 2.5, tip - along * 5 + across * 3.5,
                            tip - along * 5 - across * 3.5});
  }
  p.restore();
}

// Diagonal hatching, white over dark colours and dark over light ones alike.
void DrawHatched(QPainter& p, const QRectF& r) {
  p.save();
  p.setClipRect(r, Qt::IntersectClip);
  p.setRenderHint(QPainter::Antialiasing);
  constexpr double kGap = 6;
  for (double d = -r.height(); d < r.width(); d += kGap) {
    const QLineF line(r.left() + d, r.bottom(), r.left() + d + r.height(), r.top());
    p.setPen(QPen(QColor(0, 0, 0, 150), 2.2));
    p.drawLine(line);
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.0));
    p.drawLine(line);
  }
  p.restore();
}

void DrawMagnet(QPainter& p, const MapLayout& layout, const MagnetSection& magnet) {
  const QRectF r = layout.Pixels(magnet.section);
  const QRectF upper(r.topLeft(), QPointF(r.right(), r.center().y()));
  const QRectF lower(QPointF(r.left(), r.center().y()), r.bottomRight());
  p.fillRect(upper, magnet.northUp ? kNorth : kSouth);
  p.fillRect(lower, magnet.northUp ? kSouth : kNorth);
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r);
  QFont bold = p.font();
  bold.setBold(true);
  p.save();
  p.setFont(bold);
  p.setPen(Qt::white);
  const QFontMetricsF metrics(bold);
  for (const auto& [half, north] :
       {std::pair{upper, magnet.northUp}, std::pair{lower, !magnet.northUp}}) {
    const QString text = QString(north ? "N" : "S") + QString::fromStdString(magnet.name);
    if (half.height() > metrics.height() && half.width() > metrics.horizontalAdvance(text) + 4) {
      p.drawText(half, Qt::AlignCenter, text);
    }
  }
  p.restore();
}

void DrawAxes(QPainter& p, const FieldMap& map, const MapLayout& layout) {
  const QRectF area = layout.Area();
  const QFontMetricsF metrics(p.font());
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(area);
  DrawXTicks(
      p, area, XTicks(layout.X().lo, layout.X().hi, area.width(), metrics),
      [&](double v) { return layout.PixelX(v); }, true, false);
  DrawYTicks(
      p, area, YTicks(layout.Z().lo, layout.Z().hi, area.height()),
      [&](double v) { return layout.PixelZ(v); }, false);
  DrawXLabel(p, area, QString::fromStdString(map.xLabel),
             area.bottom() + 14 + 2 * metrics.height());
  DrawYLabel(p, area, QString::fromStdString(map.zLabel), area.left() - 56);
}

// Over many decades the bar's labels are the powers of ten alone, and its top decade, where the
// strongest fields are, would have none: 2 and 5 times its power are labelled where they lie
// below the top and `gap` pixels clear of the labels.
void AddTopDecadeTicks(std::vector<double>& ticks, const ColourScale& scale, const QRectF& bar,
                       double gap) {
  const MapRange values = scale.Values();
  const double power = std::pow(10.0, std::floor(std::log10(values.hi)));
  const auto y = [&](double t) { return bar.bottom() - scale.Position(t) * bar.height(); };
  for (const double mantissa : {2.0, 5.0}) {
    const double t = mantissa * power;
    const bool clear = std::all_of(ticks.begin(), ticks.end(),
                                   [&](double other) { return std::fabs(y(other) - y(t)) >= gap; });
    if (t > values.lo && t <= values.hi && clear) {
      ticks.push_back(t);
    }
  }
}

void DrawColourBar(QPainter& p, const FieldMap& map, const MapLayout& layout,
                   const ColourScale& scale) {
  const QRectF area = layout.Area();
  const QRectF bar(area.right() + 22, area.top(), 18, area.height());
  QImage gradient(1, static_cast<int>(bar.height()), QImage::Format_RGB32);
  for (int row = 0; row < gradient.height(); ++row) {
    const double t = 1 - (row + 0.5) / gradient.height();
    gradient.setPixel(0, row, ColourScale::ColourAt(t).rgb());
  }
  p.drawImage(bar, gradient);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(bar);
  const QFontMetricsF metrics(p.font());
  const MapRange values = scale.Values();
  std::vector<double> ticks =
      scale.Logarithmic() ? LogTicks(values.lo, values.hi) : Ticks(values.lo, values.hi);
  if (scale.Logarithmic()) {
    AddTopDecadeTicks(ticks, scale, bar, metrics.height() * 1.5);
  }
  double labelWidth = 0;
  for (const double t : ticks) {
    const double y = bar.bottom() - scale.Position(t) * bar.height();
    p.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 4, y));
    const QString label = TickLabel(t);
    labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label));
    p.drawText(QPointF(bar.right() + 7, y + metrics.ascent() / 2 - 1), label);
  }
  // Unlabelled ticks at 2 to 9 times each power of ten, so that a log scale reads as one.
  if (scale.Logarithmic()) {
    for (int decade = static_cast<int>(std::floor(std::log10(values.lo)));
         decade <= static_cast<int>(std::ceil(std::log10(values.hi))); ++decade) {
      for (int mantissa = 2; mantissa <= 9; ++mantissa) {
        const double t = mantissa * std::pow(10.0, decade);
        if (t > values.lo && t < values.hi) {
          const double y = bar.bottom() - scale.Position(t) * bar.height();
          p.drawLine(QPointF(bar.right(), y), QPointF(bar.right() + 2.5, y));
        }
      }
    }
  }
  const QString label = QString::fromStdString(map.magnitudeLabel) +
                        (scale.Logarithmic() ? QString(" (log scale)") : QString());
  p.save();
  p.translate(bar.right() + 14 + labelWidth + metrics.ascent(),
              bar.center().y() + metrics.horizontalAdvance(label) / 2);
  p.rotate(-90);
  p.drawText(QPointF(0, 0), label);
  p.restore();
}

// Swatches and their words in rows under the plot.
void DrawLegend(QPainter& p, const FieldMap& map, const MapLayout& layout) {
  const QFontMetricsF metrics(p.font());
  const QRectF area = layout.Area();
  const double besideLeft = area.right() + kMarginRight - 10;
  LegendRows rows = layout.LegendBeside() ? LegendRows(besideLeft, besideLeft + kLegendColumn - 10,
                                                       area.top(), metrics.height() + 8)
                                          : LegendRows(area.left(), layout.Size().width() - 10,
                                                       area.bottom() + 22 + 2 * metrics.height(),
                                                       metrics.height() + 8);
  const auto item = [&](const QString& text, const auto& swatch) {
    const QPointF at = rows.Place(28 + metrics.horizontalAdvance(text));
    const QRectF box(at.x(), at.y(), 22, 14);
    swatch(box);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    p.drawText(QPointF(box.right() + 6, box.center().y() + metrics.ascent() / 2 - 1), text);
  };
  item("north pole (N1 of magnet 1)", [&](const QRectF& box) { p.fillRect(box, kNorth); });
  item("south pole", [&](const QRectF& box) { p.fillRect(box, kSouth); });
  item("field line, arrow along B", [&](const QRectF& box) {
    p.fillRect(box, ColourScale::ColourAt(0.3));
    p.setPen(QPen(QColor(255, 255, 255, 190), 1.1));
    p.drawLine(QPointF(box.left() + 2, box.center().y()),
               QPointF(box.right() - 2, box.center().y()));
  });
  if (!map.unreliable.empty()) {
    item(QString::fromStdString(map.unreliableLabel), [&](const QRectF& box) {
      p.fillRect(box, ColourScale::ColourAt(0.5));
      DrawHatched(p, box);
    });
  }
}

void Draw(QPainter& p, const FieldMap& map, const MapLayout& layout) {
  p.setFont(ChartFont(13));
  p.fillRect(QRectF(QPointF(0, 0), layout.Size()), Qt::white);
  const ColourScale scale(map);
  DrawColours(p, map, layout, scale);
  p.save();
  p.setClipRect(layout.Area());
  const QRectF area = layout.Area();
  std::vector<QPolygonF> lines;
  for (const std::vector<Point>& traced :
       TraceFieldLines(map, {area.left(), area.top(), area.width(), area.height()}, 16)) {
    QPolygonF& line = lines.emplace_back();
    for (const Point& point : traced) {
      line << QPointF(point.x, point.y);
    }
  }
  DrawFieldLines(p, lines);
  // Hatching under the magnets and clipped out of them, so that their poles' labels stay
  // readable where a zone covers a short magnet whole.
  QPainterPath outsideMagnets;
  outsideMagnets.addRect(layout.Area());
  for (const MagnetSection& magnet : map.magnets) {
    QPainterPath section;
    section.addRect(layout.Pixels(magnet.section));
    outsideMagnets = outsideMagnets.subtracted(section);
  }
  p.save();
  p.setClipPath(outsideMagnets, Qt::IntersectClip);
  for (const PlaneRect& zone : map.unreliable) {
    DrawHatched(p, layout.Pixels(zone));
  }
  p.restore();
  for (const MagnetSection& magnet : map.magnets) {
    DrawMagnet(p, layout, magnet);
  }
  p.restore();
  DrawAxes(p, map, layout);
  DrawColourBar(p, map, layout, scale);
  DrawTitle(p, QString::fromStdString(map.title), layout.Size().width(), 10);
  DrawLegend(p, map, layout);
}

}  // namespace

void WriteFieldMap(const FieldMap& map, const std::string& file) {
  if (map.nx < 2 || map.nz < 2 || map.bx.size() != map.nx * map.nz ||
      map.bz.size() != map.bx.size() || !(map.xFrom != map.xTo) || !(map.zFrom != map.zTo)) {
    throw ChartError("cannot draw " + file + ": the map needs a grid of two points a side");
  }
  const std::string title = map.title.substr(0, map.title.find('\n'));
  if (map.width > 0 && map.height > 0) {
    const PictureScale scale = ScaleFor(map.width, map.height, MapLayout(map).Size());
    const MapLayout layout(map, scale.canvas);
    WritePicture(file, QSize(map.width, map.height), title, [&](QPainter& p) {
      p.scale(scale.factor, scale.factor);
      Draw(p, map, layout);
    });
    return;
  }
  const MapLayout layout(map);
  WritePicture(file, layout.Size().toSize(), title, [&](QPainter& p) { Draw(p, map, layout); });
}

}  // namespace charts
