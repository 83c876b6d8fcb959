// The drawings of the magnet system and the application icon, checked at defining pixels:
// pole colours, lines, border and background.
#include <QLabel>
#include <QSet>
#include <QTest>
#include <utility>

#include "tests/ui/window_test_main.h"
#include "ui/app_icon.h"
#include "ui/system_picture.h"
#include "ui/tftovirel10.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGrey(192, 192, 192);
const QColor kBlue(0, 0, 255);
const QColor kMaroon(128, 0, 0);
const QColor kRed(255, 0, 0);

QSet<QRgb> ColoursOf(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      colours.insert(image.pixel(x, y) | 0xFF000000u);
    }
  }
  return colours;
}

QSet<QRgb> Rgb(std::initializer_list<QColor> colours) {
  QSet<QRgb> set;
  for (const QColor& colour : colours) {
    set.insert(colour.rgb());
  }
  return set;
}

QImage Rgb32(const QImage& image) {
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  // At twice the density every pixel of the usual drawing becomes 2 x 2 pixels of its colour;
  // slanted lines are drawn finer, so only one of the four need have it.
  void systemPicture_data() {
    QTest::addColumn<bool>("northUp");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    for (const auto& [up, ratio] : {std::pair{true, 1}, {false, 1}, {true, 2}, {false, 2}}) {
      const auto row = [up, ratio](const char* what, QPoint pixel, QColor colour) {
        QTest::addRow("%s, x%d, %s", up ? "north up" : "north down", ratio, what)
            << up << ratio << pixel << colour;
      };
      row("border top left", {0, 0}, kBlack);
      row("border bottom right", {224, 149}, kBlack);
      row("background", {5, 5}, kGrey);
      row("background bottom right", {200, 140}, kGrey);
      row("axis Z", {85, 130}, kBlack);
      row("axis Z arrow tip", {85, 10}, kBlack);
      row("axis X", {150, 75}, kBlack);
      row("axis X arrow tip", {200, 75}, kBlack);
      row("origin dot", {84, 74}, kBlack);
      row("magnet 2 outline", {40, 50}, kBlack);
      row("magnet 2 hole edge", {62, 50}, kBlack);
      row("magnet 2 hole", {100, 50}, kGrey);
      row("magnet 2 left upper half", {50, 50}, kBlue);
      row("magnet 2 left lower half", {50, 60}, kMaroon);
      row("magnet 2 right upper half", {120, 47}, kBlue);
      row("magnet 2 right lower half", {120, 63}, kMaroon);
      row("magnet 2 pole line", {50, 55}, kBlack);
      row("magnet 2 centre dot", {86, 56}, kBlack);
      row("magnet 1 outline", {140, 100}, kBlack);
      row("magnet 1 hole edge", {110, 90}, kBlack);
      row("magnet 1 hole", {65, 110}, kGrey);
      row("magnet 1 left upper half", {40, 92}, up ? kBlue : kMaroon);
      row("magnet 1 left lower half", {40, 108}, up ? kMaroon : kBlue);
      row("magnet 1 right upper half", {125, 86}, up ? kBlue : kMaroon);
      row("magnet 1 right lower half", {125, 114}, up ? kMaroon : kBlue);
      row("magnet 1 pole line", {135, 100}, kBlack);
      row("D22 dimension line", {50, 25}, kBlack);
      row("D22 extension line", {130, 35}, kBlack);
      row("D21 dimension line", {70, 35}, kBlack);
      row("D11 dimension line", {70, 125}, kBlack);
      row("D12 dimension line", {40, 135}, kBlack);
      row("D12 extension line", {140, 130}, kBlack);
      row("height chain", {20, 100}, kBlack);
      row("height chain leader", {25, 85}, kBlack);
      row("centre distance line", {95, 80}, kBlack);
      row("field point dot", {155, 40}, kBlack);
      row("field point vertical", {155, 20}, kBlack);
      // The field arrow: one up for two across with north up, 45 degrees with north down.
      row("arrow at half slope", {167, 34}, up ? kBlack : kGrey);
      row("arrow at 45 degrees", {165, 30}, up ? kGrey : kBlack);
    }
  }

  void systemPicture() {
    QFETCH(bool, northUp);
    QFETCH(int, ratio);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    const QImage picture = DrawSystemPicture(
        northUp ? Magnet1Orientation::kNorthPoleUp : Magnet1Orientation::kNorthPoleDown, ratio);
    QCOMPARE(picture.size(), QSize(225, 150) * ratio);
    QCOMPARE(picture.devicePixelRatio(), qreal(ratio));
    const bool slanted = QString(QTest::currentDataTag()).contains("arrow at");
    int matching = 0;
    for (int dy = 0; dy < ratio; ++dy) {
      for (int dx = 0; dx < ratio; ++dx) {
        matching += picture.pixelColor(pixel * ratio + QPoint(dx, dy)) == colour;
      }
    }
    QVERIFY(slanted ? matching > 0 : matching == ratio * ratio);
  }

  // The two drawings differ only in magnet 1 and around the field arrow, and use no colours but
  // the four of the drawing (no anti-aliasing).
  void picturesDifferOnlyInMagnet1AndArrow() {
    const QImage up = Rgb32(DrawSystemPicture(Magnet1Orientation::kNorthPoleUp));
    const QImage down = Rgb32(DrawSystemPicture(Magnet1Orientation::kNorthPoleDown));
    const QRect magnet1(31, 86, 109, 29);
    const QRect arrow(150, 10, 60, 33);
    int inMagnet = 0;
    int inArrow = 0;
    for (int y = 0; y < up.height(); ++y) {
      for (int x = 0; x < up.width(); ++x) {
        if (up.pixel(x, y) != down.pixel(x, y)) {
          QVERIFY2(magnet1.contains(x, y) || arrow.contains(x, y),
                   qPrintable(QString("differ at %1,%2").arg(x).arg(y)));
          (magnet1.contains(x, y) ? inMagnet : inArrow)++;
        }
      }
    }
    QVERIFY(inMagnet > 1000);
    QVERIFY(inArrow > 20);
    const QSet<QRgb> palette = Rgb({kBlack, kGrey, kBlue, kMaroon});
    QCOMPARE(ColoursOf(up), palette);
    QCOMPARE(ColoursOf(down), palette);
  }

  // Drawn for a screen of twice the density, not enlarged: the lines are as sharp as the
  // screen's pixels (each edge a step from one colour to the next, no grey between), the
  // letters and slanted lines have twice the detail, and the colours are only the drawing's.
  void systemPictureAtTwiceTheDensity() {
    for (const auto orientation :
         {Magnet1Orientation::kNorthPoleUp, Magnet1Orientation::kNorthPoleDown}) {
      const QImage dense = Rgb32(DrawSystemPicture(orientation, 2));
      QCOMPARE(dense.deviceIndependentSize(), QSizeF(225, 150));
      QCOMPARE(ColoursOf(dense), Rgb({kBlack, kGrey, kBlue, kMaroon}));
      // The X axis at y = 75 is the two pixel rows 150 and 151, between grey rows.
      for (int x = 300; x < 380; ++x) {
        QCOMPARE(dense.pixelColor(x, 149), kGrey);
        QCOMPARE(dense.pixelColor(x, 150), kBlack);
        QCOMPARE(dense.pixelColor(x, 151), kBlack);
        QCOMPARE(dense.pixelColor(x, 152), kGrey);
      }
      const QImage enlarged = Rgb32(DrawSystemPicture(orientation))
                                  .scaled(450, 300, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      int finer = 0;
      for (int y = 0; y < dense.height(); ++y) {
        for (int x = 0; x < dense.width(); ++x) {
          finer += dense.pixel(x, y) != enlarged.pixel(x, y);
        }
      }
      QVERIFY2(finer > 500, qPrintable(QString("%1 pixels differ").arg(finer)));
    }
  }

  void icon_data() {
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("border top left") << QPoint(0, 0) << kBlack;
    QTest::newRow("border top right") << QPoint(31, 0) << kBlack;
    QTest::newRow("border bottom right") << QPoint(31, 31) << kBlack;
    QTest::newRow("background") << QPoint(1, 1) << kGrey;
    QTest::newRow("background between the rings") << QPoint(2, 15) << kGrey;
    QTest::newRow("upper ring outline") << QPoint(6, 9) << kBlack;
    QTest::newRow("upper ring top") << QPoint(15, 5) << kBlack;
    QTest::newRow("upper ring hole") << QPoint(15, 9) << kGrey;
    QTest::newRow("upper ring left north") << QPoint(9, 7) << kBlue;
    QTest::newRow("upper ring left south") << QPoint(9, 11) << kRed;
    QTest::newRow("upper ring pole line") << QPoint(9, 9) << kBlack;
    QTest::newRow("upper ring right north") << QPoint(22, 7) << kBlue;
    QTest::newRow("upper ring right south") << QPoint(22, 11) << kRed;
    QTest::newRow("lower ring outline") << QPoint(4, 20) << kBlack;
    QTest::newRow("lower ring bottom") << QPoint(15, 26) << kBlack;
    QTest::newRow("lower ring hole") << QPoint(15, 21) << kGrey;
    QTest::newRow("lower ring left south") << QPoint(7, 18) << kRed;
    QTest::newRow("lower ring left north") << QPoint(7, 24) << kBlue;
    QTest::newRow("lower ring pole line") << QPoint(7, 21) << kBlack;
    QTest::newRow("lower ring right south") << QPoint(23, 18) << kRed;
    QTest::newRow("lower ring right north") << QPoint(23, 24) << kBlue;
  }

  void icon() {
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    const QImage icon = DrawAppIcon();
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(!icon.hasAlphaChannel());
    QCOMPARE(icon.pixelColor(pixel), colour);
  }

  void iconColours() { QCOMPARE(ColoursOf(DrawAppIcon()), Rgb({kBlack, kGrey, kBlue, kRed})); }

  // The icon is all rectangles: at a whole-number density it is the usual drawing with every
  // pixel repeated, and the application's icon holds these drawings instead of blurring one.
  void iconAtHigherDensities() {
    const QImage icon = Rgb32(DrawAppIcon());
    for (int ratio = 1; ratio <= 4; ++ratio) {
      QImage sharp =
          icon.scaled(icon.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
      sharp.setDevicePixelRatio(ratio);
      QCOMPARE(Rgb32(DrawAppIcon(ratio)), sharp);
      QCOMPARE(Rgb32(AppIcon().pixmap(QSize(32, 32), ratio).toImage()), sharp);
    }
  }

  // Drawn for the screen's density (run with QT_SCALE_FACTOR=2 too).
  void windowShowsTheDrawings() {
    TfTovirel10 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal ratio = window.devicePixelRatioF();
    QCOMPARE(window.Image1->size(), QSize(225, 150));
    QCOMPARE(Rgb32(window.Image1->pixmap().toImage()),
             Rgb32(DrawSystemPicture(Magnet1Orientation::kNorthPoleUp, ratio)));
    window.Image1->hide();
    window.Image2->show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(Rgb32(window.Image2->pixmap().toImage()),
             Rgb32(DrawSystemPicture(Magnet1Orientation::kNorthPoleDown, ratio)));
    const QImage icon = Rgb32(DrawAppIcon(ratio));
    QCOMPARE(Rgb32(window.windowIcon().pixmap(32, 32).toImage()), icon);
    QCOMPARE(Rgb32(QApplication::windowIcon().pixmap(32, 32).toImage()), icon);
    // On the screen: the window's own picture, pixel for pixel.
    const QImage shown = Rgb32(window.grab(window.Image2->geometry()).toImage());
    QCOMPARE(shown, Rgb32(DrawSystemPicture(Magnet1Orientation::kNorthPoleDown, ratio)));
  }
};

TOVIREL_WINDOW_TEST_MAIN(PicturesTest)
#include "pictures_test.moc"
