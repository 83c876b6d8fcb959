// The real magnets' force as the front ends report it: each magnet's recoil permeability from its
// material (exact/recoil_force.h), the force by the recoil correction, and what to say where the
// correction is stretched or does not hold.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/inputs.h"
#include "model/model.h"

namespace studies {

// The recoil permeabilities mu_r of both magnets: a grade's, a user material's mur=, and 1 (an
// ideal magnet) for a bare remanence number or a material that gives none.
struct RecoilPermeabilities {
  long double mur1 = 1, mur2 = 1;
  bool Ideal() const { return mur1 == 1 && mur2 == 1; }
};
RecoilPermeabilities RecoilOf(const core::Configuration& c);

// The range over which the correction is checked against finite elements: mu_r from 1 to 1.1.
inline constexpr long double kLargestCheckedMur = 1.1L;
// A warning for each magnet whose mu_r lies outside that range ("magnet 1: mu_r 1.2 lies beyond
// 1.1, ..."), and a note for a material that gives no mur (taken as 1); of magnet 1 alone where
// `magnets` is 1 (the pull on a plate).
std::vector<std::string> RecoilWarnings(const core::Configuration& c, int magnets = 2);
std::vector<std::string> RecoilNotes(const core::Configuration& c, int magnets = 2);

struct RealForceValue {
  long double F12 = 0;     // N
  long double ideal = 0;   // the exact ideal force it corrects (N)
  long double change = 0;  // the first-order correction (N); the rest is its higher orders
};

// The real force of a system whose checks pass, or nothing with `why` (unless null) saying why:
// where Boost refuses the inputs, or where the first-order correction exceeds half the ideal
// force (near a change of the force's sign), beyond the correction's reach.
std::optional<RealForceValue> RealForce(const model::MagnetSystem& m,
                                        const RecoilPermeabilities& mu, std::string* why = nullptr);

// The real pull (N, positive toward the plate) of magnet 1, of recoil permeability `mur`, on the
// ideal plate `gap` from its face (exact/plate_pull.h). Outside the plate the field is that of
// the magnet and its mirror image, whose magnetisation, the induced part included, mirrors the
// magnet's: the pull is minus the real force of the image pair, mu_r on both. With mur 1 it is
// ExactPlatePull to the bit. Nothing where RealForce gives nothing (`why` says why).
std::optional<long double> RealPlatePull(const model::MagnetSystem& m, long double gap,
                                         long double mur, std::string* why = nullptr);

}  // namespace studies
