#include "exact/ring_field.h"

#include "exact/rim_terms.h"

namespace exact {

long double RingRadial(const Ring& ring, long double x, long double top, long double bottom) {
  const auto sheet = [&](long double diameter) {
    return RadialRimTerm(diameter / 2, x, top) - RadialRimTerm(diameter / 2, x, bottom);
  };
  const long double hole = ring.holeDiameter > 0 ? sheet(ring.holeDiameter) : 0;
  return ring.remanence * ring.orientation * (sheet(ring.outerDiameter) - hole);
}

long double RingAxial(const Ring& ring, long double x, long double top, long double bottom) {
  const auto sheet = [&](long double diameter) {
    return AxialRimTerm(diameter / 2, x, top) + AxialRimTerm(diameter / 2, x, bottom);
  };
  const long double hole = ring.holeDiameter > 0 ? sheet(ring.holeDiameter) : 0;
  return ring.remanence * ring.orientation * (sheet(ring.outerDiameter) - hole);
}

}  // namespace exact
