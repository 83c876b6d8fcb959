// The main window as it opens: every control in its place with its text, nothing clipped or
// overlapping, the fixed size, the font, the coloured frame captions and the accessible names.
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <memory>
#include <vector>

#include "tests/ui/window_test_main.h"
#include "ui/clickable_label.h"
#include "ui/contact_info.h"
#include "ui/tftovirel10.h"

namespace {

// A size of 0 x 13 stands for a label as wide as its text, with no width to compare.
struct Control {
  const char* name;
  const char* parent;
  const char* kind;  // picture, frame, label, edit, button, radio
  QRect geometry;
  QString text;
};

QString Prefixed(const char* prefix, const char* value) {
  return QString::fromUtf8(prefix) + QString::fromUtf8(value);
}

// Sizes of labels are those of the layout as drawn with MS Sans Serif; the labels here are
// sized to their text in the substitute face, so their widths are compared within a tolerance.
std::vector<Control> Layout() {
  const char* w = "fTovirel10";
  return {
      {"Image1", w, "picture", {16, 8, 225, 150}, ""},
      {"Image2", w, "picture", {16, 8, 225, 150}, ""},
      {"gbProgram", w, "frame", {256, 8, 257, 73}, "Программа Tovirel V1.0:"},
      {"gbInform", w, "frame", {256, 88, 257, 73}, "Остаточная индукция Br, Тл:"},
      {"gbContact", w, "frame", {528, 8, 161, 153}, "Контактная информация:"},
      {"GroupBox1", w, "frame", {16, 168, 281, 81}, "Взаимное положение магнитов:"},
      {"GroupBox2", w, "frame", {312, 168, 377, 65}, "Уточнения:"},
      {"gbMagnet2", w, "frame", {16, 256, 281, 153}, "Параметры кольцевого магнита 2:"},
      {"gbSpace",
       w,
       "frame",
       {312, 240, 377, 105},
       "Пространственные параметры для магнитной системы:"},
      {"gbCalc", w, "frame", {312, 352, 377, 185}, "Расчетные значения для магнитной системы:"},
      {"gbMagnet1", w, "frame", {16, 416, 281, 169}, "Параметры кольцевого магнита 1:"},
      {"eReady", w, "edit", {312, 544, 377, 21}, "Готов ..."},
      {"bCalc", w, "button", {344, 576, 75, 25}, "Расчет"},
      {"bClear", w, "button", {464, 576, 75, 25}, "Очистить"},
      {"BitBtn1", w, "button", {584, 576, 75, 25}, "Выход"},

      {"Label10", "gbMagnet2", "label", {8, 16, 201, 13}, "(для цилиндрического магнита D21 = 0)"},
      {"eD21", "gbMagnet2", "edit", {8, 32, 73, 21}, "0.01"},
      {"lD21", "gbMagnet2", "label", {88, 40, 138, 13}, "Диаметр отверстия D21, м"},
      {"eD22", "gbMagnet2", "edit", {8, 56, 73, 21}, "0.03"},
      {"lD22", "gbMagnet2", "label", {88, 64, 173, 13}, "Внешний диаметр магнита D22, м"},
      {"eh2", "gbMagnet2", "edit", {8, 80, 73, 21}, "0.02"},
      {"lh2", "gbMagnet2", "label", {88, 88, 112, 13}, "Высота магнита h2, м"},
      {"eBr2", "gbMagnet2", "edit", {8, 104, 73, 21}, "0.9"},
      {"lBr2", "gbMagnet2", "label", {88, 112, 147, 13}, "Остаточная индукция Br2, Тл"},
      {"Label1", "gbMagnet2", "label", {8, 128, 123, 13}, "Северный полюс сверху"},

      {"Label11", "gbMagnet1", "label", {8, 16, 201, 13}, "(для цилиндрического магнита D11 = 0)"},
      {"eD11", "gbMagnet1", "edit", {8, 32, 73, 21}, "0.01"},
      {"lD11", "gbMagnet1", "label", {88, 40, 138, 13}, "Диаметр отверстия D11, м"},
      {"eD12", "gbMagnet1", "edit", {8, 56, 73, 21}, "0.03"},
      {"lD12", "gbMagnet1", "label", {88, 64, 173, 13}, "Внешний диаметр магнита D12, м"},
      {"eh1", "gbMagnet1", "edit", {8, 80, 73, 21}, "0.02"},
      {"lh1", "gbMagnet1", "label", {88, 88, 112, 13}, "Высота магнита h1, м"},
      {"eBr1", "gbMagnet1", "edit", {8, 104, 73, 21}, "0.9"},
      {"lBr1", "gbMagnet1", "label", {88, 112, 147, 13}, "Остаточная индукция Br1, Тл"},
      {"rbOrient11", "gbMagnet1", "radio", {8, 128, 161, 17}, "Северный полюс сверху"},
      {"rbOrient12", "gbMagnet1", "radio", {8, 144, 161, 17}, "Северный полюс снизу"},

      {"es", "gbSpace", "edit", {8, 16, 73, 21}, "0"},
      {"rbs", "gbSpace", "radio", {88, 16, 257, 17}, "Расстояние между магнитами s, м"},
      {"rbdZ", "gbSpace", "radio", {88, 32, 257, 17}, "Расстояние между центрами магнитов dZ, м"},
      {"ex0", "gbSpace", "edit", {8, 48, 73, 21}, "0"},
      {"lx0",
       "gbSpace",
       "label",
       {88, 56, 239, 13},
       "Радиус точки расчета магнитной индукции x, м"},
      {"ez0", "gbSpace", "edit", {8, 72, 73, 21}, "0"},
      {"lz0",
       "gbSpace",
       "label",
       {88, 80, 241, 13},
       "Высота точки расчета магнитной индукции z, м"},

      {"edZ", "gbCalc", "edit", {8, 16, 73, 21}, ""},
      {"ldZ", "gbCalc", "label", {88, 24, 229, 13}, "Расстояние между центрами магнитов dZ, м"},
      {"eB12x", "gbCalc", "edit", {8, 40, 73, 21}, ""},
      {"lBx",
       "gbCalc",
       "label",
       {88, 48, 259, 13},
       "Радиальная компонента магн. индукции Bx(x,z), Тл"},
      {"eB12z", "gbCalc", "edit", {8, 64, 73, 21}, ""},
      {"lBz",
       "gbCalc",
       "label",
       {88, 72, 259, 13},
       "Аксиальная компонента магн. индукции Bz(x,z), Тл"},
      {"eB12", "gbCalc", "edit", {8, 88, 73, 21}, ""},
      {"lB", "gbCalc", "label", {88, 96, 193, 13}, "Модуль магнитной индукции B(x,z), Тл"},
      {"eFi12", "gbCalc", "edit", {8, 112, 73, 21}, ""},
      {"lFi1", "gbCalc", "label", {88, 120, 180, 13}, "Угол магнитной индукции с осью Z"},
      {"lFi2", "gbCalc", "label", {272, 120, 9, 18}, "φ"},
      {"lFi3", "gbCalc", "label", {280, 120, 74, 13}, " (x,z), градусов"},
      {"eF", "gbCalc", "edit", {8, 136, 73, 21}, ""},
      {"lF",
       "gbCalc",
       "label",
       {88, 144, 256, 13},
       "Сила, действующая вдоль оси Z на магнит 2, F, Н "},
      {"Label2",
       "gbCalc",
       "label",
       {88, 160, 263, 13},
       "F < 0 - направление вниз, F > 0 - направление вверх"},

      {"Label3",
       "GroupBox1",
       "label",
       {8, 16, 219, 13},
       "s >= 0 - магнит 1 нижний, магнит 2 верхний"},
      {"Label6",
       "GroupBox1",
       "label",
       {8, 32, 258, 13},
       "0 > s > -(h1 + h2) - один магнит в отверстии другого"},
      {"Label7",
       "GroupBox1",
       "label",
       {8, 48, 258, 13},
       "s <= -(h1 + h2) - магнит 1 верхний, магнит 2 нижний"},
      {"Label12",
       "GroupBox1",
       "label",
       {8, 64, 254, 13},
       "Северный полюс синего цвета, южный - красного"},

      {"Label8", "GroupBox2", "label", {8, 16, 100, 13}, "dZ = s + h1/2 + h2/2"},
      {"Label9",
       "GroupBox2",
       "label",
       {8, 32, 292, 13},
       "Точка (0, 0) - на оси системы посередине между верхним"},
      {"Label4",
       "GroupBox2",
       "label",
       {8, 48, 287, 13},
       "основанием магнита 1 и нижним основанием магнита 2"},

      {"lProgram1",
       "gbProgram",
       "label",
       {8, 16, 235, 13},
       "Расчет осесимметричной магнитной системы"},
      {"lProgram2", "gbProgram", "label", {8, 32, 204, 13}, "из двух соосных кольцевых постоянных"},
      {"lProgram3",
       "gbProgram",
       "label",
       {8, 48, 220, 13},
       "магнитов с аксиальной намагниченностью"},

      {"lInform1", "gbInform", "label", {8, 16, 174, 13}, "Феррит бария, стронция 0.2 ... 0.4"},
      {"lInform2", "gbInform", "label", {8, 32, 137, 13}, "Самарий-кобальт 0.7 ... 1.0"},
      {"lInform3", "gbInform", "label", {8, 48, 150, 13}, "Неодим-железо-бор 1.0 ... 1.2"},

      {"lContact1", "gbContact", "label", {8, 16, 0, 13}, QString::fromUtf8(kContactInfo.fullName)},
      {"lContact2",
       "gbContact",
       "label",
       {8, 32, 0, 13},
       QString::fromUtf8(kContactInfo.countryAndCity)},
      {"lContact3", "gbContact", "label", {8, 48, 0, 13}, Prefixed("E-mail: ", kContactInfo.email)},
      {"lContact4", "gbContact", "label", {8, 64, 0, 13}, Prefixed("Сайт: ", kContactInfo.website)},
      {"lContact5",
       "gbContact",
       "label",
       {8, 80, 0, 13},
       Prefixed("Тел./факс: ", kContactInfo.phoneAndFax)},
      {"lContact6",
       "gbContact",
       "label",
       {8, 96, 0, 13},
       Prefixed("Моб. тел. ", kContactInfo.mobile)},
  };
}

QString TextOf(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) {
    return label->text();
  }
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
    return edit->text();
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) {
    return button->text();
  }
  if (auto* frame = qobject_cast<const QGroupBox*>(control)) {
    return frame->title();
  }
  return {};
}

