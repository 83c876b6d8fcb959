#include "exact/real_demagnetisation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <boost/math/constants/constants.hpp>

#include "exact/constants.h"
#include "exact/exact.h"
#include "exact/real_field.h"
#include "exact/rim_terms.h"
#include "model/frame.h"

namespace exact {
namespace {

struct CheckedMagnet {
  model::Ring ring;
  long double bottom, top;
  long double chi;
};

std::array<CheckedMagnet, 2> CheckedMagnets(const model::MagnetSystem& m, WhichMagnet which,
                                            long double mur1, long double mur2) {
  using namespace model::frame;
  const CheckedMagnet first = {Magnet1(m), Magnet1Bottom(m), Magnet1Top(m), mur1 - 1};
  const CheckedMagnet second = {Magnet2(m), Magnet2Bottom(m), Magnet2Top(m), mur2 - 1};
  return which == WhichMagnet::kMagnet1 ? std::array<CheckedMagnet, 2>{first, second}
                                        : std::array<CheckedMagnet, 2>{second, first};
}

bool OnFaceSpan(const CheckedMagnet& p, long double x) {
  return x >= p.ring.holeDiameter / 2 && x <= p.ring.outerDiameter / 2;
}

// The real magnets' axial induction as the ideal check reads it, B0z + mu0 H_induced,z: with
// the induced part's limit from inside `self` on its faces (the mean less half the jump chi H0z
// of its own charge) and from outside a touching face of the other magnet.
long double RealAxial(const model::MagnetSystem& m, const std::array<CheckedMagnet, 2>& magnets,
                      long double mur1, long double mur2, long double x, long double z) {
  const CheckedMagnet& self = magnets[0];
  const CheckedMagnet& other = magnets[1];
  const long double b0 = ExactB12z(m, x, z);
  // The induced part no nearer to a rim of `self` than kRealRimDistance of its size.
  const long double size = std::max(self.ring.height, self.ring.outerDiameter / 2);
  const long double reach = kRealRimDistance * size;
  long double px = x, pz = z;
  for (const long double rx : {self.ring.holeDiameter / 2, self.ring.outerDiameter / 2}) {
    if (rx == 0) {
      continue;
    }
    for (const long double rz : {self.bottom, self.top}) {
      const long double d = Distance(x - rx, z - rz);
      if (d < reach) {
        if (d == 0) {  // the rim itself: toward the cross-section's inside, on the diagonal
          const long double inward = rx == self.ring.outerDiameter / 2 ? -1 : 1;
          px = rx + inward * reach / std::sqrt(2.0L);
          pz = rz + (rz == self.top ? -1 : 1) * reach / std::sqrt(2.0L);
        } else {
          px = rx + (x - rx) * (reach / d);
          pz = rz + (z - rz) * (reach / d);
        }
      }
    }
  }
  // A point on a face, to the rounding of the check's own heights (it measures them from the
  // magnet's bottom face), is taken on it: the induced field's quadrature takes it on it too,
  // being far coarser there, and gives the mean of the two sides.
  const auto onFace = [&](const CheckedMagnet& p, long double height) {
    const long double width = (p.ring.outerDiameter - p.ring.holeDiameter) / 2;
    const long double near = std::max(
        1e-10L * std::min(p.ring.height, width),
        8 * std::numeric_limits<long double>::epsilon() * std::max(fabsl(height), p.ring.height));
    return fabsl(pz - height) <= near && OnFaceSpan(p, px);
  };
  const bool selfFace = onFace(self, self.bottom) || onFace(self, self.top);
  const bool otherFace = onFace(other, other.bottom) || onFace(other, other.top);
  long double induced = InducedH12(m, mur1 - 1, mur2 - 1, px, pz).Hz;
  if (selfFace && self.chi != 0) {
    induced -= self.chi * (b0 - self.ring.remanence * self.ring.orientation) / kMu0 / 2;
  }
  if (otherFace && other.chi != 0) {
    induced += other.chi * (b0 - other.ring.remanence * other.ring.orientation) / kMu0 / 2;
  }
  return b0 + kMu0 * induced;
}

}  // namespace

long double RealOpposingField(const model::MagnetSystem& m, WhichMagnet which, long double mur1,
                              long double mur2, long double x, long double z) {
  const std::array<CheckedMagnet, 2> magnets = CheckedMagnets(m, which, mur1, mur2);
  const model::Ring& ring = magnets[0].ring;
  return (ring.remanence - ring.orientation * RealAxial(m, magnets, mur1, mur2, x, z)) / kMu0;
}

Demagnetisation CheckRealDemagnetisation(const model::MagnetSystem& m, WhichMagnet which,
                                         long double Hcj, long double mur1, long double mur2,
                                         long long* fieldPoints) {
  if (mur1 == 1 && mur2 == 1) {
    return CheckDemagnetisation(m, which, Hcj, fieldPoints);
  }
  const std::array<CheckedMagnet, 2> magnets = CheckedMagnets(m, which, mur1, mur2);
  MagnetAmongOthers magnet;
  magnet.ring = magnets[0].ring;
  magnet.bottom = magnets[0].bottom;
  magnet.others = {{magnets[1].ring, magnets[1].bottom, magnets[1].top}};
  magnet.axial = [&](long double x, long double z) {
    return RealAxial(m, magnets, mur1, mur2, x, z);
  };
  Demagnetisation result = CheckDemagnetisationAmong(magnet, Hcj, fieldPoints);
  // The magnet alone: the other unmagnetised and ideal.
  model::MagnetSystem alone = m;
  const bool second = which == WhichMagnet::kMagnet2;
  (second ? alone.Br1 : alone.Br2) = 0;
  const model::Ring& ring = magnets[0].ring;
  const long double x = ring.holeDiameter > 0 ? (ring.holeDiameter + ring.outerDiameter) / 4 : 0;
  const long double z = (magnets[0].bottom + magnets[0].top) / 2;
  const RealField f = RealB12(alone, second ? 1 : mur1, second ? mur2 : 1, x, z);
  result.permeance = -f.Bz / (kMu0 * f.Hz);
  return result;
}

}  // namespace exact
