// The window's controls: kind, name, parent frame, place, size and initial text of each.
// Positions are pixels from the top-left corner of the parent (the window or a frame).
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "core/calculation.h"
#include "ui/clickable_label.h"
#include "ui/contact_info.h"
#include "ui/picture_label.h"
#include "ui/system_picture.h"
#include "ui/tftovirel10.h"
#include "ui/window_texts.h"

namespace {

using core::calculation::DistanceMode;
using core::calculation::kInitialInputs;

constexpr int kEditHeight = 21;
constexpr int kRadioHeight = 17;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

template <class Control>
Control* Create(QWidget* parent, const char* name) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

QGroupBox* Frame(QWidget* parent, const char* name, QRect geometry, const QString& caption) {
  auto* frame = Create<QGroupBox>(parent, name);
  frame->setTitle(caption);
  frame->setGeometry(geometry);
  return frame;
}

// Labels take the size of their text. Naming the edit a label stands beside lets assistive
// technology announce the edit by that text.
template <class LabelType = QLabel>
LabelType* Label(QWidget* parent, const char* name, int x, int y, const QString& text,
                 QWidget* labelled = nullptr) {
  auto* label = Create<LabelType>(parent, name);
  label->setText(text);
  label->setTextFormat(Qt::PlainText);
  label->move(x, y);
  label->adjustSize();
  if (labelled != nullptr) {
    label->setBuddy(labelled);
  }
  return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, int x, int y, int width, const QString& text) {
  auto* edit = Create<QLineEdit>(parent, name);
  edit->setText(text);
  edit->setGeometry(x, y, width, kEditHeight);
  return edit;
}

QRadioButton* Radio(QWidget* parent, const char* name, int x, int y, int width,
                    const QString& text) {
  auto* radio = Create<QRadioButton>(parent, name);
  radio->setText(text);
  radio->setGeometry(x, y, width, kRadioHeight);
  return radio;
}

QPushButton* Button(QWidget* parent, const char* name, int x, int y, const QString& text) {
  auto* button = Create<QPushButton>(parent, name);
  button->setText(text);
  button->setGeometry(x, y, kButtonWidth, kButtonHeight);
  return button;
}

QLabel* Picture(QWidget* parent, const char* name, Magnet1Orientation orientation) {
  auto* picture = new PictureLabel(
      parent, [orientation](qreal ratio) { return DrawSystemPicture(orientation, ratio); });
  picture->setObjectName(QString::fromLatin1(name));
  picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picture->setGeometry(QRect(QPoint(16, 8), picture->pixmap().deviceIndependentSize().toSize()));
  return picture;
}

// Colours only the frame's caption: styles paint the caption in the frame's window-text or
// text colour, which its labels would inherit, so the labels get the ordinary colour back.
void ColourCaption(QGroupBox* frame, const QColor& colour) {
  const QColor ordinary = frame->palette().color(QPalette::WindowText);
  QPalette captionPalette = frame->palette();
  captionPalette.setColor(QPalette::WindowText, colour);
  captionPalette.setColor(QPalette::Text, colour);
  frame->setPalette(captionPalette);
  for (QLabel* label : frame->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    QPalette labelPalette = label->palette();
    labelPalette.setColor(QPalette::WindowText, ordinary);
    labelPalette.setColor(QPalette::Text, ordinary);
    label->setPalette(labelPalette);
  }
}

QString ContactLine(const char* prefix, const char* value) {
  return QString::fromUtf8(prefix) + QString::fromUtf8(value);
}

}  // namespace

