// main() for the window tests: the application as the program configures it, on the offscreen
// platform unless the caller chose another one.
#pragma once

#include <QApplication>
#include <QTest>

#include "ui/app_startup.h"

#define TOVIREL_WINDOW_TEST_MAIN(TestClass)               \
  int main(int argc, char* argv[]) {                      \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) { \
      qputenv("QT_QPA_PLATFORM", "offscreen");            \
    }                                                     \
    QApplication app(argc, argv);                         \
    ConfigureApplication(app);                            \
    TestClass test;                                       \
    return QTest::qExec(&test, argc, argv);               \
  }
