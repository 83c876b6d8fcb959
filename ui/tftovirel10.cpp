#include "ui/tftovirel10.h"
#include "numeric/decimal_separator.h"

#include <iterator>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "numeric/number_text.h"
#include "ui/app_icon.h"
#include "ui/clickable_label.h"
#include "ui/decimal_separator.h"

namespace {

// The layout is measured for MS Sans Serif 8 pt at 96 dpi; where that face is missing,
// Liberation Sans of the same size takes its place.
QFont WindowFont() {
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont font(QStringLiteral("MS Sans Serif"), 8);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// Only the selected button of a radio pair is a tab stop; the other one is reached with the
// arrow keys or the mouse. Qt fixes this only once a button of the pair has had the focus, so
// follow the selection from the start.
void KeepTabStopOnSelected(QRadioButton* first, QRadioButton* second) {
  const auto follow = [first, second] {
    for (QRadioButton* radio : {first, second}) {
      radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
  };
  follow();
  QObject::connect(first, &QAbstractButton::toggled, first, follow);
  QObject::connect(second, &QAbstractButton::toggled, second, follow);
}

}  // namespace

TfTovirel10::TfTovirel10(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fTovirel10"));
  setWindowTitle(QStringLiteral("Tovirel V1.0"));
  setWindowIcon(AppIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(WindowFont());
  setFixedSize(700, 610);

  CreateControls();
  LocaliseInitialNumbers();
  BindCommands();
  SetTabOrder();
  bCalc->setFocus();
}

void TfTovirel10::BindCommands() {
  using Handler = void (TfTovirel10::*)();
  const auto onPressed = [this](QPushButton* button, Handler handler) {
    connect(button, &QAbstractButton::clicked, this, [this, handler] { Dispatch(handler); });
  };
  const auto onClicked = [this](ClickableLabel* label, Handler handler) {
    connect(label, &ClickableLabel::clicked, this, [this, handler] { Dispatch(handler); });
  };
  // A radio handler runs only when its button changes from not selected to selected.
  const auto onSelected = [this](QRadioButton* radio, Handler handler) {
    connect(radio, &QAbstractButton::toggled, this, [this, handler](bool selected) {
      if (selected) {
        Dispatch(handler);
      }
    });
  };

  onPressed(bCalc, &TfTovirel10::bCalcClick);
  onPressed(bClear, &TfTovirel10::bClearClick);
  onClicked(lContact3, &TfTovirel10::lContact3Click);
  onClicked(lContact4, &TfTovirel10::lContact4Click);
  onSelected(rbOrient11, &TfTovirel10::rbOrient11Click);
  onSelected(rbOrient12, &TfTovirel10::rbOrient12Click);
  onSelected(rbs, &TfTovirel10::rbsClick);
  onSelected(rbdZ, &TfTovirel10::rbdZClick);
  connect(BitBtn1, &QAbstractButton::clicked, this, &QWidget::close);

  // Enter on a focused button presses that button; Enter elsewhere reaches keyPressEvent.
  bCalc->setDefault(true);
  for (QPushButton* button : {bCalc, bClear, BitBtn1}) {
    button->setAutoDefault(true);
  }
}

void TfTovirel10::SetTabOrder() {
  QWidget* const order[] = {// the buttons
                            bCalc, bClear, BitBtn1,
                            // magnet 2, then magnet 1 with its orientation
                            eD21, eD22, eh2, eBr2, eD11, eD12, eh1, eBr1, rbOrient11, rbOrient12,
                            // separation and field point
                            es, rbs, rbdZ, ex0, ez0,
                            // results and status line
                            edZ, eB12x, eB12z, eB12, eFi12, eF, eReady};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }
  KeepTabStopOnSelected(rbOrient11, rbOrient12);
  KeepTabStopOnSelected(rbs, rbdZ);
}

void TfTovirel10::LocaliseInitialNumbers() {
  const QString separator = QString::fromStdString(DecimalSeparatorText());
  for (QLineEdit* field : {eD21, eD22, eh2, eBr2, eD11, eD12, eh1, eBr1, es, ex0, ez0}) {
    field->setText(field->text().replace(u'.', separator));
  }
}

void TfTovirel10::changeEvent(QEvent* event) {
  // The user's regional settings may have changed: later texts use the new separator.
  if (event->type() == QEvent::LocaleChange) {
    SetDecimalSeparator(numeric::RegionalDecimalSeparator());
  }
  QWidget::changeEvent(event);
}

void TfTovirel10::keyPressEvent(QKeyEvent* event) {
  // An edit or a radio button leaves Enter unused: the default button takes it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    bCalc->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TfTovirel10::showEvent(QShowEvent* event) {
  // Centred on the first showing only; restoring from the task bar keeps the user's place.
  if (!centred_ && screen() != nullptr) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
    centred_ = true;
  }
  QWidget::showEvent(event);
}