void TfTovirel10::CreateControls() {
  Image1 = Picture(this, "Image1", Magnet1Orientation::kNorthPoleUp);
  Image2 = Picture(this, "Image2", Magnet1Orientation::kNorthPoleDown);
  Image2->hide();

  gbProgram = Frame(this, "gbProgram", {256, 8, 257, 73}, "Программа Tovirel V1.0:");
  lProgram1 = Label(gbProgram, "lProgram1", 8, 16, "Расчет осесимметричной магнитной системы");
  lProgram2 = Label(gbProgram, "lProgram2", 8, 32, "из двух соосных кольцевых постоянных");
  lProgram3 = Label(gbProgram, "lProgram3", 8, 48, "магнитов с аксиальной намагниченностью");
  ColourCaption(gbProgram, QColor(128, 0, 128));

  gbInform = Frame(this, "gbInform", {256, 88, 257, 73}, "Остаточная индукция Br, Тл:");
  lInform1 = Label(gbInform, "lInform1", 8, 16, "Феррит бария, стронция 0.2 ... 0.4");
  lInform2 = Label(gbInform, "lInform2", 8, 32, "Самарий-кобальт 0.7 ... 1.0");
  lInform3 = Label(gbInform, "lInform3", 8, 48, "Неодим-железо-бор 1.0 ... 1.2");

  gbContact = Frame(this, "gbContact", {528, 8, 161, 153}, "Контактная информация:");
  lContact1 = Label(gbContact, "lContact1", 8, 16, QString::fromUtf8(kContactInfo.fullName));
  lContact2 = Label(gbContact, "lContact2", 8, 32, QString::fromUtf8(kContactInfo.countryAndCity));
  lContact3 = Label<ClickableLabel>(gbContact, "lContact3", 8, 48,
                                    ContactLine(kEmailPrefix, kContactInfo.email));
  lContact4 = Label<ClickableLabel>(gbContact, "lContact4", 8, 64,
                                    ContactLine(kWebsitePrefix, kContactInfo.website));
  lContact5 =
      Label(gbContact, "lContact5", 8, 80, ContactLine(kPhonePrefix, kContactInfo.phoneAndFax));
  lContact6 = Label(gbContact, "lContact6", 8, 96, ContactLine(kMobilePrefix, kContactInfo.mobile));
  ColourCaption(gbContact, QColor(128, 0, 0));

  GroupBox1 = Frame(this, "GroupBox1", {16, 168, 281, 81}, "Взаимное положение магнитов:");
  Label3 = Label(GroupBox1, "Label3", 8, 16, "s >= 0 - магнит 1 нижний, магнит 2 верхний");
  Label6 =
      Label(GroupBox1, "Label6", 8, 32, "0 > s > -(h1 + h2) - один магнит в отверстии другого");
  Label7 = Label(GroupBox1, "Label7", 8, 48, "s <= -(h1 + h2) - магнит 1 верхний, магнит 2 нижний");
  Label12 = Label(GroupBox1, "Label12", 8, 64, "Северный полюс синего цвета, южный - красного");

  GroupBox2 = Frame(this, "GroupBox2", {312, 168, 377, 65}, "Уточнения:");
  Label8 = Label(GroupBox2, "Label8", 8, 16, "dZ = s + h1/2 + h2/2");
  Label9 =
      Label(GroupBox2, "Label9", 8, 32, "Точка (0, 0) - на оси системы посередине между верхним");
  Label4 = Label(GroupBox2, "Label4", 8, 48, "основанием магнита 1 и нижним основанием магнита 2");

  gbMagnet2 = Frame(this, "gbMagnet2", {16, 256, 281, 153}, "Параметры кольцевого магнита 2:");
  Label10 = Label(gbMagnet2, "Label10", 8, 16, "(для цилиндрического магнита D21 = 0)");
  eD21 = Edit(gbMagnet2, "eD21", 8, 32, 73, kInitialInputs.D21);
  lD21 = Label(gbMagnet2, "lD21", 88, 40, "Диаметр отверстия D21, м", eD21);
  eD22 = Edit(gbMagnet2, "eD22", 8, 56, 73, kInitialInputs.D22);
  lD22 = Label(gbMagnet2, "lD22", 88, 64, "Внешний диаметр магнита D22, м", eD22);
  eh2 = Edit(gbMagnet2, "eh2", 8, 80, 73, kInitialInputs.h2);
  lh2 = Label(gbMagnet2, "lh2", 88, 88, "Высота магнита h2, м", eh2);
  eBr2 = Edit(gbMagnet2, "eBr2", 8, 104, 73, kInitialInputs.Br2);
  lBr2 = Label(gbMagnet2, "lBr2", 88, 112, "Остаточная индукция Br2, Тл", eBr2);
  Label1 = Label(gbMagnet2, "Label1", 8, 128, "Северный полюс сверху");

  gbSpace = Frame(this, "gbSpace", {312, 240, 377, 105},
                  "Пространственные параметры для магнитной системы:");
  es = Edit(gbSpace, "es", 8, 16, 73, kInitialInputs.separation);
  es->setAccessibleName("Расстояние между магнитами s или между их центрами dZ, м");
  rbs = Radio(gbSpace, "rbs", 88, 16, 257, DistanceCaption(DistanceMode::kGap));
  rbdZ = Radio(gbSpace, "rbdZ", 88, 32, 257, DistanceCaption(DistanceMode::kCentreDistance));
  rbs->setChecked(true);
  ex0 = Edit(gbSpace, "ex0", 8, 48, 73, kInitialInputs.x0);
  lx0 = Label(gbSpace, "lx0", 88, 56, "Радиус точки расчета магнитной индукции x, м", ex0);
  ez0 = Edit(gbSpace, "ez0", 8, 72, 73, kInitialInputs.z0);
  lz0 = Label(gbSpace, "lz0", 88, 80, "Высота точки расчета магнитной индукции z, м", ez0);

  gbCalc = Frame(this, "gbCalc", {312, 352, 377, 185}, "Расчетные значения для магнитной системы:");
  edZ = Edit(gbCalc, "edZ", 8, 16, 73, "");
  ldZ = Label(gbCalc, "ldZ", 88, 24, OtherDistanceCaption(DistanceMode::kGap), edZ);
  eB12x = Edit(gbCalc, "eB12x", 8, 40, 73, "");
  lBx = Label(gbCalc, "lBx", 88, 48, "Радиальная компонента магн. индукции Bx(x,z), Тл", eB12x);
  eB12z = Edit(gbCalc, "eB12z", 8, 64, 73, "");
  lBz = Label(gbCalc, "lBz", 88, 72, "Аксиальная компонента магн. индукции Bz(x,z), Тл", eB12z);
  eB12 = Edit(gbCalc, "eB12", 8, 88, 73, "");
  lB = Label(gbCalc, "lB", 88, 96, "Модуль магнитной индукции B(x,z), Тл", eB12);
  eFi12 = Edit(gbCalc, "eFi12", 8, 112, 73, "");
  eFi12->setAccessibleName("Угол магнитной индукции с осью Z φ(x,z), градусов");
  lFi1 = Label(gbCalc, "lFi1", 88, 120, "Угол магнитной индукции с осью Z");
  lFi2 = Label(gbCalc, "lFi2", 272, 120, "φ");
  QFont greek = lFi2->font();
  greek.setPointSize(9);
  lFi2->setFont(greek);
  lFi2->adjustSize();
  lFi3 = Label(gbCalc, "lFi3", 280, 120, " (x,z), градусов");
  eF = Edit(gbCalc, "eF", 8, 136, 73, "");
  lF = Label(gbCalc, "lF", 88, 144, "Сила, действующая вдоль оси Z на магнит 2, F, Н ", eF);
  Label2 = Label(gbCalc, "Label2", 88, 160, "F < 0 - направление вниз, F > 0 - направление вверх");

  gbMagnet1 = Frame(this, "gbMagnet1", {16, 416, 281, 169}, "Параметры кольцевого магнита 1:");
  Label11 = Label(gbMagnet1, "Label11", 8, 16, "(для цилиндрического магнита D11 = 0)");
  eD11 = Edit(gbMagnet1, "eD11", 8, 32, 73, kInitialInputs.D11);
  lD11 = Label(gbMagnet1, "lD11", 88, 40, "Диаметр отверстия D11, м", eD11);
  eD12 = Edit(gbMagnet1, "eD12", 8, 56, 73, kInitialInputs.D12);
  lD12 = Label(gbMagnet1, "lD12", 88, 64, "Внешний диаметр магнита D12, м", eD12);
  eh1 = Edit(gbMagnet1, "eh1", 8, 80, 73, kInitialInputs.h1);
  lh1 = Label(gbMagnet1, "lh1", 88, 88, "Высота магнита h1, м", eh1);
  eBr1 = Edit(gbMagnet1, "eBr1", 8, 104, 73, kInitialInputs.Br1);
  lBr1 = Label(gbMagnet1, "lBr1", 88, 112, "Остаточная индукция Br1, Тл", eBr1);
  rbOrient11 = Radio(gbMagnet1, "rbOrient11", 8, 128, 161, "Северный полюс сверху");
  rbOrient12 = Radio(gbMagnet1, "rbOrient12", 8, 144, 161, "Северный полюс снизу");
  rbOrient11->setChecked(true);

  eReady = Edit(this, "eReady", 312, 544, 377, kReadyMessage);
  eReady->setAccessibleName("Строка состояния");
  bCalc = Button(this, "bCalc", 344, 576, "Расчет");
  bClear = Button(this, "bClear", 464, 576, "Очистить");
  BitBtn1 = Button(this, "BitBtn1", 584, 576, "Выход");
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
}
