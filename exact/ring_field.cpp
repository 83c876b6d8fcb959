#include "exact/ring_field.h"

#include <cmath>

#include "exact/far_field.h"
#include "exact/rim_terms.h"

namespace exact {

void RadialRimSum::AddRing(const Ring& ring, long double top, long double bottom) {
  const long double weight = ring.remanence * ring.orientation;
  const auto sheet = [&](long double w, long double diameter) {
    rims_[count_++] = {w, diameter / 2, std::fabs(top)};
    rims_[count_++] = {-w, diameter / 2, std::fabs(bottom)};
  };
  sheet(weight, ring.outerDiameter);
  if (ring.holeDiameter > 0) {
    sheet(-weight, ring.holeDiameter);  // the hole's current runs the other way
  }
}

long double RadialRimSum::Value(long double x) const {
  std::array<bool, 8> taken{};
  long double sum = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    if (taken[i]) {
      continue;
    }
    long double weight = rims_[i].weight;
    for (std::size_t j = i + 1; j < count_; ++j) {
      if (!taken[j] && rims_[j].radius == rims_[i].radius &&
          rims_[j].distance == rims_[i].distance) {
        weight += rims_[j].weight;
        taken[j] = true;
      }
    }
    if (weight != 0) {
      sum += weight * RadialRimTerm(rims_[i].radius, x, rims_[i].distance);
    }
  }
  return sum;
}

long double RingRadial(const Ring& ring, long double x, long double top, long double bottom) {
  const long double z = (bottom - top) / 2;
  if (IsFarFromRing(ring, x, z)) {
    return RingFarField(ring, x, z).radial;
  }
  // One ring's rims meet only where top = bottom, where their terms cancel exactly anyway.
  const auto sheet = [&](long double diameter) {
    return RadialRimTerm(diameter / 2, x, top) - RadialRimTerm(diameter / 2, x, bottom);
  };
  const long double hole = ring.holeDiameter > 0 ? sheet(ring.holeDiameter) : 0;
  return ring.remanence * ring.orientation * (sheet(ring.outerDiameter) - hole);
}

long double RingAxial(const Ring& ring, long double x, long double top, long double bottom) {
  const long double z = (bottom - top) / 2;
  if (IsFarFromRing(ring, x, z)) {
    return RingFarField(ring, x, z).axial;
  }
  const auto sheet = [&](long double diameter) {
    return AxialRimTerm(diameter / 2, x, top) + AxialRimTerm(diameter / 2, x, bottom);
  };
  const long double hole = ring.holeDiameter > 0 ? sheet(ring.holeDiameter) : 0;
  return ring.remanence * ring.orientation * (sheet(ring.outerDiameter) - hole);
}

}  // namespace exact
