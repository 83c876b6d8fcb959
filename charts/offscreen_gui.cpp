#include "charts/offscreen_gui.h"

#include <cstdio>

namespace charts {
namespace {

// Qt's notes about the missing display are no concern of the user's.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) {
    fprintf(stderr, "tovirel-cli: Qt: %s\n", message.toLocal8Bit().constData());
  }
}

char arg0[] = "tovirel-cli", arg1[] = "-platform", arg2[] = "offscreen";

}  // namespace

OffscreenGui::OffscreenGui()
    : argc_(3),
      argv_{arg0, arg1, arg2, nullptr},
      previousHandler_(qInstallMessageHandler(QuietQtMessages)) {
  if (QCoreApplication::instance() == nullptr) {
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
}

OffscreenGui::~OffscreenGui() {
  app_.reset();
  qInstallMessageHandler(previousHandler_);
}

}  // namespace charts
