// Random field texts and random command sequences against the real window. Whatever the input,
// the program must not crash, every outcome must be one of its own (results with a verdict, a
// check message, or an error box with one of its error messages), and after any error the
// default inputs must give the default results again.
//
// TOVIREL_RANDOM_SEED and TOVIREL_RANDOM_STEPS choose the run; the seed is printed so that a
// failure can be replayed.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <random>

#include "model/model.h"
#include "numeric/number_text.h"
#include "tests/support/window_fixture.h"
#include "tests/ui/error_box_watcher.h"
#include "tests/ui/window_test_main.h"
#include "ui/clickable_label.h"
#include "ui/decimal_separator.h"
#include "ui/magnet_system_record.h"
#include "ui/tftovirel10.h"

namespace {

// Paired by index with kDefaultTexts, so a field added or moved here needs the same change there.
// The names must equal the widgets' object names, because findChild looks them up.
const QStringList kInputs{"eD11", "eD12", "eh1", "eBr1", "eD21", "eD22",
                          "eh2",  "eBr2", "es",  "ex0",  "ez0"};
const QStringList kDefaultTexts{"0.01", "0.03", "0.02", "0.9", "0.01", "0.03",
                                "0.02", "0.9",  "0",    "0",   "0"};
const QStringList kVerdicts{"F < 0, dZ > 0, магниты притягиваются",
                            "F > 0, dZ > 0, магниты отталкиваются",
                            "F > 0, dZ < 0, магниты притягиваются",
                            "F < 0, dZ < 0, магниты отталкиваются",
                            "dZ = 0, магниты не взаимодействуют, F # 0 - погрешность расчета",
                            "F = 0, магниты не взаимодействуют"};
// Compared as whole messages. The invalid number message quotes the typed text, so a pattern in
// the test matches it instead.
const QStringList kFaults{"Invalid floating point operation.", "Floating point division by zero.",
                          "Floating point overflow."};

// An unset, empty or unparsable variable gives the fallback, but "0" is a valid number and is
// used.
qulonglong EnvironmentNumber(const char* name, qulonglong fallback) {
  bool ok = false;
  const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? value : fallback;
}

// One seeded engine supplies both the commands and the texts. A seed repeats a run only while the
// number and order of draws stay the same, so adding a draw changes everything after it.
class RandomTexts {
 public:
  explicit RandomTexts(std::uint64_t seed) : random_(seed) {}

  // Returns 0 to n - 1; n must be at least 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  QString Text() {
    switch (Below(10)) {
      case 0:
      case 1:
      case 2:
        return Number();
      case 3:  // a plausible size in metres or tesla
        // One to 17 significant digits, and about a third of the values are negative.
        return QString::number(std::uniform_real_distribution<double>(-0.05, 0.1)(random_), 'g',
                               1 + Below(17));
      case 4:
        return Pick({"",        " ",        "\t",   "\n0.01\r\n", " 0.02 ", "-0",     "+.5",
                     ".",       "-",        "1e",   "1E+",        "1e0500", "1e5000", "2e4932",
                     "1e-4940", "-1e-4950", "0x10", "INF",        "NAN",    "1,5",    "1.2.3",
                     "1 e5",    "--5",      "%s%n", "'"});
      case 5:
        return Pick({"ноль", "Ж", "0.0١", "\u00a00.01", "0\u066b5", "١٢", "💥", "0.01ё"});
      // Zero to 11 characters from U+0001 to U+0500; the 1 added keeps out the null character.
      case 6: {  // control characters and random bytes of text
        QString text;
        for (int i = Below(12); i > 0; --i)
          text += QChar(char16_t(1 + Below(0x500)));
        return text;
      }
      case 7:  // very long
        // A single character repeated 1000 to 20999 times, not a mixture.
        return QString(1000 + Below(20000), QChar(u"0123456789.e-+ "[Below(15)]));
      case 8:  // long but valid digit strings
        // Two zeros and exponent 5, for example, give "0.001e5", which is 100. Half of the texts
        // have no exponent.
        return "0." + QString(1 + Below(3000), '0') + "1" +
               (Below(2) ? "e" + QString::number(Below(4000)) : "");
      default:
        return QString::number(Below(3) - 1) + "." + QString::number(Below(100000));
    }
  }

 private:
  // Numbers of every size and sign, in various notations.
  QString Number() {
    // Half the exponents lie in -40 to 39, the rest in -4950 to 4949, which passes the largest
    // 80-bit extended value, about 1.19e4932.
    const int exponent = Below(2) ? Below(80) - 40 : Below(9900) - 4950;
    const QString sign = Pick({"", "-", "+"});
    // The leading digit is 1 to 9, so the number as written is never zero. Draws of 7 and 42 give
    // "7.42".
    QString mantissa = QString::number(1 + Below(9)) + "." + QString::number(Below(1000000));
    return sign + mantissa + Pick({"e", "E"}) + QString::number(exponent);
  }

  // The list must not be empty, since Below needs at least one choice.
  QString Pick(std::initializer_list<const char*> texts) {
    return QString::fromUtf8(*(texts.begin() + Below(int(texts.size()))));
  }

  std::mt19937_64 random_;
};

}  // namespace

class RobustnessTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
  QStringList Results() {
    return {w().edZ->text(),  w().eB12x->text(), w().eB12z->text(),
            w().eB12->text(), w().eFi12->text(), w().eF->text()};
  }

  // The decimal separator must already be a point, as kDefaultTexts is written with points. An
  // unchanged box count shows that the calculation raised no new error.
  void ExpectDefaultsComputeAgain(ErrorBoxWatcher& boxes) {
    const qsizetype errors = boxes.shown().size();
    for (int i = 0; i < kInputs.size(); ++i) {
      w().findChild<QLineEdit*>(kInputs[i])->setText(kDefaultTexts[i]);
    }
    // Earlier random commands may have left rbdZ chosen, while the expected results belong to rbs.
    QTest::mouseClick(w().rbs, Qt::LeftButton);
    // The orientation is left as the random commands set it, so there are two sets of expected
    // results: the force is -149.9 one way and 149.9 the other.
    const bool down = w().rbOrient12->isChecked();
    w().bCalc->click();
    QCOMPARE(boxes.shown().size(), errors);
    QCOMPARE(Results(), (QStringList{"0.02", down ? "-5.49E-0009" : "0", down ? "0" : "-0.1531",
                                     down ? "5.49E-0009" : "0.1531", down ? "-90" : "-180",
                                     down ? "149.9" : "-149.9"}));
  }

 private slots:
  void randomInputsAndCommands() {
    const std::uint64_t seed = EnvironmentNumber("TOVIREL_RANDOM_SEED", 20261215);
    const qulonglong steps = EnvironmentNumber("TOVIREL_RANDOM_STEPS", 3000);
    qInfo("seed %llu, %llu steps", static_cast<unsigned long long>(seed), steps);
    RandomTexts random(seed);
    SetDecimalSeparator(U'.');
    Open(false);
    ErrorBoxWatcher boxes;
    // The quoted field text may contain line breaks, which a dot would not match without this
    // option.
    const QRegularExpression invalidNumber("^'.*' is not a valid floating point value\\.$",
                                           QRegularExpression::DotMatchesEverythingOption);
    int calculations = 0, errors = 0, checks = 0, results = 0;

    for (qulonglong step = 0; step < steps; ++step) {
      // Of the 12 equally likely draws, three calculate and three (9 to 11) fill a field, so
      // several changes can pile up between calculations.
      switch (random.Below(12)) {
        case 0:
          QTest::mouseClick(w().rbOrient11, Qt::LeftButton);
          break;
        case 1:
          QTest::mouseClick(w().rbOrient12, Qt::LeftButton);
          break;
        case 2:
          QTest::mouseClick(random.Below(2) ? w().rbs : w().rbdZ, Qt::LeftButton);
          break;
        case 3:
          w().bClear->click();
          break;
        case 4:
          QTest::mouseClick(random.Below(2) ? w().lContact3 : w().lContact4, Qt::LeftButton);
          break;
        case 5:
          // A comma, chosen one time in four, lets "1,5" be tried as a number and texts with a
          // point as bad input.
          SetDecimalSeparator(random.Below(4) == 0 ? U',' : U'.');
          break;
        case 6:
        case 7:
        case 8: {
          ++calculations;
          // The watcher keeps every box it has seen, so only a rise in the count shows that this
          // click raised one.
          const qsizetype before = boxes.shown().size();
          w().bCalc->click();
          const QString status = w().eReady->text();
          if (boxes.shown().size() > before) {
            ++errors;
            const QString message = boxes.shown().back().text;
            // The message is cut to 200 characters because the text it quotes can be thousands
            // long.
            QVERIFY2(invalidNumber.match(message).hasMatch() || kFaults.contains(message),
                     qPrintable(message.left(200)));
            SetDecimalSeparator(U'.');
            ExpectDefaultsComputeAgain(boxes);
          } else if (status.startsWith("Введите")) {
            // A failed check must leave all six result fields empty, not holding the previous
            // results.
            ++checks;
            QCOMPARE(Results(), QStringList(6, QString()));
          } else {
            ++results;
            QVERIFY2(kVerdicts.contains(status), qPrintable(status));
            for (const QString& text : Results())
              QVERIFY(!text.isEmpty());
          }
          // Checked after each of the three outcomes, so an error must not leave the orientation
          // at another value either.
          const long double orient = ProgramMagnetSystem().Orient1;
          QVERIFY(orient == 1 || orient == -1);
          break;
        }
        default:
          w().findChild<QLineEdit*>(kInputs[random.Below(kInputs.size())])->setText(random.Text());
      }
      // Exactly one of the two pictures may be showing. isVisibleTo asks relative to the window,
      // so it works even if the window itself is not on screen.
      QVERIFY(w().Image1->isVisibleTo(&w()) != w().Image2->isVisibleTo(&w()));
    }
    qInfo("%d calculations: %d results, %d check messages, %d error boxes", calculations, results,
          checks, errors);
    // A run that never reached one of the outcomes proves little, so it fails; a very small step
    // count can cause this, and zero steps always does.
    QVERIFY(results > 0 && checks > 0 && errors > 0);
    SetDecimalSeparator(U'.');
  }
};

TOVIREL_WINDOW_TEST_MAIN(RobustnessTest)
#include "robustness_test.moc"
