// What the window tests share: a new window on the program's initial magnet system, shown, and
// the texts of its results and status line.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <memory>

#include "ui/magnet_system_record.h"
#include "ui/tftovirel10.h"

class WindowFixture {
 protected:
  TfTovirel10& w() { return *window_; }

  // A new window shown; `active`: made the active one, and whether it became so in time.
  bool Open(bool active = true) {
    ProgramMagnetSystem() = {};
    window_ = std::make_unique<TfTovirel10>();
    window_->show();
    if (!active) {
      return true;
    }
    QApplication::setActiveWindow(window_.get());
    return QTest::qWaitForWindowActive(window_.get());
  }

  void Close() { window_.reset(); }

  // The results (dZ or s, B12x, B12z, B12, Fi12, F) and the status line.
  QStringList Shown() {
    QStringList texts;
    for (QLineEdit* field :
         {w().edZ, w().eB12x, w().eB12z, w().eB12, w().eFi12, w().eF, w().eReady}) {
      texts << field->text();
    }
    return texts;
  }

  std::unique_ptr<TfTovirel10> window_;
};
