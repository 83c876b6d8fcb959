// Field of one ring magnet far from it, as a series of axial multipoles. Far away the closed
// forms add rim terms of nearly equal size and lose digits with the cube of the distance; the
// series has only positive powers of the magnet's size over the distance and loses none.
#pragma once

#include "exact/ring_field.h"

namespace exact {

// True where the point (radius x, height z above the ring's centre) is far enough for the series
// to converge fast and for the closed forms to lose digits: beyond 16 times the radius of the
// smallest sphere about the centre that holds the ring.
bool IsFarFromRing(const Ring& ring, long double x, long double z);

struct FarField {
  long double radial;
  long double axial;
};

// The induction (T) outside that sphere, summed until the terms no longer change the result.
FarField RingFarField(const Ring& ring, long double x, long double z);

}  // namespace exact
