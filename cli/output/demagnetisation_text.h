// One magnet's demagnetisation check as text, as point --demag and stack --demag write it: where
// the field opposes it most, its Hcj and margin, the share past Hcj and its permeance coefficient.
#pragma once

#include <ostream>
#include <string>

#include "cli/output/output_units.h"
#include "studies/demagnetisation_check.h"

namespace cli {

// `remanence` names the magnet's Br in the line of a magnet that is not magnetised ("Br1").
void WriteMagnetDemagnetisationText(const std::string& name, const std::string& remanence,
                                    const studies::MagnetDemagnetisation& d,
                                    const OutputUnits& units, std::ostream& out);

}  // namespace cli
