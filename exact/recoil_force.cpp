#include "exact/recoil_force.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include <boost/math/constants/constants.hpp>

#include "exact/clustered_quadrature.h"
#include "exact/constants.h"
#include "exact/exact.h"
#include "exact/far_field.h"
#include "exact/induced_charge.h"
#include "exact/rim_terms.h"
#include "exact/ring_field.h"
#include "model/frame.h"

namespace exact {
namespace {

// The other magnet's field far from it, as RingFarField sums it but with its moments computed
// once: the series of far_field.cpp with the lengths in metres, so that the moments do not
// depend on the point. Its bits differ from RingFarField's in the last places, which the
// correction, a few per cent of the force, does not see; it saves the moments' powers at each
// of the hundreds of nodes.
class FarSeries {
 public:
  explicit FarSeries(const model::Ring& ring) : ring_(ring) {
    const long double u = ring.height / 2, o = ring.outerDiameter / 2, i = ring.holeDiameter / 2;
    // Powers 0 .. 2 * size of the half height and of the radii.
    std::array<long double, 2 * kTerms + 1> uPower{}, oPower{}, iPower{};
    uPower[0] = oPower[0] = iPower[0] = 1;
    for (std::size_t k = 1; k < uPower.size(); ++k) {
      uPower[k] = uPower[k - 1] * u;
      oPower[k] = oPower[k - 1] * o;
      iPower[k] = iPower[k - 1] * i;
    }
    for (std::size_t j = 0; j < kTerms; ++j) {
      const std::size_t n = 2 * j + 1;
      long double c = 1, sum = 0;
      for (std::size_t k = 0; 2 * k <= n; ++k) {
        sum += c * uPower[n - 2 * k] * (oPower[2 * k + 2] - iPower[2 * k + 2]) / (k + 1);
        c *= -static_cast<long double>((n - 2 * k) * (n - 2 * k - 1)) / (4.0L * (k + 1) * (k + 1));
      }
      moments_[j] = sum / 2;
    }
    enclosing_ = Distance(o, u);
  }

  // Radial and axial induction at radius x, height z above the ring's centre.
  FarField At(long double x, long double z) const {
    const long double r = Distance(x, z);
    const long double mu = z / r, sine = x / r;
    const long double ratio = std::sqrt(2.0L) * enclosing_ / r;
    const long double o = ring_.outerDiameter / 2, i = ring_.holeDiameter / 2;
    const long double enough = 1e-21L * (ring_.height / 2 / r) * (o * o - i * i) / (o * o);
    long double pPrev = 1, p = mu, dPrev = 0, d = 1;
    long double radial = 0, axial = 0, bound = ratio;
    long double scale = 1 / (r * r * r);  // 1 / r^(n+2) for n = 1
    const long double step = 1 / (r * r);
    for (std::size_t j = 0; j < moments_.size() && bound > enough; ++j) {
      const int n = static_cast<int>(2 * j + 1);
      const long double pNext = ((2 * n + 1) * mu * p - n * pPrev) / (n + 1);
      const long double dNext = dPrev + (2 * n + 1) * p;
      const long double moment = moments_[j] * scale;
      axial += moment * (n + 1) * pNext;
      radial += moment * sine * dNext;
      const int m = n + 1;
      const long double pAfter = ((2 * m + 1) * mu * pNext - m * p) / (m + 1);
      const long double dAfter = d + (2 * m + 1) * pNext;
      pPrev = pNext;
      p = pAfter;
      dPrev = dNext;
      d = dAfter;
      scale *= step;
      bound *= ratio * ratio;
    }
    const long double weight = ring_.remanence * ring_.orientation;
    return {weight * radial, weight * axial};
  }

