// The demagnetisation check (exact/demagnetisation.h) of a real magnet, whose magnetisation
// yields to the field by its recoil permeability mu_r: the opposing field is that of the real
// magnets' field at a point (exact/real_field.h), H = (B - Br) / (mu0 mu_r) along the
// magnetisation, = H0 + H_induced to first order in chi = mu_r - 1, searched and integrated over
// the cross-section as the ideal check does.
//
// On the magnet's faces the induced charges make H's normal part jump; the check takes the limit
// from inside the magnet (and, where the other magnet's face touches, from outside that one). At
// a rim the first-order H grows as a logarithm of the distance (the wall's charge chi H0r does),
// which the first order does not bound: the induced part is taken no nearer to the magnet's own
// rims than kRealRimDistance of its size, along the same direction from the rim (10 um for a
// magnet of 10 mm; a sintered magnet's grains are about that size).
#pragma once

#include "exact/demagnetisation.h"
#include "model/model.h"

namespace exact {

inline constexpr long double kRealRimDistance = 1e-3L;

// The opposing field Hopp (A/m) of the real magnets at a point of the magnet's closed
// cross-section, as OpposingField gives the ideal magnets'.
long double RealOpposingField(const model::MagnetSystem& m, WhichMagnet which, long double mur1,
                              long double mur2, long double x, long double z);

// The check of one magnet against Hcj (A/m) with recoil permeabilities mu_r1 and mu_r2. The
// permeance coefficient is the real magnet's alone, -B / (mu0 H) at its centre. With both 1 it is
// CheckDemagnetisation with its bits. fieldPoints counts real field points.
Demagnetisation CheckRealDemagnetisation(const model::MagnetSystem& m, WhichMagnet which,
                                         long double Hcj, long double mur1, long double mur2,
                                         long long* fieldPoints = nullptr);

}  // namespace exact
