// Axial magnetic field strength of one magnet, inside its material included: H = B / mu0 - M,
// M = Br / mu0 along the magnet's orientation. The induction is that of the current sheets,
// which holds at any point, inside the magnet as outside.
#include <boost/math/constants/constants.hpp>

#include "exact/constants.h"
#include "exact/exact.h"
#include "exact/ring_field.h"
#include "model/frame.h"

namespace exact {
namespace {

// 1 inside, 1/2 on the boundary, 0 outside the interval lo .. hi.
long double Inside(long double v, long double lo, long double hi) {
  if (v > lo && v < hi) {
    return 1;
  }
  return v == lo || v == hi ? 0.5L : 0;
}

long double AxialH(const Ring& ring, long double x, long double z) {
  const long double half = ring.height / 2;
  const long double b = RingAxial(ring, x, half - z, half + z);
  // On a face (a boundary of the material) the mean of the two sides, as B is there: the
  // magnetisation counts by the share of the point's surroundings that is material.
  const long double outer = ring.outerDiameter / 2;
  const long double radially = ring.holeDiameter > 0 ? Inside(x, ring.holeDiameter / 2, outer)
                                                     : Inside(x, -outer, outer);  // the axis too
  const long double share = radially * Inside(z, -half, half);
  const long double magnetisation = share * ring.remanence * ring.orientation;
  return (b - magnetisation) / kMu0;
}

}  // namespace

long double ExactHz1(const model::MagnetSystem& m, long double x, long double z) {
  return AxialH(model::frame::Magnet1(m), x, z);
}

long double ExactHz2(const model::MagnetSystem& m, long double x, long double z) {
  return AxialH(model::frame::Magnet2(m), x, z);
}

}  // namespace exact
