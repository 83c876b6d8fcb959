// Saves pictures of the main window as the program shows it, for looking at the layout without
// a desktop: window.png (as started), window_north_down.png (magnet 1 north pole down, the
// distance entered as dZ), and the drawings at four times their size (image1_x4.png,
// image2_x4.png, icon_x4.png). Runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise; QT_SCALE_FACTOR=2 shows the window as on a screen of twice the usual density.
//   window_screenshot [output-folder]      (default: the build folder)
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <cstdio>

#include "ui/app_icon.h"
#include "ui/app_startup.h"
#include "ui/system_picture.h"
#include "ui/tftovirel10.h"

namespace {

bool Save(const QImage& image, const QDir& folder, const char* name) {
  const QString path = folder.filePath(QString::fromLatin1(name));
  if (!image.save(path)) {
    std::fprintf(stderr, "window_screenshot: cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

QImage Enlarged(const QImage& image) {
  return image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  ConfigureApplication(app);
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1])
                             : QString::fromUtf8(TOVIREL_SCREENSHOT_DIR));

  TfTovirel10 window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "window_screenshot: the window was not shown\n");
    return 1;
  }
  bool saved = Save(window.grab().toImage(), folder, "window.png");

  window.rbOrient12->setChecked(true);
  window.rbdZ->setChecked(true);
  // The picture follows the orientation once the orientation commands are in place; show the
  // second picture here so that it can be seen in the window in any case.
  window.Image1->hide();
  window.Image2->show();
  saved = Save(window.grab().toImage(), folder, "window_north_down.png") && saved;

  saved = Save(Enlarged(DrawSystemPicture(Magnet1Orientation::kNorthPoleUp)), folder,
               "image1_x4.png") &&
          saved;
  saved = Save(Enlarged(DrawSystemPicture(Magnet1Orientation::kNorthPoleDown)), folder,
               "image2_x4.png") &&
          saved;
  saved = Save(Enlarged(DrawAppIcon()), folder, "icon_x4.png") && saved;
  return saved ? 0 : 1;
}
