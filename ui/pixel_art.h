// Pixel-exact drawing for the small pictures of the window: every coordinate is a pixel and
// every end point is included, with no anti-aliasing. On an image with a device pixel ratio
// (DensityImage) coordinates stay device-independent and the painter scales them.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QtMath>

#include <initializer_list>
#include <utility>

namespace pixel_art {

inline const QColor kBlack(0, 0, 0);
inline const QColor kGrey(192, 192, 192);
inline const QColor kBlue(0, 0, 255);
inline const QColor kMaroon(128, 0, 0);
inline const QColor kRed(255, 0, 0);

// An opaque image of `size` device-independent pixels for a screen of the given density: that
// many times more pixels, carrying the ratio so that a painter on it scales every coordinate.
inline QImage DensityImage(QSize size, qreal devicePixelRatio) {
  QImage image(qCeil(size.width() * devicePixelRatio), qCeil(size.height() * devicePixelRatio),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

inline void HLine(QPainter& p, int x1, int x2, int y) {
  p.fillRect(QRect(QPoint(x1, y), QPoint(x2, y)), kBlack);
}

inline void VLine(QPainter& p, int x, int y1, int y2) {
  p.fillRect(QRect(QPoint(x, y1), QPoint(x, y2)), kBlack);
}

inline void Box(QPainter& p, int left, int top, int right, int bottom) {
  HLine(p, left, right, top);
  HLine(p, left, right, bottom);
  VLine(p, left, top, bottom);
  VLine(p, right, top, bottom);
}

// A ring magnet in axial section: outline, the hole between two vertical lines, and on each
// side of the hole a block divided at `middle` into an upper and a lower pole.
struct RingSection {
  int left, top, right, bottom;
  int holeLeft, holeRight;
  int middle;
};

inline void DrawRing(QPainter& p, const RingSection& r, const QColor& upper, const QColor& lower) {
  for (const auto& [from, to] :
       {std::pair{r.left + 1, r.holeLeft - 1}, std::pair{r.holeRight + 1, r.right - 1}}) {
    p.fillRect(QRect(QPoint(from, r.top + 1), QPoint(to, r.middle - 1)), upper);
    p.fillRect(QRect(QPoint(from, r.middle + 1), QPoint(to, r.bottom - 1)), lower);
  }
  Box(p, r.left, r.top, r.right, r.bottom);
  VLine(p, r.holeLeft, r.top, r.bottom);
  VLine(p, r.holeRight, r.top, r.bottom);
  HLine(p, r.left, r.holeLeft, r.middle);
  HLine(p, r.holeRight, r.right, r.middle);
}

}  // namespace pixel_art
