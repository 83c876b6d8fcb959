#include "ui/system_picture.h"

#include <QFontMetrics>
#include <QLineF>

#include <cmath>

#include "ui/pixel_art.h"

using namespace pixel_art;

namespace {

constexpr int kWidth = 225;
constexpr int kHeight = 150;
constexpr int kAxisX = 85;  // axis Z
constexpr int kAxisY = 75;  // axis X, through the origin
constexpr QPoint kFieldPoint{155, 40};

void Dot(QPainter& p, QPoint centre) {
  p.fillRect(QRect(centre - QPoint(1, 1), QSize(3, 3)), kBlack);
}

void Line(QPainter& p, QPoint from, QPoint to) {
  p.drawLine(from, to);
}

// An open arrowhead: two strokes back from the tip at either side of the direction.
void Arrowhead(QPainter& p, QPoint tip, QPointF direction, double length, double halfWidth) {
  const QPointF unit = direction / std::hypot(direction.x(), direction.y());
  const QPointF across(-unit.y(), unit.x());
  const QPointF base = QPointF(tip) - unit * length;
  Line(p, tip, (base + across * halfWidth).toPoint());
  Line(p, tip, (base - across * halfWidth).toPoint());
}

void SmallArrowhead(QPainter& p, QPoint tip, QPointF direction) {
  Arrowhead(p, tip, direction, 4, 2);
}

QFont Lettering(bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(bold ? 11 : 9);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

enum class Align { kLeft, kCentre, kRight };

// Text standing on `baseline`, its left end, middle or right end at x.
void Text(QPainter& p, int x, int baseline, const QString& text, Align align = Align::kLeft) {
  const int width = QFontMetrics(p.font()).horizontalAdvance(text);
  const int left = align == Align::kLeft ? x : align == Align::kCentre ? x - width / 2 : x - width;
  p.drawText(left, baseline, text);
}

// A horizontal dimension between x1 and x2 at height y, measuring edges at height edgeY, with
// its label right of the axis above the line.
void HorizontalDimension(QPainter& p, int y, int x1, int x2, int edgeY, const QString& label) {
  HLine(p, x1, x2, y);
  SmallArrowhead(p, {x1, y}, {-1, 0});
  SmallArrowhead(p, {x2, y}, {1, 0});
  const int overshoot = edgeY > y ? -3 : 3;  // extension lines end a little past the line
  for (int x : {x1, x2}) {
    VLine(p, x, std::min(y + overshoot, edgeY), std::max(y + overshoot, edgeY));
  }
  Text(p, kAxisX + 4, y - 2, label);
}

// One link of the vertical chain at x = 20: from y1 down to y2, lettered on its left.
void ChainLink(QPainter& p, int y1, int y2, const QString& label) {
  constexpr int x = 20;
  VLine(p, x, y1, y2);
  SmallArrowhead(p, {x, y1}, {0, -1});
  SmallArrowhead(p, {x, y2}, {0, 1});
  Text(p, x - 3, (y1 + y2) / 2 + 3, label, Align::kRight);
}

// The induction vector's symbol: B with a small arrow above it; (x, baseline) is B's left foot.
void VectorB(QPainter& p, int x, int baseline) {
  Text(p, x, baseline, QStringLiteral("B"));
  const int y = baseline - 9;
  HLine(p, x, x + 6, y);
  Line(p, {x + 6, y}, {x + 4, y - 1});
  Line(p, {x + 6, y}, {x + 4, y + 1});
}

// A point at `distance` from the field point in `direction`, rounded to a pixel.
QPoint FromFieldPoint(QPointF direction, double distance) {
  const QPointF unit = direction / std::hypot(direction.x(), direction.y());
  return (QPointF(kFieldPoint) + unit * distance).toPoint();
}

void DrawFieldPoint(QPainter& p, Magnet1Orientation orientation) {
  const bool up = orientation == Magnet1Orientation::kNorthPoleUp;
  Dot(p, kFieldPoint);
  Text(p, kFieldPoint.x(), kFieldPoint.y() + 11, QStringLiteral("(x, z)"), Align::kCentre);
  VLine(p, kFieldPoint.x(), 15, kFieldPoint.y());

  // North up: one pixel up for every two to the right; north down: 45 degrees.
  const QPointF direction = up ? QPointF(2, -1) : QPointF(1, -1);
  const QPoint tip = up ? QPoint(179, 28) : QPoint(175, 20);
  Line(p, kFieldPoint, tip);
  Arrowhead(p, tip, direction, 5, 2.5);
  if (up) {
    VectorB(p, tip.x() - 1, tip.y() + 13);  // below the tip
  } else {
    VectorB(p, tip.x() + 1, tip.y() + 14);  // right of the arrow
  }

  // The angle with the vertical: a chord across it and the letter phi inside it.
  Line(p, FromFieldPoint({0, -1}, 14), FromFieldPoint(direction, 14));
  const QPointF bisector = QPointF(0, -1) + direction / std::hypot(direction.x(), direction.y());
  const QPoint phi = FromFieldPoint(bisector, 21);
  Text(p, phi.x(), phi.y() + 3, QString(QChar(0x03C6)), Align::kCentre);
}

}  // namespace

QImage DrawSystemPicture(Magnet1Orientation orientation, qreal devicePixelRatio) {
  QImage image = DensityImage(QSize(kWidth, kHeight), devicePixelRatio);
  image.fill(kGrey);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setPen(QPen(kBlack, 1));
  p.setFont(Lettering());
  Box(p, 0, 0, kWidth - 1, kHeight - 1);

  // Magnet 2 above the origin, always north pole up; magnet 1 below it.
  DrawRing(p,
           {.left = 40,
            .top = 45,
            .right = 130,
            .bottom = 65,
            .holeLeft = 62,
            .holeRight = 108,
            .middle = 55},
           kBlue, kMaroon);
  const bool up = orientation == Magnet1Orientation::kNorthPoleUp;
  DrawRing(p,
           {.left = 30,
            .top = 85,
            .right = 140,
            .bottom = 115,
            .holeLeft = 60,
            .holeRight = 110,
            .middle = 100},
           up ? kBlue : kMaroon, up ? kMaroon : kBlue);

  // Axes and the origin.
  VLine(p, kAxisX, 10, 140);
  Arrowhead(p, {kAxisX, 10}, {0, -1}, 5, 2);
  Text(p, kAxisX - 5, 17, QStringLiteral("Z"), Align::kRight);
  HLine(p, kAxisX, 200, kAxisY);
  Arrowhead(p, {200, kAxisY}, {1, 0}, 5, 2);
  Text(p, 198, kAxisY + 12, QStringLiteral("X"), Align::kCentre);
  Dot(p, {kAxisX, kAxisY});
  Text(p, kAxisX - 4, kAxisY + 4, QStringLiteral("(0, 0)"), Align::kRight);

  // Centres of the magnets and the distance between them.
  Dot(p, {kAxisX, 55});
  Dot(p, {kAxisX, 100});
  HLine(p, kAxisX, 98, 55);
  HLine(p, kAxisX, 98, 100);
  VLine(p, 95, 55, 100);
  SmallArrowhead(p, {95, 55}, {0, -1});
  SmallArrowhead(p, {95, 100}, {0, 1});
  Text(p, 98, 97, QStringLiteral("dZ"));

  HorizontalDimension(p, 25, 40, 130, 45, QStringLiteral("D22"));
  HorizontalDimension(p, 35, 62, 108, 45, QStringLiteral("D21"));
  HorizontalDimension(p, 125, 60, 110, 115, QStringLiteral("D11"));
  HorizontalDimension(p, 135, 30, 140, 115, QStringLiteral("D12"));

  for (int y : {45, 65}) {
    HLine(p, 17, 39, y);
  }
  for (int y : {85, 115}) {
    HLine(p, 17, 29, y);
  }
  ChainLink(p, 45, 65, QStringLiteral("h2"));
  ChainLink(p, 65, 85, QStringLiteral("s"));
  ChainLink(p, 85, 115, QStringLiteral("h1"));

  DrawFieldPoint(p, orientation);

  p.setFont(Lettering(true));
  Text(p, 76, 60, QStringLiteral("2"), Align::kCentre);
  Text(p, 74, 105, QStringLiteral("1"), Align::kCentre);
  return image;
}
