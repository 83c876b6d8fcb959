/*
 * Draws a chart of fixed size through one painter routine, whatever the target, so SVG and PNG
 * show the same picture. The data's ranges are found first, then a mapping from values to pixels
 * is built on them and shared by the grid, the ticks and the curves. Painting goes from back to
 * front: background, grid and frame, curves, legend. The entry point sets up Qt without a display,
 * picks the writer by the file name's ending and reports failed writes as exceptions.
 */
#include "cli/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

namespace cli {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 560;
// The margins hold the tick labels and axis titles: 100 on the left and 70 below, with 30 on the
// right and above. That leaves 770 by 460 pixels for the curves.
const QRectF kArea(100, 30, kWidth - 100 - 30, kHeight - 30 - 70);  // inside the axes
const QColor kPalette[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28),
                           QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd)};

struct Range {
  double lo, hi;
};

// Widens an empty range so that a constant still gets an axis.
Range Padded(double lo, double hi) {
  // The mapping to pixels divides by hi - lo, so the two must differ. A constant 5 gets the axis
  // 4.5 to 5.5, and a constant 0 gets -1 to 1.
  if (!(lo < hi)) {
    const double half = lo == 0 ? 1 : std::fabs(lo) * 0.1;
    return {lo - half, hi + half};
  }
  return {lo, hi};
}

Range XRange(const Plot& plot) {
  // x need not be sorted, as the extremes are searched for; an empty x gets a stand-alone axis
  // from -1 to 1.
  const auto [lo, hi] = std::minmax_element(plot.x.begin(), plot.x.end());
  return lo == plot.x.end() ? Range{-1, 1} : Padded(*lo, *hi);
}

