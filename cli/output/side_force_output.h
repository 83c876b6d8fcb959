// What point writes beside its results for the forces off the axis: the exact axial and radial
// stiffnesses (point --exact) and the forces and torque on magnet 2 offset sideways (point
// --offset), in text and as JSON members; and the torque's unit, which the other quantities lack.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/output/output_units.h"
#include "exact/offset_force.h"

namespace cli {

// N m in SI, N mm with --units mm, lbf in with --units in.
const char* TorqueUnit(const OutputUnits& units);
long double TorqueIn(const OutputUnits& units, long double si);

// The stiffnesses of the pair from its exact k12 = -dF12/ds: k_axial = k12 and, by Earnshaw's
// theorem for a body in a static field (the three stiffnesses add up to 0), k_radial =
// -k_axial / 2, the same in every direction across the axis.
struct PairStiffness {
  long double axial, radial;
};
PairStiffness StiffnessOf(long double K12);

void WriteStiffnessText(const PairStiffness& k, const OutputUnits& units, std::ostream& out);
// `"k_axial": {...},\n  "k_radial": {...}` without a trailing comma.
std::string StiffnessJson(const PairStiffness& k, const OutputUnits& units);

void WriteOffsetText(long double e, const exact::OffsetForces& f, const OutputUnits& units,
                     std::ostream& out);
// `"offset": {"e": ..., "Fx": ..., "Fz": ..., "torque": ..., "units": {...}}`.
std::string OffsetJson(long double e, const exact::OffsetForces& f, const OutputUnits& units);

// The forces, or nothing with the reason told on `err` (the exact physics refused the inputs).
std::optional<exact::OffsetForces> OffsetForcesOf(const model::MagnetSystem& m, long double e,
                                                  std::ostream& err);

// The offset's refusal: magnets that would share volume once magnet 2 is moved by e.
std::optional<std::string> OffsetRefusal(const model::MagnetSystem& m, long double e,
                                         const OutputUnits& units);

}  // namespace cli
