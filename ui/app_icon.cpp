#include "ui/app_icon.h"

#include <QPixmap>

#include "ui/pixel_art.h"

using namespace pixel_art;

QImage DrawAppIcon(qreal devicePixelRatio) {
  QImage icon = DensityImage(QSize(32, 32), devicePixelRatio);
  icon.fill(kGrey);
  QPainter p(&icon);
  Box(p, 0, 0, 31, 31);
  // Upper, narrower ring north up; lower, wider ring north down: the south poles face.
  DrawRing(p,
           {.left = 6,
            .top = 5,
            .right = 25,
            .bottom = 13,
            .holeLeft = 12,
            .holeRight = 19,
            .middle = 9},
           kBlue, kRed);
  DrawRing(p,
           {.left = 4,
            .top = 16,
            .right = 27,
            .bottom = 26,
            .holeLeft = 11,
            .holeRight = 20,
            .middle = 21},
           kRed, kBlue);
  return icon;
}

QIcon AppIcon() {
  QIcon icon;
  for (int ratio = 1; ratio <= 4; ++ratio) {
    QImage drawing = DrawAppIcon(ratio);
    drawing.setDevicePixelRatio(1);  // an icon chooses among its pixmaps by their size in pixels
    icon.addPixmap(QPixmap::fromImage(drawing));
  }
  return icon;
}
