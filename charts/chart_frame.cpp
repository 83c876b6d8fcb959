#include "charts/chart_frame.h"

#include <algorithm>

#include "charts/axis_ticks.h"

namespace charts {

QFont ChartFont(int pixels, bool bold) {
  QFont font;
  font.setFamily("Liberation Sans");
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

namespace {

constexpr double kTitleLineGap = 2;

}  // namespace

namespace {

struct TitleLine {
  QString text;
  bool bold;
};

// The title's lines, the first in bold; one wider than `width` (0: any) goes on after its last
// ", " that fits, in the same font, so that a narrow picture cuts no words off.
std::vector<TitleLine> TitleLines(const QString& title, double width) {
  std::vector<TitleLine> lines;
  const QStringList given = title.split('\n', Qt::SkipEmptyParts);
  for (int i = 0; i < given.size(); ++i) {
    const QFontMetricsF metrics(ChartFont(14, i == 0));
    QString rest = given[i];
    while (width > 0 && metrics.horizontalAdvance(rest) > width) {
      qsizetype cut = rest.lastIndexOf(", ");
      while (cut > 0 && metrics.horizontalAdvance(rest.left(cut + 1)) > width) {
        cut = rest.lastIndexOf(", ", cut - 1);
      }
      if (cut <= 0) {
        break;
      }
      lines.push_back({rest.left(cut + 1), i == 0});
      rest = rest.mid(cut + 2);
    }
    lines.push_back({rest, i == 0});
  }
  return lines;
}

}  // namespace

double TitleBottom(const QString& title, double top, double width) {
  for (const TitleLine& line : TitleLines(title, width)) {
    top += QFontMetricsF(ChartFont(14, line.bold)).height() + kTitleLineGap;
  }
  return top;
}

double DrawTitle(QPainter& p, const QString& title, double width, double top) {
  p.save();
  p.setPen(Qt::black);
  for (const TitleLine& line : TitleLines(title, width - 20)) {
    const QFont font = ChartFont(14, line.bold);
    p.setFont(font);
    const double height = QFontMetricsF(font).height();
    p.drawText(QRectF(0, top, width, height), Qt::AlignHCenter, line.text);
    top += height + kTitleLineGap;
  }
  p.restore();
  return top;
}

std::vector<double> XTicks(double lo, double hi, double pixels, const QFontMetricsF& metrics) {
  const auto fit = [&](const std::vector<double>& ticks) {
    double labels = 0;
    for (const double t : ticks) {
      labels += metrics.horizontalAdvance(TickLabel(t)) + metrics.averageCharWidth() * 2;
    }
    return labels <= pixels;
  };
  std::vector<double> ticks;
  const int first = std::clamp(static_cast<int>(pixels / 90), 1, 6);
  for (int intervals = first; intervals >= 1; --intervals) {
    ticks = Ticks(lo, hi, intervals);
    if (fit(ticks)) {
      break;
    }
  }
  // A narrow axis whose steps came out coarse (0 and 20 alone on 0 to 30) gets finer ones where
  // their labels still fit.
  for (int intervals = first + 1; ticks.size() < 3 && intervals <= 6; ++intervals) {
    const std::vector<double> finer = Ticks(lo, hi, intervals);
    if (finer.size() > ticks.size() && fit(finer)) {
      ticks = finer;
    }
  }
  return ticks;
}

std::vector<double> YTicks(double lo, double hi, double pixels) {
  return Ticks(lo, hi, std::clamp(static_cast<int>(pixels / 40), 2, 6));
}

void DrawXTicks(QPainter& p, const QRectF& area, const std::vector<double>& ticks,
                const std::function<double(double)>& at, bool labels, bool grid) {
  const QFontMetricsF metrics(p.font());
  for (const double t : ticks) {
    const double x = at(t);
    if (grid) {
      p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
      p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 5));
    if (labels) {
      const QString label = TickLabel(t);
      p.drawText(
          QPointF(x - metrics.horizontalAdvance(label) / 2, area.bottom() + 8 + metrics.ascent()),
          label);
    }
  }
}

void DrawYTicks(QPainter& p, const QRectF& area, const std::vector<double>& ticks,
                const std::function<double(double)>& at, bool grid) {
  const QFontMetricsF metrics(p.font());
  for (const double t : ticks) {
    const double y = at(t);
    if (grid) {
      p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), 1));
      p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(area.left() - 5, y), QPointF(area.left(), y));
    const QString label = TickLabel(t);
    p.drawText(
        QPointF(area.left() - 8 - metrics.horizontalAdvance(label), y + metrics.ascent() / 2 - 1),
        label);
  }
}

void DrawXLabel(QPainter& p, const QRectF& area, const QString& label, double baseline) {
  const QFontMetricsF metrics(p.font());
  p.setPen(Qt::black);
  p.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(label) / 2, baseline), label);
}

void DrawYLabel(QPainter& p, const QRectF& area, const QString& label, double x) {
  const QFontMetricsF metrics(p.font());
  p.save();
  p.setPen(Qt::black);
  p.translate(x, area.center().y() + metrics.horizontalAdvance(label) / 2);
  p.rotate(-90);
  p.drawText(QPointF(0, 0), label);
  p.restore();
}

QPointF LegendRows::Place(double width) {
  if (x_ > left_ && x_ + width > right_) {
    x_ = left_;
    y_ += rowHeight_;
  }
  const QPointF at(x_, y_);
  x_ += width + kGap;
  return at;
}

}  // namespace charts
