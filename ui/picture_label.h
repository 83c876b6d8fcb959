// A label that shows a drawing made for the pixel density of the screen it is on.
#pragma once

#include <QImage>
#include <QLabel>
#include <functional>

class PictureLabel : public QLabel {
 public:
  // Draws the picture for a device pixel ratio.
  using Drawing = std::function<QImage(qreal devicePixelRatio)>;

  PictureLabel(QWidget* parent, Drawing drawing);

 protected:
  // Draws the picture again when the label is painted at another ratio than the drawing's: on a
  // denser screen, or after the window has moved to another screen.
  void paintEvent(QPaintEvent* event) override;

 private:
  Drawing drawing_;
};
