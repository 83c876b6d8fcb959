// The pull of one magnet on an ideal steel plate: an infinite half-space of infinite permeability
// that never saturates, facing one of the magnet's poles across a gap. Outside such a plate the
// field is that of the magnet and its mirror image magnetised the same way (the plate's surface
// is then a plane of purely normal field), so the pull is the exact attraction between the magnet
// and its image at twice the gap. A real plate saturates near the pole and has a finite
// thickness: it pulls less.
#pragma once

#include "model/model.h"

namespace exact {

// The pair of magnet 1 (its D11, D12, h1, Br1 taken from `m`, its orientation ignored) and its
// mirror image in a plate `gap` below its face: magnet 2 the same ring, both north pole up,
// s = 2 gap, so that they attract.
model::MagnetSystem PlateImagePair(const model::MagnetSystem& m, long double gap);

// The pull (N) toward the plate, positive for the attraction: -ExactF12 of the image pair.
long double ExactPlatePull(const model::MagnetSystem& m, long double gap);

}  // namespace exact
