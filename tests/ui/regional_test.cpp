// The window under a regional setting whose decimal separator is two bytes long: Pashto
// (Afghanistan), separator U+066B "٫". The process starts as the program does, and QApplication
// sets the C library's locale from the environment, so conversions that follow that locale
// would go wrong here.
#include <locale.h>
#include <stdlib.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <memory>

#include "numeric/decimal_separator.h"
#include "numeric/fp_environment.h"
#include "numeric/number_text.h"
#include "tests/support/compiled_locales.h"
#include "tests/support/window_fixture.h"
#include "tests/ui/error_box_watcher.h"
#include "ui/app_startup.h"
#include "ui/decimal_separator.h"
#include "ui/magnet_system_record.h"
#include "ui/tftovirel10.h"

namespace {

bool pashtoCompiled = false;

const QString kAttract = "F < 0, dZ > 0, магниты притягиваются";

}  // namespace

class RegionalTest : public QObject, public WindowFixture {
  Q_OBJECT

 private:
 private slots:
  void initTestCase() {
    if (!pashtoCompiled)
      QSKIP("localedef could not compile ps_AF.UTF-8");
    // What the C library's own number conversions now use.
    QCOMPARE(setlocale(LC_NUMERIC, nullptr), "ps_AF.UTF-8");
    QCOMPARE(localeconv()->decimal_point, "\u066B");
    QCOMPARE(DecimalSeparatorText(), std::string("\u066B"));
  }

  void init() { QVERIFY(Open()); }

  void cleanup() { Close(); }

  void defaultsComputeWithTheRegionalSeparator() {
    QCOMPARE(w().eD11->text(), QString("0\u066B01"));
    QTest::keyClick(w().ez0, Qt::Key_Return);
    QCOMPARE(Shown(), (QStringList{"0\u066B02", "0", "-0\u066B1531", "0\u066B1531", "-180",
                                   "-149\u066B9", kAttract}));

    w().ex0->setText("0\u066B01");
    w().ez0->setText("0\u066B005");
    QTest::keyClick(w().ez0, Qt::Key_Return);
    QCOMPARE(Shown(), (QStringList{"0\u066B02", "0\u066B02177", "0\u066B7589", "0\u066B7592",
                                   "1\u066B643", "-149\u066B9", kAttract}));
  }

  void failedCheckWritesItsNumbersWithTheRegionalSeparator() {
    w().es->setText("-0\u066B01");
    QTest::keyClick(w().es, Qt::Key_Return);
    QCOMPARE(Shown(), (QStringList{"", "", "", "", "", "",
                                   "Введите s >= 0 или s <= -0\u066B04 или D11 >= 0\u066B03 или "
                                   "D21 >= 0\u066B03"}));
  }

  void pointIsNoSeparatorHere() {
    w().eD12->setText("0.03");
    ErrorBoxWatcher boxes;
    w().bCalc->click();
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown()[0].text, QString("'0.03' is not a valid floating point value."));
  }
};

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  const std::filesystem::path folder = test_locales::MakeLocaleFolder();
  pashtoCompiled = test_locales::CompileLocale(folder, "ps_AF.UTF-8", "ps_AF");
  if (pashtoCompiled) {
    setenv("LOCPATH", folder.c_str(), 1);
    setenv("LC_ALL", "ps_AF.UTF-8", 1);
  }
  // As the program starts: the separator from the regional settings, then the application,
  // which calls setlocale(LC_ALL, "").
  numeric::InitFloatingPointEnvironment();
  SetDecimalSeparator(numeric::RegionalDecimalSeparator());
  int status;
  {
    QApplication app(argc, argv);
    ConfigureApplication(app);
    RegionalTest test;
    status = QTest::qExec(&test, argc, argv);
  }
  std::filesystem::remove_all(folder);
  return status;
}

#include "regional_test.moc"
