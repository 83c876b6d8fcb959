/*
 * Takes each magnet's recoil permeability from its material and calculates with it the force
 * between two magnets or the pull of one on a plate. RecoilWarnings and RecoilNotes only put into
 * words which permeabilities are out of range or assumed; they stop no calculation. RealForce
 * reports both an exception and a NaN as an empty optional with a reason, and RealPlatePull passes
 * that on.
 */
#include "studies/real_force.h"

#include <cmath>
#include <exception>

#include "exact/plate_pull.h"
#include "exact/recoil_force.h"
#include "numeric/number_text.h"

namespace studies {
namespace {

long double MurOf(const std::optional<core::Material>& material) {
  return material && material->mur ? *material->mur : 1;
}

}  // namespace

RecoilPermeabilities RecoilOf(const core::Configuration& c) {
  return {MurOf(c.material1), MurOf(c.material2)};
}

std::vector<std::string> RecoilWarnings(const core::Configuration& c, int magnets) {
  std::vector<std::string> warnings;
  const RecoilPermeabilities mu = RecoilOf(c);
  for (int magnet = 1; magnet <= magnets; ++magnet) {
    const long double mur = magnet == 1 ? mu.mur1 : mu.mur2;
    // Both ends are inside: 1 and 1.1 give no warning, 0.99 and 1.2 do. A magnet without a value
    // has 1 from MurOf, so it appears in RecoilNotes instead.
    if (mur < 1 || mur > kLargestCheckedMur) {
      warnings.push_back("magnet " + std::to_string(magnet) + ": recoil permeability " +
                         numeric::MessageNumberFormat(mur, ".") +
                         " lies outside 1 .. 1.1, the range the real force is checked for");
    }
  }
  return warnings;
}

std::vector<std::string> RecoilNotes(const core::Configuration& c, int magnets) {
  std::vector<std::string> notes;
  for (int magnet = 1; magnet <= magnets; ++magnet) {
    const std::optional<core::Material>& material = magnet == 1 ? c.material1 : c.material2;
    if (!material) {
      notes.push_back("magnet " + std::to_string(magnet) +
                      " has no material: taken as an ideal magnet (recoil permeability 1)");
    } else if (!material->mur) {
      notes.push_back("magnet " + std::to_string(magnet) + ": " + core::MaterialName(*material) +
                      " gives no mur: taken as an ideal magnet (recoil permeability 1)");
    }
  }
  return notes;
}

std::optional<RealForceValue> RealForce(const model::MagnetSystem& m,
                                        const RecoilPermeabilities& mu, std::string* why) {
  exact::RecoilForce r;
  try {
    r = exact::RealF12(m, mu.mur1, mu.mur2);
  } catch (const std::exception& error) {
    if (why != nullptr) {
      *why = error.what();
    }
    return std::nullopt;
  }
  if (std::isnan(r.real)) {
    if (why != nullptr) {
      // This test must come first: a NaN in `ideal` or `change` would also fail the comparison
      // below and be reported as too large a correction.
      if (std::isnan(r.ideal) || std::isnan(r.change)) {
        *why = "the exact physics cannot take these inputs";
      } else if (!(std::fabs(r.change) <= exact::kRecoilRange * std::fabs(r.ideal))) {
        *why =
            "the recoil correction does not hold here: its first order is more than half the "
            "ideal force";
      } else {
        *why = "the magnets' induced surface charges cannot be solved for here";
      }
    }
    return std::nullopt;
  }
  return RealForceValue{r.real, r.ideal, r.change};
}

std::optional<long double> RealPlatePull(const model::MagnetSystem& m, long double gap,
                                         long double mur, std::string* why) {
  const std::optional<RealForceValue> real =
      RealForce(exact::PlateImagePair(m, gap), {mur, mur}, why);
  if (!real) {
    return std::nullopt;
  }
  // F12 is the force on the image, the pair's magnet 2, so -5 N there is a pull of 5 N toward the
  // plate.
  return -real->F12;
}

}  // namespace studies
