// The exact force and stiffness of two coaxial rings in closed form, as sums over pairs of faces.
// A ring is the cylinder of its outer radius less the cylinder of its hole, and a cylinder the
// pair of its faces, charged +-Br/mu0 (or, equally, the current sheet around its side), so the
// force of magnet 1 on magnet 2 is, with P = Orient1 Br1 Br2 / mu0,
//   F12 = P sum over radii R1 of magnet 1, R2 of magnet 2 (sign - for a hole) of
//         Phi(R1, R2, s + h2) - Phi(R1, R2, s) - Phi(R1, R2, s + h1 + h2) + Phi(R1, R2, s + h1),
// 16 face-pair terms for two rings, 4 for two solid cylinders.
#pragma once

#include "model/model.h"

namespace exact {

// One face-pair term (m^2): the force, per Br1 Br2 / mu0, between the sheets of radii R1 and R2
// whose rims lie u apart along the axis; odd in u, 0 at u = 0.
long double FacePairForce(long double R1, long double R2, long double u);

// Its derivative in u (m): -2 pi R2 times the radial induction term of a rim (rim_terms.h),
// even in u. Infinite for R1 = R2 at u = 0.
long double FacePairSlope(long double R1, long double R2, long double u);

// The sums above at every distance; far apart their terms cancel and lose digits (see
// pair_far_field.h for the series that takes over there). For the force of a thin magnet each
// difference of two terms over its height is integrated from the slope where that height is
// short beside the distance to the slope's singularities.
long double ClosedFormF12(const model::MagnetSystem& m);
long double ClosedFormK12(const model::MagnetSystem& m);

// The 16 terms summed as they stand: the bare closed form, for the benchmarks.
long double FaceTermSumF12(const model::MagnetSystem& m);

}  // namespace exact
