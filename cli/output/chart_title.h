// What a chart's title says about the configuration, in the output's units.
#pragma once

#include <string>

#include "cli/output/output_units.h"
#include "core/inputs.h"
#include "model/model.h"

namespace cli {

// A length with its unit, as the window shows numbers: "5 mm", "0.005 m".
std::string LengthText(long double si, const OutputUnits& units);

// One line per magnet: "magnet 1: D11 10, D12 30, h1 20 mm, Br1 0.9 T, north pole up", with the
// grade beside its remanence where one was named: "Br1 N42 1.3 T".
std::string MagnetLines(const model::MagnetSystem& m, const OutputUnits& units,
                        const std::string& grade1 = "", const std::string& grade2 = "");

// The same for a configuration's magnets (`m`: its system), with each magnet's temperature
// beside the remanence taken there, where it is not 20 C: "Br1 N42 1.206 T at 80 C".
std::string MagnetLines(const core::Configuration& c, const model::MagnetSystem& m,
                        const OutputUnits& units);

// A temperature in degrees Celsius as a title writes it: "80 C".
std::string CelsiusText(long double celsius);

}  // namespace cli
