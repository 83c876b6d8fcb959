// Closed-form field of one cylindrical current sheet, split into the parts that belong to its
// two rims. A sheet of radius R, with its current density times mu0 equal to 1 T, whose rims lie
// at the heights `a` above and `b` below the field point (a = h/2 - z, b = h/2 + z for a point
// at height z above the middle of a sheet of height h), has at radius x the induction
//   radial = RadialRimTerm(R, x, a) - RadialRimTerm(R, x, b),
//   axial  = AxialRimTerm(R, x, a) + AxialRimTerm(R, x, b).
// Only the distance |Z| from the rim's plane matters to the radial term; the axial term is odd
// in Z. Both terms are 0 on the axis (radial) or in the rim's plane (axial).
#pragma once

#include <cmath>

namespace exact {

// The length of the vector (a, b), by the square root of the squares where they keep their
// range: hypotl costs several times more. A point may come within 1e-4000 m
// of a rim, where the squares underflow; beyond 1e+2466 m they would overflow.
inline long double Distance(long double a, long double b) {
  const long double squares = a * a + b * b;
  return squares > 1e-4000L && squares < 1e4000L ? sqrtl(squares) : hypotl(a, b);
}

// Infinite (+inf) on the rim itself: x = R and Z = 0.
long double RadialRimTerm(long double R, long double x, long double Z);
// On the sheet (x = R) the mean of the values inside and outside.
long double AxialRimTerm(long double R, long double x, long double Z);

}  // namespace exact
