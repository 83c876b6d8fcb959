// The mass of a ring magnet from its density: the floating magnet's weight and inertia.
#pragma once

#include <optional>

#include "core/inputs.h"

namespace core {

// Density (kg/m^3) times the ring's volume pi (D^2 - d^2) / 4 h with the true pi, in that order:
// the outer diameter D, the hole's d and the height h in metres; kg.
long double RingMass(long double density, long double outer, long double hole, long double height);

// The masses of the configuration's magnets (kg), each where its material gives a density.
struct MagnetMasses {
  std::optional<long double> m1, m2;
};
MagnetMasses MassesOf(const Configuration& c);

}  // namespace core
