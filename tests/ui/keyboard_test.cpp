// Keyboard and mouse behaviour of the main window: the tab order with either radio button of
// each pair selected, Enter as the default button's key, Esc doing nothing, the independent
// radio pairs, the clickable contact lines and the Exit button.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "tests/support/window_fixture.h"
#include "tests/ui/window_test_main.h"
#include "ui/clickable_label.h"
#include "ui/tftovirel10.h"

class WindowKeyboardTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  QString FocusName() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QString("(none)");
  }

  void PressOnFocus(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

  // The names of the focused controls, before and after each of `presses` presses of `key`.
  QStringList Walk(Qt::Key key, qsizetype presses) {
    QStringList visited{FocusName()};
    for (qsizetype i = 0; i < presses; ++i) {
      PressOnFocus(key);
      visited << FocusName();
    }
    return visited;
  }

 private slots:
  void init() { QVERIFY(Open()); }

  void cleanup() { Close(); }

  void tabOrder_data() {
    QTest::addColumn<QString>("selectBy");
    QTest::newRow("first buttons selected, as started") << "";
    QTest::newRow("second buttons selected with the mouse") << "mouse";
    QTest::newRow("second buttons selected with the arrow keys") << "arrow";
  }

  void tabOrder() {
    QFETCH(QString, selectBy);
    TfTovirel10& w = *window_;
    QCOMPARE(FocusName(), QString("bCalc"));
    if (selectBy == "mouse") {
      QTest::mouseClick(w.rbOrient12, Qt::LeftButton);
      QTest::mouseClick(w.rbdZ, Qt::LeftButton);
    } else if (selectBy == "arrow") {
      for (QRadioButton* first : {w.rbOrient11, w.rbs}) {
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Down);
      }
    }
    const bool second = !selectBy.isEmpty();
    QCOMPARE(w.rbOrient12->isChecked(), second);
    QCOMPARE(w.rbdZ->isChecked(), second);
    w.bCalc->setFocus(Qt::TabFocusReason);

    const QStringList forward{"bCalc",   "bClear",
                              "BitBtn1", "eD21",
                              "eD22",    "eh2",
                              "eBr2",    "eD11",
                              "eD12",    "eh1",
                              "eBr1",    second ? "rbOrient12" : "rbOrient11",
                              "es",      second ? "rbdZ" : "rbs",
                              "ex0",     "ez0",
                              "edZ",     "eB12x",
                              "eB12z",   "eB12",
                              "eFi12",   "eF",
                              "eReady",  "bCalc"};
    const QStringList backward(forward.rbegin(), forward.rend());
    // Backwards first: as started, no radio button has had the focus yet.
    QCOMPARE(Walk(Qt::Key_Backtab, forward.size() - 1), backward);
    QCOMPARE(Walk(Qt::Key_Tab, forward.size() - 1), forward);
  }

  // Enter presses the focused button, and bCalc from anywhere else.
  void enterKey_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed");
    const int ret = Qt::Key_Return;
    const int enter = Qt::Key_Enter;  // on the keypad
    QTest::newRow("input field") << "eD21" << ret << "bCalc";
    QTest::newRow("input field, keypad") << "eBr1" << enter << "bCalc";
    QTest::newRow("distance field") << "es" << ret << "bCalc";
    QTest::newRow("result field") << "edZ" << ret << "bCalc";
    QTest::newRow("status line") << "eReady" << enter << "bCalc";
    QTest::newRow("orientation radio") << "rbOrient11" << ret << "bCalc";
    QTest::newRow("distance radio") << "rbs" << enter << "bCalc";
    QTest::newRow("Calculate button") << "bCalc" << ret << "bCalc";
    QTest::newRow("Clear button") << "bClear" << ret << "bClear";
    QTest::newRow("Clear button, keypad") << "bClear" << enter << "bClear";
    QTest::newRow("Exit button") << "BitBtn1" << ret << "BitBtn1";
  }

  void enterKey() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, pressed);
    TfTovirel10& w = *window_;
    QSignalSpy calc(w.bCalc, &QAbstractButton::clicked);
    QSignalSpy clear(w.bClear, &QAbstractButton::clicked);
    QSignalSpy exit(w.BitBtn1, &QAbstractButton::clicked);
    w.findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
    QCOMPARE(FocusName(), focus);
    PressOnFocus(static_cast<Qt::Key>(key));
    QCOMPARE(calc.count(), pressed == "bCalc" ? 1 : 0);
    QCOMPARE(clear.count(), pressed == "bClear" ? 1 : 0);
    QCOMPARE(exit.count(), pressed == "BitBtn1" ? 1 : 0);
    QCOMPARE(w.isVisible(), pressed != "BitBtn1");
    QVERIFY(w.rbOrient11->isChecked() && w.rbs->isChecked());
  }

  void escapeDoesNothing() {
    TfTovirel10& w = *window_;
    QSignalSpy calc(w.bCalc, &QAbstractButton::clicked);
    QSignalSpy clear(w.bClear, &QAbstractButton::clicked);
    QSignalSpy exit(w.BitBtn1, &QAbstractButton::clicked);
    for (QWidget* focus :
         std::initializer_list<QWidget*>{w.eD11, w.eReady, w.rbs, w.bCalc, w.bClear, w.BitBtn1}) {
      focus->setFocus(Qt::TabFocusReason);
      PressOnFocus(Qt::Key_Escape);
      QCOMPARE(FocusName(), focus->objectName());
    }
    QCOMPARE(calc.count() + clear.count() + exit.count(), 0);
    QVERIFY(w.isVisible());
    QCOMPARE(w.eD11->text(), QString("0.01"));
  }

  void radioPairsAreIndependent() {
    TfTovirel10& w = *window_;
    const auto selected = [&w] {
      QString s;
      for (const QRadioButton* radio : {w.rbOrient11, w.rbOrient12, w.rbs, w.rbdZ}) {
        s += radio->isChecked() ? '1' : '0';
      }
      return s;
    };
    QCOMPARE(selected(), QString("1010"));
    QTest::mouseClick(w.rbOrient12, Qt::LeftButton);
    QCOMPARE(selected(), QString("0110"));
    QTest::mouseClick(w.rbdZ, Qt::LeftButton);
    QCOMPARE(selected(), QString("0101"));
    QTest::mouseClick(w.rbOrient11, Qt::LeftButton);
    QCOMPARE(selected(), QString("1001"));
    QTest::keyClick(w.rbOrient11, Qt::Key_Down);  // arrows stay within the frame's pair
    QCOMPARE(selected(), QString("0101"));
    QTest::keyClick(w.rbOrient12, Qt::Key_Down);
    QCOMPARE(selected(), QString("0101"));
  }

  void contactLinesAreClickable() {
    TfTovirel10& w = *window_;
    for (ClickableLabel* line : {w.lContact3, w.lContact4}) {
      QSignalSpy clicked(line, &ClickableLabel::clicked);
      QTest::mouseClick(line, Qt::LeftButton);
      QCOMPARE(clicked.count(), 1);
      // Pressed on the line but released elsewhere: no click.
      QTest::mousePress(line, Qt::LeftButton);
      QTest::mouseRelease(line, Qt::LeftButton, {}, QPoint(-5, -5));
      QTest::mouseClick(line, Qt::RightButton);
      QCOMPARE(clicked.count(), 1);
    }
    for (const QLabel* plain : {w.lContact1, w.lContact2, w.lContact5, w.lContact6}) {
      QVERIFY(qobject_cast<const ClickableLabel*>(plain) == nullptr);
    }
  }

  void exitButtonClosesTheWindow() {
    QTest::mouseClick(window_->BitBtn1, Qt::LeftButton);
    QVERIFY(!window_->isVisible());
  }
};

TOVIREL_WINDOW_TEST_MAIN(WindowKeyboardTest)
#include "keyboard_test.moc"
