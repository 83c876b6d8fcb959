// Axial force of magnet 1 on magnet 2: magnet 2's surface currents, cut into slices over its
// height, pushed along the axis by magnet 1's radial induction at each slice's mid-height.
#include "model/constants.h"
#include "model/frame.h"
#include "model/model.h"

namespace model {

long double F12(const MagnetSystem& m) {
  using constants::kForceSlices;
  const long double dh = m.h2 / kForceSlices;
  long double sum = 0;
  for (int i = 0; i < kForceSlices; ++i) {
    const long double zSlice = ((i + 0.5L) * dh) + frame::Magnet2Bottom(m);
    const long double zAboveMagnet1 = frame::AboveMagnet1(m, zSlice);
    const long double outer = Bx1(m, m.D22 / 2, zAboveMagnet1) * m.D22;
    // Evaluated also for a solid magnet 2: on the axis the product is 0.
    const long double inner = Bx1(m, m.D21 / 2, zAboveMagnet1) * m.D21;
    sum = (outer - inner) * dh + sum;
  }
  return -((constants::kPi * m.Br2) / constants::kMu0) * sum;
}

}  // namespace model
