// The force and torque of magnet 1 on magnet 2 when magnet 2's axis is moved sideways, parallel
// to magnet 1's, by an offset e along x. Magnet 2's magnetisation is axial, so its magnetic
// charges are +-Br2/mu0 on its top and bottom faces, and the force is magnet 1's exact field
// integrated over those two offset faces; the torque is about magnet 2's centre.
//
// Magnet 1's field is symmetric about its own axis, so each face is integrated over the radius
// rho from magnet 1's axis, the angle around it in closed form: the arc of the circle of radius
// rho that lies in the offset annulus is known from the triangle of rho, e and the annulus's
// radius. What is left is a one-dimensional integral in rho, split where its integrand is not
// smooth (the arcs' ends at |R2 +- e|, magnet 1's rims R11 and R12), each piece by tanh-sinh
// quadrature, which takes the square-root and logarithmic ends of the pieces (a rim of magnet 1
// under a face as the gap closes) without loss. Each piece is refined until its sums change by
// less than 1e-12 of the integral of their magnitudes, so the result holds 1e-9 relative with a
// wide margin: on the axis Fz meets the closed-form F12 to about 1e-16, touching or 500 heights
// apart (magnet 1's field far away is its multipole series, so the faces lose nothing there).
#pragma once

#include "model/model.h"

namespace exact {

struct OffsetForces {
  long double Fx = 0;  // N, along the offset: Fx < 0 pulls magnet 2 back toward the axis
  long double Fz = 0;  // N, along the axes, positive upward
  // N m, about the y axis through magnet 2's centre (right-handed with x along the offset and z
  // up): positive tips magnet 2's top toward +x.
  long double torque = 0;
};

// For magnet 2 at the heights of `m` (m.s; the offset does not change them), its axis at x = e
// (e >= 0). The caller guarantees that the offset magnets share no volume. At e = 0 Fx and the
// torque are exactly 0 and Fz is the axial force F12.
OffsetForces ExactOffsetForces(const model::MagnetSystem& m, long double e);

// Whether magnet 2 offset by e shares volume with magnet 1: where their heights overlap, it must
// lie wholly in magnet 1's hole or hold magnet 1 wholly in its own.
bool OffsetMagnetsOverlap(const model::MagnetSystem& m, long double e);

}  // namespace exact
