// Which physics a calculation takes, and the force law each one has: the only place where a
// physics is turned into functions, so that adding one is a change here and in its values.
#pragma once

#include <optional>

#include "model/model.h"

namespace studies {

// kFixedRules: the model, with the window's bits (60 nodes, 50 slices, pi = 3.1415926).
// kExact: the exact physics of the ideal magnets (exact/exact.h), true pi.
enum class Physics { kFixedRules, kExact };

// F12 of a system whose distances are derived and whose checks pass: nothing where the force is
// lost to a floating-point fault, is not a number, or the physics cannot take the inputs.
std::optional<long double> ForceBy(Physics physics, const model::MagnetSystem& m);

// Whether the physics has a stiffness of its own; the fixed rules have none, and a caller takes
// central differences of ForceBy over a step of its grid.
bool HasStiffness(Physics physics);
// k = -dF12/ds (N/m) by the physics, as ForceBy; nothing for a physics without one.
std::optional<long double> StiffnessBy(Physics physics, const model::MagnetSystem& m);

}  // namespace studies
