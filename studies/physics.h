// Which physics a calculation takes, and the force law each one has: ForceBy and StiffnessBy are
// the one place where a physics becomes functions of the force. A new physics adds its cases
// here, and its field beside the exact one where a point's values are made (studies/evaluation,
// the tolerance study's sample function).
#pragma once

#include <optional>

#include "core/inputs.h"
#include "model/model.h"
#include "studies/real_force.h"

namespace studies {

// kFixedRules: the model, with the window's bits (60 nodes, 50 slices, pi = 3.1415926).
// kExact: the exact physics of the ideal magnets (exact/exact.h), true pi.
// kReal: the exact physics with each magnet's recoil permeability (studies/real_force.h).
enum class Physics { kFixedRules, kExact, kReal };

// F12 of a system whose distances are derived and whose checks pass: nothing where the force is
// lost to a floating-point fault, is not a number, or the physics cannot take the inputs. The
// real physics takes the magnets' recoil permeabilities `mu`; the others ignore them.
std::optional<long double> ForceBy(Physics physics, const model::MagnetSystem& m,
                                   const RecoilPermeabilities& mu = {});

// Whether the physics has a stiffness of its own; the fixed rules and the real physics have none,
// and a caller takes central differences of ForceBy over a step of its grid.
bool HasStiffness(Physics physics);
// k = -dF12/ds (N/m) by the physics, as ForceBy; nothing for a physics without one.
std::optional<long double> StiffnessBy(Physics physics, const model::MagnetSystem& m);

// F12 of the configuration (its distance entered, the other one derived) by the physics (ForceBy,
// the real physics with the configuration's materials' recoil permeabilities);
// nothing when the distance cannot be derived, a check fails, or the force is lost or not a number.
std::optional<long double> ForceOf(const core::Configuration& c, Physics physics);
// The same for the physics' own stiffness -dF12/ds (StiffnessBy); nothing for the fixed rules
// and the real physics.
std::optional<long double> StiffnessOf(const core::Configuration& c, Physics physics);

}  // namespace studies
