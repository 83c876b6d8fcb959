// Closed-form field of one cylindrical current sheet, split into the parts that belong to its
// two rims. A sheet of radius R, with its current density times mu0 equal to 1 T, whose rims lie
// at the heights `a` above and `b` below the field point (a = h/2 - z, b = h/2 + z for a point
// at height z above the middle of a sheet of height h), has at radius x the induction
//   radial = RadialRimTerm(R, x, a) - RadialRimTerm(R, x, b),
//   axial  = AxialRimTerm(R, x, a) + AxialRimTerm(R, x, b).
// Only the distance |Z| from the rim's plane matters to the radial term; the axial term is odd
// in Z. Both terms are 0 on the axis (radial) or in the rim's plane (axial).
#pragma once

namespace exact {

// Infinite (+inf) on the rim itself: x = R and Z = 0.
long double RadialRimTerm(long double R, long double x, long double Z);
// On the sheet (x = R) the mean of the values inside and outside.
long double AxialRimTerm(long double R, long double x, long double Z);

}  // namespace exact
