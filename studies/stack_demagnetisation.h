// Will a magnet of a stack be demagnetised? Each magnet's check (exact/demagnetisation.h) against
// the field of all the others plus its own, and its Hcj at its temperature.
#pragma once

#include <vector>

#include "studies/demagnetisation_check.h"
#include "studies/stack.h"

namespace studies {

// For each magnet in the stack's order, as the pair's check reports a magnet: its temperature, its
// Hcj there (or why it has none), and the check (none for an unmagnetised magnet).
std::vector<MagnetDemagnetisation> CheckStackDemagnetisation(const Stack& stack);

}  // namespace studies
