// Writes the application icon as PNG files for the desktop's icon theme: the 32 x 32 drawing
// itself and whole-number enlargements of it, so every size shows the same pixels.
#include <QImage>
#include <QString>
#include <cstdio>

#include "ui/app_icon.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const QImage icon = DrawAppIcon();
  for (int scale : {1, 2, 4, 8}) {
    const int size = icon.width() * scale;
    const QString path = QString("%1/tovirel-%2.png").arg(argv[1]).arg(size);
    if (!icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(path)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
