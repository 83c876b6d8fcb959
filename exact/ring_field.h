// Exact induction of one axially magnetised ring magnet: the sheet around its outer face minus
// the sheet around its hole's face.
#pragma once

#include "model/ring_field.h"

namespace exact {

// One magnet, by the members that belong to it in model::MagnetSystem; a hole diameter of 0 has
// no hole sheet.
using Ring = model::Ring;

// Induction at radius x for a point `top` below the ring's top face and `bottom` above its
// bottom face (top = h/2 - z, bottom = h/2 + z for a point at height z above its centre).
// Taking the two distances, not z, lets a caller that knows them exactly keep them exact.
long double RingRadial(const Ring& ring, long double x, long double top, long double bottom);
long double RingAxial(const Ring& ring, long double x, long double top, long double bottom);

}  // namespace exact
