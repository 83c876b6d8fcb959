// What Qt needs before the charts can draw text: a QGuiApplication. The program creates one of
// these itself, when it first writes a chart; the charts library never does.
#pragma once

#include <memory>

#include <QGuiApplication>

namespace charts {

class OffscreenGui {
 public:
  // Creates a QGuiApplication on the offscreen platform, which needs no display, unless the
  // process already has an application; silences Qt's start-up chatter about the platform.
  OffscreenGui();
  ~OffscreenGui();
  OffscreenGui(const OffscreenGui&) = delete;
  OffscreenGui& operator=(const OffscreenGui&) = delete;

 private:
  // The application takes the platform arguments out of these, so they must outlive it.
  int argc_;
  char* argv_[4];
  std::unique_ptr<QGuiApplication> app_;
  QtMessageHandler previousHandler_;
};

}  // namespace charts
