// The program's one MagnetSystem: written by Calculate and the orientation commands, read by
// the model. It lives from start to exit.
#pragma once

#include "model/model.h"

model::MagnetSystem& ProgramMagnetSystem();
