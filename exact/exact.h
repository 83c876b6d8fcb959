// The exact physics of the two ideal magnets: the same inputs, frame and sign conventions as the
// fixed-rule model (model/model.h), without its 60-node and 50-slice rules and with the true
// circle constant. It serves to state how far the fixed rules are from the truth.
//
// Each magnet is an ideal, uniformly and axially magnetised ring; its field is that of its
// equivalent surface currents (a sheet of density Br/mu0 around the outer face, the opposite
// sheet around the hole's face), in closed form with complete elliptic integrals.
//
// At a point of an edge circle of a magnet (a face's rim) the radial induction is infinite and
// returned as +-infinity. Where rims of the two magnets meet, their infinities are combined before
// they are added: equal and opposite sheet currents (equal remanences, the same orientation) leave
// a finite field, unequal ones an infinite one; never NaN. Exactly on a side face the axial
// induction, which jumps across the face, is returned as the mean of its two sides. Far from a
// magnet its field is summed as a multipole series, which keeps full relative precision at any
// distance.
#pragma once

#include "model/model.h"

namespace exact {

// Induction of one magnet (T), z measured from that magnet's own centre.
long double ExactBx1(const model::MagnetSystem& m, long double x, long double z);
long double ExactBz1(const model::MagnetSystem& m, long double x, long double z);
long double ExactBx2(const model::MagnetSystem& m, long double x, long double z);
long double ExactBz2(const model::MagnetSystem& m, long double x, long double z);

// Axial field strength H = B / mu0 - M of one magnet (A/m), z from that magnet's own centre, at
// any point, inside its material included (where it opposes the magnetisation). On a face the
// mean of the two sides; on a side face H is continuous.
long double ExactHz1(const model::MagnetSystem& m, long double x, long double z);
long double ExactHz2(const model::MagnetSystem& m, long double x, long double z);

// Induction of the pair (T) at the point (x, z) of the model's frame.
long double ExactB12x(const model::MagnetSystem& m, long double x, long double z);
long double ExactB12z(const model::MagnetSystem& m, long double x, long double z);

// Angle of the induction (X radial, Z axial) from +Z toward the outward radial direction, in
// degrees with the true pi: -180 .. 180, -180 straight down the axis, 360 when both are 0.
long double ExactFi12(long double X, long double Z);

// Axial force of magnet 1 on magnet 2 (N), positive upward: in closed form, a sum over the pairs
// of the magnets' faces (face_pair_force.h), or far apart a multipole series (pair_far_field.h);
// good to about 1e-15 of itself or better (magnets down to 1e-4 of their diameter thick), in a
// few microseconds at any distance.
long double ExactF12(const model::MagnetSystem& m);

// Stiffness k = -dF12/ds (N/m), the derivative of the exact force as magnet 2 moves up, in
// closed form the same way, good to 1e-12 for magnets down to 1e-3 of their diameter thick (foils
// of 1e-4 lose to about 1e-11). Infinite where a rim of magnet 2 touches one of magnet 1 of the
// same radius, where the force has an s log s term.
long double ExactK12(const model::MagnetSystem& m);

}  // namespace exact
