// Start-up: the application's title, icon and look; the window centred when it is shown; and
// a clear refusal instead of a crash where there is no display.
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTest>

#include "tests/ui/window_test_main.h"
#include "ui/tftovirel10.h"

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void applicationTitleIconAndStyle() {
    QCOMPARE(QApplication::applicationName(), QString::fromUtf8(kApplicationTitle));
    QCOMPARE(QApplication::applicationDisplayName(), QString::fromUtf8(kApplicationTitle));
    QVERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(QApplication::style()->name().toLower(), QString("windows"));
    // The window keeps its own caption.
    TfTovirel10 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowHandle()->title(), QString("Tovirel V1.0"));
  }

  void windowCentredWhenShown() {
    TfTovirel10 window;
    window.move(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint offset =
        window.frameGeometry().center() - window.screen()->availableGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QString("off by %1, %2").arg(offset.x()).arg(offset.y())));
  }

  void refusesToStartWithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(QString::fromLatin1(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QString::fromUtf8(TOVIREL_PROGRAM), {});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(program.exitCode() != 0);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(error.startsWith("tovirel: no graphical display found"), qPrintable(error));
    QCOMPARE(error.count('\n'), 1);
  }
};

TOVIREL_WINDOW_TEST_MAIN(StartupTest)
#include "startup_test.moc"
