// Whether the fixed rules' force is more than 1 % off, judged against the exact force of the
// ideal magnets (about 3 us in closed form, beside about 130 us for the fixed rules) rather than
// guessed from the geometry: warned exactly where it is off by the measure of core/accuracy.h,
// |F fixed - F exact| / max(|F exact|, 10 % of the force scale), the force scale being the sum
// over the pairs of current sheets (one of each magnet) of the size of their fixed-rule force.
#pragma once

#include <optional>
#include <vector>

#include "core/accuracy.h"
#include "model/model.h"

namespace studies {

// The findings about the fixed-rule force `fixed` of a system whose distances are derived: one of
// the kForceOff kinds, with the measured error, where it is more than core::kAccuracyLimit off
// `exact`; none where it is within, and none for a lost force (NaN). Where there is no exact force
// (nothing or NaN: Boost refused the inputs) the geometric estimate core::FindForceAccuracyLimits
// stands in.
std::vector<core::AccuracyFinding> JudgeForceAgainst(const model::MagnetSystem& m,
                                                     long double fixed,
                                                     std::optional<long double> exact);
// The same, computing the exact force.
std::vector<core::AccuracyFinding> JudgeForce(const model::MagnetSystem& m, long double fixed);

}  // namespace studies