const char* ClassOfKind(const QString& kind) {
  if (kind == "frame") {
    return "QGroupBox";
  }
  if (kind == "edit") {
    return "QLineEdit";
  }
  if (kind == "button") {
    return "QPushButton";
  }
  if (kind == "radio") {
    return "QRadioButton";
  }
  return "QLabel";
}

QRect CaptionRect(const QGroupBox* frame) {
  QStyleOptionGroupBox option;
  option.initFrom(frame);
  option.text = frame->title();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  option.textAlignment = frame->alignment();
  return frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        frame);
}

// The part of a control that shows something. A radio button's box is one pixel taller than
// the step between the two buttons of a pair; its indicator and text, centred in it, are not.
QRect DrawnRect(const QWidget* control) {
  if (qobject_cast<const QRadioButton*>(control) != nullptr) {
    const int shown = std::max(control->fontMetrics().height(),
                               control->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
    return QRect(control->x(), control->y() + (control->height() - shown) / 2, control->width(),
                 shown);
  }
  return control->geometry();
}

// Whether a button's text, with its icon, fits between its margins.
bool TextFits(const QAbstractButton* button) {
  int needed = button->fontMetrics().horizontalAdvance(button->text());
  if (const auto* radio = qobject_cast<const QRadioButton*>(button)) {
    needed += radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
              radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
  } else {
    needed += 2 * (button->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                   button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    if (!button->icon().isNull()) {
      needed += button->iconSize().width() + 4;
    }
  }
  return needed <= button->width();
}

// Text is anti-aliased, so its pixels are counted by hue: pixels of the target's hue, or dark
// pixels without any hue.
int CountHue(const QImage& image, const QRect& area, const QColor& target) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      const int hueDistance = std::abs(pixel.hsvHue() - target.hsvHue());
      count += pixel.hsvSaturation() > 100 && std::min(hueDistance, 360 - hueDistance) < 20;
    }
  }
  return count;
}

