#include <exception>

#include "numeric/fp_environment.h"
#include "ui/error_box.h"
#include "ui/tftovirel10.h"

// Each command handler runs through here, called from the event that started it. An error that
// ends a command (a field that is not a number, a floating-point fault) is shown in the error
// box and the program goes on; no exception may cross Qt's event loop.
void TfTovirel10::Dispatch(void (TfTovirel10::*handler)()) {
  QString message;
  try {
    // Every command starts from the same floating-point state, whatever Qt did in between.
    numeric::InitFloatingPointEnvironment();
    (this->*handler)();
    return;
  } catch (const std::exception& error) {
    message = QString::fromUtf8(error.what());
  } catch (...) {
    message = QStringLiteral("Unexpected error");
  }
  ShowErrorBox(message);
}