Range YRange(const Plot& plot) {
  // The bounds start crossed, so they are still crossed after the loop when no series has a finite
  // value.
  double lo = INFINITY, hi = -INFINITY;
  for (const PlotSeries& s : plot.series) {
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
  // For a constant curve the margin is 0, and Padded does the widening instead.
  return Padded(lo - margin, hi + margin);
}

// Ticks at 1, 2 or 5 times a power of ten, five to ten of them.
std::vector<double> Ticks(Range r) {
  // Aims at six intervals and rounds the step to a plain number. For 0 to 10, raw is 1.67,
  // magnitude 1 and norm 1.67, so the step is 2 and the ticks are 0, 2, 4, 6, 8 and 10.
  const double raw = (r.hi - r.lo) / 6;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / magnitude;
  const double step = (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * magnitude;
  std::vector<double> ticks;
  if (!std::isfinite(step) || step <= 0) {
    return ticks;
  }
  // The small tolerance keeps a tick that rounding has pushed just past the end of the range. The
  // cap of 20 also ends the loop when the step is too small to change t.
  for (double t = std::ceil(r.lo / step) * step; t <= r.hi + step * 1e-9 && ticks.size() < 20;
       t += step) {
    ticks.push_back(std::fabs(t) < step * 1e-9 ? 0 : t);  // no "1e-19" for zero
  }
  return ticks;
}

QString TickLabel(double value) {
  // Eight significant digits hide the rounding gathered by adding up steps: 0.30000000000000004 is
  // labelled 0.3.
  return QString::number(value, 'g', 8);
}

// Maps data values linearly to pixels inside kArea. Both ranges need hi above lo, which Padded
// provides for finite data. Y is turned over because pixel rows count downwards: lo lies on the
// bottom edge and hi on the top one.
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

// Comes before the curves so that the grid lies beneath them. The ticks are computed from the same
// ranges that f was built on; other ranges would put labels at the wrong places.
void DrawAxes(QPainter& p, const Plot& plot, Range xr, Range yr, const Frame& f) {
  const QPen gridPen(QColor(0xdd, 0xdd, 0xdd), 1);
  const QPen axisPen(Qt::black, 1);
  const QFontMetricsF metrics(p.font());
  for (const double t : Ticks(xr)) {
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
  for (const double t : Ticks(yr)) {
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

  const QString xLabel = QString::fromStdString(plot.xLabel);
  p.drawText(QPointF(kArea.center().x() - metrics.horizontalAdvance(xLabel) / 2, kHeight - 20),
             xLabel);
  const QString yLabel = QString::fromStdString(plot.yLabel);
  // The rotated text runs upwards from its start, which therefore lies half its length below the
  // middle of the axis. Restoring the painter afterwards keeps the rotation from the curves and
  // the legend.
  p.save();
  p.translate(22, kArea.center().y() + metrics.horizontalAdvance(yLabel) / 2);
  p.rotate(-90);
  p.drawText(QPointF(0, 0), yLabel);
  p.restore();
}

// A dashed series is drawn darker and thinner, to show over a solid one of the same colour.
QPen SeriesPen(const PlotSeries& s) {
  // The index wraps around the palette's four colours: 5 gives the same colour as 1.
  const QColor colour = kPalette[static_cast<std::size_t>(s.color) % std::size(kPalette)];
  QPen pen(s.dashed ? colour.darker(170) : colour, s.dashed ? 1.5 : 2);
  pen.setStyle(s.dashed ? Qt::DashLine : Qt::SolidLine);
  return pen;
}

void DrawSeries(QPainter& p, const Plot& plot, const Frame& f) {
  // Dense curves go without markers, which would run together into a thick band.
  const bool markers = plot.x.size() <= 60;
  p.save();
  // Clipping cuts off lines and markers that reach over the frame; the restore at the end lifts it
  // again for the legend.
  p.setClipRect(kArea);
  p.setRenderHint(QPainter::Antialiasing);
  for (const PlotSeries& s : plot.series) {
    QPainterPath path;
    bool drawing = false;
    p.setPen(SeriesPen(s));
    p.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < plot.x.size() && i < s.y.size(); ++i) {
      // A missing y becomes NaN. Comparisons with NaN are false, so the negated test below treats
      // gaps, NaN and infinities alike.
      const QPointF point(f.X(plot.x[i]), s.y[i] ? f.Y(*s.y[i]) : NAN);
      // Far beyond the area a point is as good as missing; the painter cannot take it.
      if (!(std::fabs(point.x()) < 1e6 && std::fabs(point.y()) < 1e6)) {
        // Makes the next usable point start a new piece of the path, so no line bridges the gap.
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

void DrawLegend(QPainter& p, const Plot& plot) {
  const QFontMetricsF metrics(p.font());
  double textWidth = 0;
  for (const PlotSeries& s : plot.series) {
    textWidth = std::max(textWidth, metrics.horizontalAdvance(QString::fromStdString(s.name)));
  }
  const double rowHeight = metrics.height() + 4;
  // The box ends 10 pixels short of the area's right edge. Inside it the line sample runs from 8
  // to 36 and the name starts at 42, which leaves 8 pixels after the longest name.
  const QRectF box(kArea.right() - textWidth - 60, kArea.top() + 10, textWidth + 50,
                   rowHeight * static_cast<double>(plot.series.size()) + 8);
  p.setPen(QPen(Qt::black, 1));
  // Slightly transparent, so that a curve behind the legend still shows faintly.
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawRect(box);
  for (std::size_t i = 0; i < plot.series.size(); ++i) {
    const double y = box.top() + 4 + rowHeight * (static_cast<double>(i) + 0.5);
    p.setPen(SeriesPen(plot.series[i]));
    p.drawLine(QPointF(box.left() + 8, y), QPointF(box.left() + 36, y));
    p.setPen(Qt::black);
    p.drawText(QPointF(box.left() + 42, y + metrics.ascent() / 2 - 1),
               QString::fromStdString(plot.series[i].name));
  }
}

void Draw(QPainter& p, const Plot& plot) {
  QFont font = p.font();
  font.setFamily("Liberation Sans");  // installed with the package
  font.setPixelSize(13);
  p.setFont(font);
  p.fillRect(QRectF(0, 0, kWidth, kHeight), Qt::white);
  // The ranges are found once and handed to both the axes and the frame, which keeps ticks and
  // curves on one scale.
  const Range xr = XRange(plot), yr = YRange(plot);
  const Frame f(xr, yr);
  DrawAxes(p, plot, xr, yr, f);
  DrawSeries(p, plot, f);
  DrawLegend(p, plot);
}

// Qt's start-up chatter about the missing display is no concern of the user's.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Critical and fatal messages still reach stderr; all other kinds are dropped.
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
}

void WriteSvg(const Plot& plot, const QString& path, const std::string& file) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw PlotError("cannot write " + file + ": " + out.errorString().toStdString());
  }
  QSvgGenerator generator;
  generator.setOutputDevice(&out);
  generator.setSize(QSize(kWidth, kHeight));
  generator.setViewBox(QRect(0, 0, kWidth, kHeight));
  generator.setTitle(QString::fromStdString(plot.yLabel + " against " + plot.xLabel));
  QPainter painter(&generator);
  Draw(painter, plot);
  // Ending the painter completes the SVG document, so it must happen before the file is closed.
  // The error is checked after the close because buffered bytes may fail only when they are
  // flushed.
  painter.end();
  out.close();
  if (out.error() != QFileDevice::NoError) {
    throw PlotError("cannot write " + file + ": " + out.errorString().toStdString());
  }
}

void WritePng(const Plot& plot, const QString& path, const std::string& file) {
  // A new QImage has undefined pixels; the white rectangle that Draw fills first covers them all.
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  Draw(painter, plot);
  painter.end();
  if (!image.save(path, "PNG")) {
    throw PlotError("cannot write " + file);
  }
}

}  // namespace

void WritePlot(const Plot& plot, const std::string& file) {
  // Puts the earlier message handler back on return and also when PlotError is thrown. Being
  // declared before app, it is destroyed after it, so messages from the application's shutdown are
  // filtered too.
  struct QuietQt {
    QtMessageHandler previous = qInstallMessageHandler(QuietQtMessages);
    ~QuietQt() { qInstallMessageHandler(previous); }
  } quiet;
  // No display needed: the offscreen platform still gives the painter its fonts. The application
  // takes the platform arguments out of argv, so both live only as long as it does.
  static char arg0[] = "tovirel-cli", arg1[] = "-platform", arg2[] = "offscreen";
  char* argv[] = {arg0, arg1, arg2, nullptr};
  int argc = 3;
  std::unique_ptr<QGuiApplication> app;
  // Qt allows one application object per process, so one that exists already is used and left
  // alive.
  if (QCoreApplication::instance() == nullptr) {
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  const QString path = QFile::decodeName(QByteArray::fromStdString(file));
  if (path.endsWith(".svg", Qt::CaseInsensitive)) {
    WriteSvg(plot, path, file);
  } else {
    // Any ending other than .svg, or none at all, gives PNG data.
    WritePng(plot, path, file);
  }
}

}  // namespace cli
