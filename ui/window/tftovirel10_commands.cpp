// The window's command handlers.
#include "ui/window/tftovirel10.h"

void TfTovirel10::bCalcClick() {}

void TfTovirel10::bClearClick() {}

void TfTovirel10::lContact3Click() {}

void TfTovirel10::lContact4Click() {}

void TfTovirel10::rbOrient11Click() {}

void TfTovirel10::rbOrient12Click() {}

void TfTovirel10::rbsClick() {}

void TfTovirel10::rbdZClick() {}