int CountDarkGrey(const QImage& image, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      count += pixel.hsvSaturation() < 20 && pixel.value() < 100;
    }
  }
  return count;
}

}  // namespace

class WindowLayoutTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TfTovirel10> window_;

 private slots:
  void init() { window_ = std::make_unique<TfTovirel10>(); }
  void cleanup() { window_.reset(); }

  void initialState() {
    const TfTovirel10& w = *window_;
    QCOMPARE(w.windowTitle(), QString("Tovirel V1.0"));
    QVERIFY(w.rbOrient11->isChecked());
    QVERIFY(!w.rbOrient12->isChecked());
    QVERIFY(w.rbs->isChecked());
    QVERIFY(!w.rbdZ->isChecked());
    QVERIFY(!w.Image1->isHidden());
    QVERIFY(w.Image2->isHidden());
    for (const QLineEdit* result : {w.edZ, w.eB12x, w.eB12z, w.eB12, w.eFi12, w.eF}) {
      QVERIFY2(result->text().isEmpty(), qPrintable(result->objectName()));
    }
    QCOMPARE(w.eReady->text(), QString("Готов ..."));
    // Every field is editable, results and status line included, and none is shorter than
    // Qt's longest text.
    for (const QLineEdit* edit : w.findChildren<QLineEdit*>()) {
      QVERIFY2(!edit->isReadOnly() && edit->isEnabled(), qPrintable(edit->objectName()));
      QCOMPARE(edit->maxLength(), 32767);
    }
  }

  void fixedSizeWithoutMaximise() {
    TfTovirel10& w = *window_;
    QCOMPARE(w.size(), QSize(700, 610));
    QCOMPARE(w.minimumSize(), QSize(700, 610));
    QCOMPARE(w.maximumSize(), QSize(700, 610));
    w.resize(800, 700);
    QCOMPARE(w.size(), QSize(700, 610));
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  }

  void fontResolvesToSansSerifOf11Pixels() {
    const QFontInfo info(window_->font());
    QVERIFY2(info.family() == "Liberation Sans" || info.family() == "MS Sans Serif",
             qPrintable(info.family()));
    QCOMPARE(info.pixelSize(), 11);
    QVERIFY(!info.bold() && !info.italic());
    QCOMPARE(window_->lFi2->font().pointSize(), 9);
    // Every other control keeps the window's font.
    for (const QWidget* control : window_->findChildren<QWidget*>()) {
      if (control != window_->lFi2) {
        QVERIFY2(control->font() == window_->font(), qPrintable(control->objectName()));
      }
    }
  }

  void layout_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    for (const Control& c : Layout()) {
      QTest::newRow(c.name) << QString(c.parent) << QString(c.kind) << c.geometry << c.text;
    }
  }

  void layout() {
    QFETCH(QString, parent);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QWidget* control = window_->findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, "no such control");
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QVERIFY2(control->inherits(ClassOfKind(kind)), control->metaObject()->className());
    QCOMPARE(TextOf(control), text);
    if (kind == "label") {
      QCOMPARE(control->pos(), geometry.topLeft());
      QCOMPARE(control->size(), control->sizeHint());
      if (geometry.width() > 0) {
        QVERIFY2(std::abs(control->width() - geometry.width()) <= 8,
                 qPrintable(QString("width %1").arg(control->width())));
      }
      QVERIFY2(std::abs(control->height() - geometry.height()) <= 4,
               qPrintable(QString("height %1").arg(control->height())));
    } else {
      QCOMPARE(control->geometry(), geometry);
    }
    if (kind == "picture") {
      QCOMPARE(qobject_cast<const QLabel*>(control)->pixmap().deviceIndependentSize(),
               QSizeF(225, 150));
    }
  }

  void everyControlIsInTheLayout() {
    QStringList tabled;
    for (const Control& c : Layout()) {
      tabled << c.name;
    }
    QStringList present;
    for (const QWidget* control : window_->findChildren<QWidget*>()) {
      present << control->objectName();
    }
    tabled.sort();
    present.sort();
    QCOMPARE(tabled.size(), 77);
    QCOMPARE(present, tabled);
  }

  void nothingClippedOrOverlapping() {
    const TfTovirel10& w = *window_;
    std::vector<const QWidget*> containers{&w};
    for (const QGroupBox* frame : w.findChildren<QGroupBox*>()) {
      containers.push_back(frame);
      const QRect caption = CaptionRect(frame);
      QVERIFY2(caption.right() < frame->width() - 2, qPrintable(frame->objectName()));
      for (const QWidget* child : frame->findChildren<QWidget*>()) {
        QVERIFY2(child->y() > caption.bottom(), qPrintable(child->objectName()));
      }
    }
    for (const QWidget* container : containers) {
      const int border = container == &w ? 0 : 2;
      const QRect inside = container->rect().adjusted(border, border, -border, -border);
      std::vector<const QWidget*> shown;
      for (const QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden()) {
          shown.push_back(child);
        }
      }
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const QWidget* a = shown[i];
        QVERIFY2(inside.contains(DrawnRect(a)), qPrintable(a->objectName() + " sticks out"));
        if (const auto* button = qobject_cast<const QAbstractButton*>(a)) {
          QVERIFY2(TextFits(button), qPrintable(a->objectName() + " text clipped"));
        }
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
          const QWidget* b = shown[j];
          QVERIFY2(!DrawnRect(a).intersects(DrawnRect(b)),
                   qPrintable(a->objectName() + " overlaps " + b->objectName()));
        }
      }
    }
  }

  // Each contact line ends at least as far from the frame's right edge as it starts from its
  // left edge.
  void contactLinesKeepAMargin() {
    const TfTovirel10& w = *window_;
    for (const QLabel* line : std::initializer_list<const QLabel*>{
             w.lContact1, w.lContact2, w.lContact3, w.lContact4, w.lContact5, w.lContact6}) {
      const int right = line->x() + line->fontMetrics().horizontalAdvance(line->text());
      QVERIFY2(right <= w.gbContact->width() - line->x(),
               qPrintable(QString("%1 ends at %2 of %3")
                              .arg(line->objectName())
                              .arg(right)
                              .arg(w.gbContact->width())));
    }
  }

  // Only the captions of the program and contact frames are coloured, not their lines.
  void captionColours_data() {
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("program frame purple") << "gbProgram" << QColor(128, 0, 128);
    QTest::newRow("contact frame maroon") << "gbContact" << QColor(128, 0, 0);
  }

  void captionColours() {
    QFETCH(QString, frame);
    QFETCH(QColor, colour);
    const QImage shot = window_->grab().toImage();
    const auto* box = window_->findChild<QGroupBox*>(frame);
    const QRect caption = CaptionRect(box).translated(box->pos());
    QVERIFY(CountHue(shot, caption, colour) > 20);
    for (const QLabel* label : box->findChildren<QLabel*>()) {
      const QRect area = label->geometry().translated(box->pos());
      QVERIFY2(CountHue(shot, area, colour) == 0, qPrintable(label->objectName()));
      QVERIFY2(CountDarkGrey(shot, area) > 20, qPrintable(label->objectName()));
    }
    // Another frame's caption keeps the ordinary colour.
    const QRect plain = CaptionRect(window_->gbInform).translated(window_->gbInform->pos());
    QCOMPARE(CountHue(shot, plain, colour), 0);
    QVERIFY(CountDarkGrey(shot, plain) > 20);
  }

  // Assistive technology names each field by the label beside it; the name of the first result
  // field follows its label when the distance mode renames it.
  void fieldsNamedByTheirLabels() {
    TfTovirel10& w = *window_;
    const auto name = [](QWidget* edit) {
      return QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Name);
    };
    for (QLineEdit* edit : w.findChildren<QLineEdit*>()) {
      QVERIFY2(!name(edit).isEmpty(), qPrintable(edit->objectName()));
    }
    QCOMPARE(name(w.eD11), w.lD11->text());
    QCOMPARE(name(w.eBr2), w.lBr2->text());
    QCOMPARE(name(w.ez0), w.lz0->text());
    QCOMPARE(name(w.eF), w.lF->text());
    QVERIFY(name(w.eFi12).contains(w.lFi1->text()));
    w.ldZ->setText("Расстояние между магнитами s, м");
    QCOMPARE(name(w.edZ), QString("Расстояние между магнитами s, м"));
  }
};

TOVIREL_WINDOW_TEST_MAIN(WindowLayoutTest)
#include "layout_test.moc"
