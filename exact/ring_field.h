// Exact induction of one axially magnetised ring magnet: the sheet around its outer face minus
// the sheet around its hole's face; far from the magnet, its multipole series.
#pragma once

#include <array>
#include <cstddef>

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

// The radial induction of the rims of several rings near one point. Each rim's term is infinite
// on the rim itself; rims at the same place (the same radius and distance from the point) are
// taken together, their weights added before the term, so that where two rims with opposite
// currents of equal size meet the infinities cancel exactly and leave the finite remainder.
class RadialRimSum {
 public:
  void AddRing(const Ring& ring, long double top, long double bottom);
  long double Value(long double x) const;

 private:
  struct Rim {
    long double weight;  // remanence times the current's direction
    long double radius;
    long double distance;  // from the point's height, its sign left out
  };
  std::array<Rim, 8> rims_{};  // the four rims of each of two rings
  std::size_t count_ = 0;
};

}  // namespace exact
