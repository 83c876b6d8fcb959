// The force and stiffness of two coaxial rings far apart, as a double series of their axial
// multipoles: there the closed-form face-pair terms are nearly equal and cancel, the series'
// terms fall fast and keep full relative precision.
#pragma once

#include "model/model.h"

namespace exact {

// True where the centres are more than kFarPairSpheres (3) times the sum of the radii of the
// two smallest spheres about them that hold the magnets apart, magnet 2 above or below.
bool IsFarPair(const model::MagnetSystem& m);

struct FarForce {
  long double force;      // F12 (N)
  long double stiffness;  // -dF12/ds (N/m)
};

// Valid (converging) wherever the two spheres do not overlap; fast where IsFarPair.
FarForce FarPairForce(const model::MagnetSystem& m);

}  // namespace exact