 private:
  static constexpr std::size_t kTerms = 40;  // odd n = 1 .. 79
  model::Ring ring_;
  std::array<long double, kTerms> moments_{};
  long double enclosing_ = 0;
};

// One magnet's surfaces and the other magnet, in the model's frame.
struct SurfacePair {
  model::Ring self, other;
  long double selfBottom, selfTop, otherBottom, otherTop;
  FarSeries otherFar;
};

std::array<SurfacePair, 2> Sides(const model::MagnetSystem& m) {
  using namespace model::frame;
  return {{{Magnet1(m), Magnet2(m), Magnet1Bottom(m), Magnet1Top(m), Magnet2Bottom(m),
            Magnet2Top(m), FarSeries(Magnet2(m))},
           {Magnet2(m), Magnet1(m), Magnet2Bottom(m), Magnet2Top(m), Magnet1Bottom(m),
            Magnet1Top(m), FarSeries(Magnet1(m))}}};
}

long double OtherAxial(const SurfacePair& side, long double x, long double z) {
  const long double top = side.otherTop - z, bottom = z - side.otherBottom;
  const long double centre = (bottom - top) / 2;
  return IsFarFromRing(side.other, x, centre) ? side.otherFar.At(x, centre).axial
                                              : RingAxial(side.other, x, top, bottom);
}

// Where the other magnet's wall runs through this one's (one magnet filling the other's hole),
// the other's Bz steps by its magnetisation across it and RingAxial gives the mean of both sides:
// the step's half that takes it to this magnet's side (x below the wall for an outer wall,
// `normal` +1; above it for a hole's wall, -1).
long double OtherWallStep(const model::Ring& other, long double x, long double top,
                          long double bottom, long double normal) {
  if (!(top > 0 && bottom > 0)) {
    return 0;
  }
  const long double magnetisation = other.remanence * other.orientation;
  // The step from below the wall to above it: down out of the magnet at its outer wall, up into
  // it at its hole's.
  long double step = 0;
  if (x == other.outerDiameter / 2) {
    step = -magnetisation;
  } else if (other.holeDiameter > 0 && x == other.holeDiameter / 2) {
    step = magnetisation;
  }
  return -normal * step / 2;
}

// int over the side's magnet's surface of (mu0 H0.n inside) times the other magnet's Bz, dA: with
// chi / mu0 its share of dF. `induced` false takes the ideal charge Br.n in place of mu0 H0.n
// (mu0 times the ideal force for the second magnet's side).
long double SurfaceIntegral(const SurfacePair& side, int nodes, bool induced) {
  const model::Ring& self = side.self;
  const model::Ring& other = side.other;
  const long double magnetisation = self.remanence * self.orientation;
  const long double inner = self.holeDiameter / 2, outer = self.outerDiameter / 2;
  const std::array<long double, 4> radii = {other.holeDiameter / 2, other.outerDiameter / 2,
                                            other.holeDiameter / 2, other.outerDiameter / 2};
  long double sum = 0;
  // The faces: top (normal +z, 0 below it) and bottom (normal -z).
  for (const bool top : {true, false}) {
    const long double z = top ? side.selfTop : side.selfBottom;
    const long double normal = top ? 1 : -1;
    sum += IntegratePieces(inner, outer, radii, nodes, [&](long double x) {
      const long double otherZ = OtherAxial(side, x, z);
      long double charge = normal * magnetisation;
      if (induced) {
        const long double selfZ =
            top ? RingAxial(self, x, 0, self.height) : RingAxial(self, x, self.height, 0);
        charge = normal * ((selfZ + otherZ) - magnetisation);
      }
      return charge * otherZ * (2 * kPi * x);
    });
  }
  if (!induced) {
    return sum;
  }
  // The side walls: outer (normal outward) and the hole's (normal toward the axis). Radial H is
  // B / mu0 there, continuous across the wall; both magnets' rims are summed together.
  const std::array<long double, 4> heights = {side.otherBottom, side.otherTop, side.otherBottom,
                                              side.otherTop};
  for (const bool outerWall : {true, false}) {
    if (!outerWall && !(self.holeDiameter > 0)) {
      continue;
    }
    const long double x = outerWall ? outer : inner;
    const long double normal = outerWall ? 1 : -1;
    sum += IntegratePieces(side.selfBottom, side.selfTop, heights, nodes, [&](long double z) {
      // The magnet's own field is near; the other's far or near, its rims then summed with the
      // magnet's own.
      RadialRimSum rims;
      rims.AddRing(self, side.selfTop - z, z - side.selfBottom);
      FarField far{0, 0};
      const long double top = side.otherTop - z, bottom = z - side.otherBottom;
      const long double centre = (bottom - top) / 2;
      if (IsFarFromRing(other, x, centre)) {
        far = side.otherFar.At(x, centre);
      } else {
        rims.AddRing(other, top, bottom);
        far.axial = RingAxial(other, x, top, bottom) + OtherWallStep(other, x, top, bottom, normal);
      }
      const long double radial = rims.Value(x) + far.radial;
      return normal * radial * far.axial * (2 * kPi * x);
    });
  }
  return sum;
}

}  // namespace

long double RecoilForceChange(const model::MagnetSystem& m, long double chi1, long double chi2,
                              int nodes) {
  const std::array<SurfacePair, 2> sides = Sides(m);
  const long double on1 = chi1 != 0 ? chi1 * SurfaceIntegral(sides[0], nodes, true) : 0;
  const long double on2 = chi2 != 0 ? chi2 * SurfaceIntegral(sides[1], nodes, true) : 0;
  return (on2 - on1) / kMu0;
}

RecoilForce RealF12(const model::MagnetSystem& m, long double mur1, long double mur2, int nodes) {
  RecoilForce r;
  r.ideal = ExactF12(m);
  if (mur1 == 1 && mur2 == 1) {
    r.real = r.ideal;
    return r;
  }
  r.change = RecoilForceChange(m, mur1 - 1, mur2 - 1, nodes);
  if (r.change == 0) {
    r.real = r.ideal;
    return r;
  }
  const long double relative = r.change / r.ideal;
  if (!(fabsl(relative) <= kRecoilRange)) {
    r.real = std::numeric_limits<long double>::quiet_NaN();
    return r;
  }
  r.beyond = ExtrapolatedRemainder(m, mur1 - 1, mur2 - 1);
  r.real = (r.ideal + r.change) + r.beyond;
  return r;
}

long double QuadratureF12(const model::MagnetSystem& m, int nodes) {
  return SurfaceIntegral(Sides(m)[1], nodes, false) / kMu0;
}

}  // namespace exact
