#include "ui/app_startup.h"
#include "numeric/decimal_separator.h"

#include <cstdio>

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

#include "numeric/fp_environment.h"
#include "numeric/number_text.h"
#include "ui/app_icon.h"
#include "ui/decimal_separator.h"
#include "ui/tftovirel10.h"

void ConfigureApplication(QApplication& app) {
  // The application name, not the display name: Qt would append a display name to every
  // window caption.
  app.setApplicationName(QString::fromUtf8(kApplicationTitle));
  app.setWindowIcon(AppIcon());
  // The layout is fixed to the pixel and measured for classic controls: sunken edits, frame
  // captions on the frame's top edge. A desktop's own style may need more room.
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
    app.setStyle(classic);
  }
}

std::string MissingDisplayReason() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    return "no graphical display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
#endif
  return {};
}

int RunTovirel(int argc, char* argv[]) {
  numeric::InitFloatingPointEnvironment();
  SetDecimalSeparator(numeric::RegionalDecimalSeparator());

  // Without a display Qt would abort with a message about platform plugins.
  if (const std::string reason = MissingDisplayReason(); !reason.empty()) {
    std::fprintf(stderr, "tovirel: %s\n", reason.c_str());
    return 1;
  }

  QApplication app(argc, argv);
  ConfigureApplication(app);

  TfTovirel10 fTovirel10;
  fTovirel10.show();
  // Creating the native window may load libraries that change the floating-point settings.
  numeric::InitFloatingPointEnvironment();
  return app.exec();
}
