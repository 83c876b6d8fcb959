// The window's commands driven as a user drives them: texts typed into the fields, buttons and
// lines clicked, Enter pressed; the expected texts of the result fields and the status line.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "model/model.h"
#include "numeric/number_text.h"
#include "tests/support/window_fixture.h"
#include "tests/ui/error_box_watcher.h"
#include "tests/ui/window_test_main.h"
#include "ui/clickable_label.h"
#include "ui/contact_info.h"
#include "ui/decimal_separator.h"
#include "ui/error_box.h"
#include "ui/magnet_system_record.h"
#include "ui/tftovirel10.h"

using Inputs = QMap<QString, QString>;  // field name -> text typed into it
Q_DECLARE_METATYPE(Inputs)

namespace {

const QString kAttract = "F < 0, dZ > 0, магниты притягиваются";
const QString kCentres = "Расстояние между центрами магнитов dZ, м";
const QString kGap = "Расстояние между магнитами s, м";
const QString kTitle = "Расчет осесимметричной магнитной системы из двух кольцевых магнитов";

// The default inputs give these texts in edZ, eB12x, eB12z, eB12, eFi12, eF and eReady.
const QStringList kDefaultResults{"0.02", "0", "-0.1531", "0.1531", "-180", "-149.9", kAttract};

}  // namespace

class CommandsTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  QLineEdit* Field(const QString& name) { return w().findChild<QLineEdit*>(name); }

  void Type(const QString& field, const QString& text) {
    QLineEdit* edit = Field(field);
    QVERIFY2(edit != nullptr, qPrintable(field));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

 private slots:
  void init() {
    SetDecimalSeparator(U'.');
    QVERIFY(Open());
  }

  void cleanup() {
    Close();
    SetDecimalSeparator(U'.');
  }

  void calculate_data() {
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<bool>("centreDistance");   // es holds dZ instead of s
    QTest::addColumn<bool>("northDown");        // magnet 1 north pole down
    QTest::addColumn<QStringList>("expected");  // edZ, eB12x, eB12z, eB12, eFi12, eF, eReady

    QTest::newRow("default inputs attract") << Inputs{} << false << false << kDefaultResults;
    QTest::newRow("north pole down repels")
        << Inputs{} << false << true << QStringList{"0.02",
                                                    "-5.49E-0009",
                                                    "0",
                                                    "5.49E-0009",
                                                    "-90",
                                                    "149.9",
                                                    "F > 0, dZ > 0, магниты отталкиваются"};
    QTest::newRow("centre distance gives the gap")
        << Inputs{{"es", "0.05"}} << true << false
        << QStringList{"0.03", "0", "0.1537", "0.1537", "0", "-6.046", kAttract};
    QTest::newRow("off the axis: every component shown")
        << Inputs{{"ex0", "0.01"}, {"ez0", "0.005"}} << false << false
        << QStringList{"0.02", "0.02177", "0.7589", "0.7592", "1.643", "-149.9", kAttract};
    QTest::newRow("solid cylinders: along +Z the angle is 0")
        << Inputs{{"eD11", "0"}, {"eD21", "0"}} << false << false
        << QStringList{"0.02", "0", "0.72", "0.72", "0", "-160.5", kAttract};
    QTest::newRow("touching faces, magnet 1 on top, pulled up: attract")
        << Inputs{{"es", "-0.04"}} << false << false
        << QStringList{"-0.02",
                       "0",
                       "-0.1531",
                       "0.1531",
                       "-180",
                       "149.9",
                       "F > 0, dZ < 0, магниты притягиваются"};
    QTest::newRow("magnet 1 on top, pushed down: repel")
        << Inputs{{"es", "-0.04"}} << false << true
        << QStringList{"-0.02",
                       "5.49E-0009",
                       "0",
                       "5.49E-0009",
                       "90",
                       "-149.9",
                       "F < 0, dZ < 0, магниты отталкиваются"};
    QTest::newRow("centred in the hole: residue of the force")
        << Inputs{{"eD11", "0.03"},
                  {"eD12", "0.05"},
                  {"eD21", "0"},
                  {"eD22", "0.02"},
                  {"es", "-0.02"}}
        << false << false
        << QStringList{"0",
                       "0",
                       "0.4714",
                       "0.4714",
                       "0",
                       "7.096E-0018",
                       "dZ = 0, магниты не взаимодействуют, F # 0 - погрешность расчета"};
    QTest::newRow("no remanence in magnet 1: no force")
        << Inputs{{"eBr1", "0"}, {"ex0", "0.01"}, {"ez0", "0.005"}} << false << false
        << QStringList{"0.02",
                       "-0.05805",
                       "0.5755",
                       "0.5784",
                       "-5.76",
                       "0",
                       "F = 0, магниты не взаимодействуют"};
    QTest::newRow("magnet 2 exactly fills the hole of magnet 1")
        << Inputs{{"eD11", "0.03"}, {"eD12", "0.05"}, {"es", "-0.01"}} << false << false
        << QStringList{"0.01",
                       "0",
                       "-0.4253",
                       "0.4253",
                       "-180",
                       "118",
                       "F > 0, dZ > 0, магниты отталкиваются"};
    QTest::newRow("blanks and control characters around a number")
        << Inputs{{"ex0", "  0.01\t"}, {"ez0", " 0.005 "}} << false << false
        << QStringList{"0.02", "0.02177", "0.7589", "0.7592", "1.643", "-149.9", kAttract};

    const auto check = [](const char* name, Inputs inputs, bool centreDistance, QString message) {
      QTest::newRow(name) << inputs << centreDistance << false
                          << QStringList{"", "", "", "", "", "", message};
    };
    check("check 1: D11 < 0", {{"eD11", "-0.01"}, {"eh1", "0"}}, false, "Введите D11 >= 0");
    check("check 2: D12 = D11", {{"eD11", "0.03"}}, false, "Введите D12 > 0.03");
    check("check 3: h1 = 0", {{"eh1", "0"}}, false, "Введите h1 > 0");
    check("check 4: Br1 < 0", {{"eBr1", "-0.1"}}, false, "Введите Br1 >= 0");
    check("check 5: D21 < 0", {{"eD21", "-1"}}, false, "Введите D21 >= 0");
    check("check 6: D22 < D21", {{"eD22", "0.005"}}, false, "Введите D22 > 0.01");
    check("check 7: h2 = 0", {{"eh2", "0"}}, false, "Введите h2 > 0");
    check("check 8: Br2 < 0", {{"eBr2", "-1E-5"}}, false, "Введите Br2 >= 0");
    check("check 9: overlap, gap mode", {{"es", "-0.01"}}, false,
          "Введите s >= 0 или s <= -0.04 или D11 >= 0.03 или D21 >= 0.03");
    check("check 9: overlap, centre-distance mode", {{"es", "0.01"}}, true,
          "Введите dZ >= 0.02 или dZ <= -0.02 или D11 >= 0.03 или D21 >= 0.03");
    check("check 10: x < 0", {{"ex0", "-0.001"}}, false, "Введите x >= 0");
  }

  void calculate() {
    QFETCH(Inputs, inputs);
    QFETCH(bool, centreDistance);
    QFETCH(bool, northDown);
    QFETCH(QStringList, expected);
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
      Type(it.key(), it.value());
    if (centreDistance)
      Click(w().rbdZ);
    if (northDown)
      Click(w().rbOrient12);
    // Old results must be replaced or emptied.
    for (QLineEdit* field : {w().edZ, w().eB12x, w().eB12z, w().eB12, w().eFi12, w().eF})
      field->setText("old");

    ErrorBoxWatcher boxes;
    Click(w().bCalc);
    QCOMPARE(Shown(), expected);
    QVERIFY(boxes.shown().isEmpty());
    QCOMPARE(ProgramMagnetSystem().Orient1, northDown ? -1.0L : 1.0L);
    QCOMPARE(w().ldZ->text(), centreDistance ? kGap : kCentres);
  }

  void enterInAFieldCalculates() {
    QTest::keyClick(w().ez0, Qt::Key_Return);
    QCOMPARE(Shown(), kDefaultResults);
  }

  void failedCheckKeepsTheCaptionAndInputs() {
    Click(w().rbdZ);
    Type("es", "0.01");
    Click(w().bCalc);
    Click(w().rbs);
    Click(w().bCalc);  // the same 0.01 read as a gap now passes
    QCOMPARE(w().edZ->text(), QString("0.03"));
    Type("eh1", "0");
    Click(w().bCalc);
    QCOMPARE(w().eReady->text(), QString("Введите h1 > 0"));
    QCOMPARE(w().ldZ->text(), kCentres);
    QCOMPARE(w().es->text(), QString("0.01"));
  }

  void fieldThatIsNotANumberStopsTheReading() {
    Click(w().bCalc);
    model::MagnetSystem& m = ProgramMagnetSystem();
    m.h2 = 7;
    m.Br2 = 8;
    m.x0 = 9;
    Type("eD11", "0.005");
    Type("eD22", "0.04");
    Type("eh2", "2 cm");
    ErrorBoxWatcher boxes;
    Click(w().bCalc);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, QString("'2 cm' is not a valid floating point value."));
    QCOMPARE(boxes.shown()[0].title, kTitle);
    QCOMPARE(boxes.shown()[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.shown()[0].buttonCount, 1);
    QCOMPARE(m.D11, 0.005L);  // read before the faulty field
    QCOMPARE(m.D22, 0.04L);
    QCOMPARE(m.h2, 7.0L);  // not read
    QCOMPARE(m.Br2, 8.0L);
    QCOMPARE(m.x0, 9.0L);
    QCOMPARE(Shown(), kDefaultResults);  // untouched
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w().bCalc));
  }

  void emptyFieldShowsEmptyQuotes() {
    Type("eBr1", "   ");
    ErrorBoxWatcher boxes;
    Click(w().bCalc);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, QString("'' is not a valid floating point value."));
  }

  void floatingPointFaults_data() {
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("expected");
    // Both remanences 0: the ratio test divides 0 by 0 before any component is written.
    QTest::newRow("invalid operation")
        << Inputs{{"eBr1", "0"}, {"eBr2", "0"}} << "Invalid floating point operation."
        << QStringList{"0.02", "old", "old", "old", "old", "old", "Ждите ..."};
    QTest::newRow("overflow") << Inputs{{"eBr1", "1e4000"}} << "Floating point overflow."
                              << QStringList{"0.02", "old", "old",      "old",
                                             "old",  "old", "Ждите ..."};
    // The radial component is computed; the magnitude needs the axial sums, which divide by 0.
    // Magnets overlapping in height: the check adds the two heights, which overflows.
    QTest::newRow("overflow in a check")
        << Inputs{{"eh1", "1e4932"}, {"eh2", "1e4932"}, {"es", "-1"}} << "Floating point overflow."
        << QStringList{"old", "old", "old", "old", "old", "old", "Готов ..."};
    QTest::newRow("division by zero")
        << Inputs{{"eD11", "1e-2480"}} << "Floating point division by zero."
        << QStringList{"0.02", "old", "old", "old", "old", "old", "Ждите ..."};
  }

  void floatingPointFaults() {
    QFETCH(Inputs, inputs);
    QFETCH(QString, message);
    QFETCH(QStringList, expected);
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
      Type(it.key(), it.value());
    for (QLineEdit* field : {w().edZ, w().eB12x, w().eB12z, w().eB12, w().eFi12, w().eF})
      field->setText("old");
    ErrorBoxWatcher boxes;
    Click(w().bCalc);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, message);
    QCOMPARE(Shown(), expected);

    // The next Calculate starts afresh.
    const QMap<QString, QString> defaults{{"eD11", "0.01"}, {"eBr1", "0.9"}, {"eBr2", "0.9"},
                                          {"eh1", "0.02"},  {"eh2", "0.02"}, {"es", "0"}};
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it)
      Type(it.key(), defaults[it.key()]);
    Click(w().bCalc);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(Shown(), kDefaultResults);
  }

  void separatorKeepsScalarValuesOnly() {
    for (const char32_t c : {U'\u066B', U'\U0001F4A7'}) {
      SetDecimalSeparator(c);
      QCOMPARE(DecimalSeparator(), c);
    }
    QCOMPARE(DecimalSeparatorText(), std::string("\U0001F4A7"));
    for (const char32_t c : {char32_t{0xD800}, char32_t{0x110000}, char32_t{0}}) {
      SetDecimalSeparator(U',');
      SetDecimalSeparator(c);
      QCOMPARE(DecimalSeparatorText(), std::string("."));
    }
  }

  void commaSeparatorReadsAndWrites() {
    SetDecimalSeparator(U',');
    Open(false);
    QCOMPARE(w().eD11->text(), QString("0,01"));  // the defaults compute at once
    Type("ex0", "0,01");
    Type("ez0", "0,005");
    Click(w().bCalc);
    QCOMPARE(Shown(),
             (QStringList{"0,02", "0,02177", "0,7589", "0,7592", "1,643", "-149,9", kAttract}));
    Type("eD11", "0.03");
    Click(w().eh1);  // move the focus away
    ErrorBoxWatcher boxes;
    Click(w().bCalc);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, QString("'0.03' is not a valid floating point value."));
    Type("eD11", "0,03");
    Click(w().bCalc);
    QCOMPARE(w().eReady->text(), QString("Введите D12 > 0,03"));
  }

  void clearEmptiesResultsOnly() {
    Click(w().rbOrient12);
    Click(w().rbdZ);
    Type("es", "0.02");
    Click(w().bCalc);
    Click(w().bClear);
    QCOMPARE(Shown(), (QStringList{"", "", "", "", "", "", "Готов ..."}));
    QCOMPARE(w().es->text(), QString("0.02"));
    QCOMPARE(w().ldZ->text(), kGap);
    QVERIFY(w().rbOrient12->isChecked() && w().rbdZ->isChecked());
    QVERIFY(!w().Image1->isVisible() && w().Image2->isVisible());
    QCOMPARE(ProgramMagnetSystem().Orient1, -1.0L);
  }

  void orientationSwitchesPictureAndSignOnly() {
    Click(w().bCalc);
    Click(w().rbOrient12);
    QCOMPARE(ProgramMagnetSystem().Orient1, -1.0L);
    QVERIFY(!w().Image1->isVisible() && w().Image2->isVisible());
    QCOMPARE(Shown(), kDefaultResults);  // results of north pole up until the next Calculate
    Click(w().rbOrient11);
    QCOMPARE(ProgramMagnetSystem().Orient1, 1.0L);
    QVERIFY(w().Image1->isVisible() && !w().Image2->isVisible());
  }

  void distanceModeRelabelsOnly() {
    Click(w().bCalc);
    Click(w().rbdZ);
    QCOMPARE(w().ldZ->text(), kGap);
    QCOMPARE(w().edZ->text(), QString("0.02"));
    QCOMPARE(w().es->text(), QString("0"));
    Click(w().rbs);
    QCOMPARE(w().ldZ->text(), kCentres);
  }

  void contactLinesShowTheirValues() {
    Click(w().lContact3);
    Click(w().lContact3);
    QCOMPARE(w().eReady->text(), QString(kContactInfo.email));
    QCOMPARE(w().lContact3->text(), QString(kEmailPrefix) + kContactInfo.email);
    Click(w().lContact4);
    QCOMPARE(w().eReady->text(), QString(kContactInfo.website));
    QCOMPARE(w().lContact4->text(), QString::fromUtf8(kWebsitePrefix) + kContactInfo.website);
    Click(w().lContact1);
    Click(w().lContact5);
    QCOMPARE(w().eReady->text(), QString(kContactInfo.website));
  }

  void exitClosesEvenAfterAFailedCheck() {
    Type("eh1", "0");
    Click(w().bCalc);
    Click(w().BitBtn1);
    QVERIFY(!w().isVisible());
  }

  void errorBoxAddsAPeriodAfterLettersAndDigitsOnly() {
    QCOMPARE(ErrorBoxText("abc"), QString("abc."));
    QCOMPARE(ErrorBoxText("'' is not"), QString("'' is not."));
    QCOMPARE(ErrorBoxText("ends with 5"), QString("ends with 5."));
    QCOMPARE(ErrorBoxText("done."), QString("done."));
    QCOMPARE(ErrorBoxText("done!"), QString("done!"));
    QCOMPARE(ErrorBoxText("a-"), QString("a-"));
    QCOMPARE(ErrorBoxText("a "), QString("a "));
    QCOMPARE(ErrorBoxText("a/"), QString("a/."));  // "/" is code 47
    QCOMPARE(ErrorBoxText("текст"), QString("текст."));
    QCOMPARE(ErrorBoxText(""), QString(""));
  }
};

TOVIREL_WINDOW_TEST_MAIN(CommandsTest)
#include "commands_test.moc"
