#include "ui/picture_label.h"

#include <QPixmap>
#include <utility>

PictureLabel::PictureLabel(QWidget* parent, Drawing drawing)
    : QLabel(parent), drawing_(std::move(drawing)) {
  // Before it is shown a widget has the ratio of the screen it will open on.
  setPixmap(QPixmap::fromImage(drawing_(devicePixelRatioF())));
}

void PictureLabel::paintEvent(QPaintEvent* event) {
  if (pixmap().devicePixelRatio() != devicePixelRatioF()) {
    setPixmap(QPixmap::fromImage(drawing_(devicePixelRatioF())));
  }
  QLabel::paintEvent(event);
}
