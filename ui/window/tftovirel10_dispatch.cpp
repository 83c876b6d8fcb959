#include "ui/window/tftovirel10.h"

// Each command handler runs through here, called from the event that started it.
void TfTovirel10::Dispatch(void (TfTovirel10::*handler)()) {
  (this->*handler)();
}
