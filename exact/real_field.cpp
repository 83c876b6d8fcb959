#include "exact/real_field.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <boost/math/constants/constants.hpp>

#include "exact/bulirsch_cel.h"
#include "exact/clustered_quadrature.h"
#include "exact/constants.h"
#include "exact/exact.h"
#include "exact/rim_terms.h"
#include "model/frame.h"

namespace exact {
namespace {

// Pieces graded around the surface's point nearest to the field point grow by this factor.
constexpr long double kGrading = 4;
// No piece is shorter than this share of its surface: a field point nearer to a surface is taken
// on it (its peak is left unresolved, which gives the mean of the two sides).
constexpr long double kShortestPiece = 1e-8L;

// The field (per unit charge) of a circle of radius a at height zq carrying the charge 2 pi a,
// at radius x and height z: (H radial, H axial). From the potential K(k) / (pi S), S the largest
// distance, differentiated; the radial part as one Bulirsch integral
// cel(k', 1, (x - a) / T^2, (x + a) / S^2), T the smallest distance, which is K + c E combined.
struct Pair {
  long double radial = 0, axial = 0;
  long double charge = 0;  // the charge whose field it is (only where summed)
};

Pair CircleField(long double a, long double zq, long double x, long double z) {
  const long double dz = z - zq;
  const long double far = Distance(x + a, dz);
  const long double near = Distance(x - a, dz);
  const long double kc = near / far;
  const long double near2 = near * near, far2 = far * far;
  const long double scale = a / (kPi * far);
  Pair p;
  p.axial = scale * dz / near2 * Cel(kc, 1, 1, kc * kc);
  if (x != 0) {
    p.radial = scale * Cel(kc, 1, (x - a) / near2, (x + a) / far2);
  }
  return p;
}

// One straight surface of a magnet in the meridian plane: a face (height fixed, radius from `lo`
// to `hi`) or a wall (radius fixed, height from `lo` to `hi`), its outward normal's sign, and
// where the other magnet's rims or faces cross it.
struct Surface {
  bool face;
  long double at;  // the face's height or the wall's radius
  long double lo, hi;
  long double normal;
  std::array<long double, 2> cuts;
};

// The cuts of lo .. hi: the given ones, and pieces growing by kGrading from the surface's point
// nearest to the field point (`along` its coordinate along the surface, `across` its distance
// from the surface's line). No piece is so short that a node nearest its end rounds onto the
// end (`nearestShare` the smallest share of a piece between a node and its end), where a rim's
// or a cut's charge is infinite.
std::vector<long double> Cuts(const Surface& s, long double along, long double across,
                              long double nearestShare) {
  const long double length = s.hi - s.lo;
  const long double shortest =
      std::max(kShortestPiece * length, 64 * std::numeric_limits<long double>::epsilon() *
                                            std::max(fabsl(s.lo), fabsl(s.hi)) / nearestShare);
  std::vector<long double> cuts(s.cuts.begin(), s.cuts.end());
  const long double nearest = std::clamp(along, s.lo, s.hi);
  const long double distance = Distance(along - nearest, across);
  cuts.push_back(nearest);
  for (long double step = std::max(distance, shortest); step < length; step *= kGrading) {
    cuts.push_back(nearest - step);
    cuts.push_back(nearest + step);
  }
  std::sort(cuts.begin(), cuts.end());
  std::vector<long double> inside{s.lo};
  for (const long double c : cuts) {
    if (c - inside.back() >= shortest && s.hi - c >= shortest) {
      inside.push_back(c);
    }
  }
  inside.push_back(s.hi);
  return inside;
}

// The ideal pair's H0.n just inside the surface at the coordinate u along it, times mu0.
long double ChargeTimesMu0(const model::MagnetSystem& m, const Surface& s, long double u,
                           long double magnetisation) {
  if (s.face) {
    return s.normal * (ExactB12z(m, u, s.at) - magnetisation);
  }
  return s.normal * ExactB12x(m, s.at, u);
}

// The field of the charge mu0 H0.n on one surface at (x, z), times mu0.
Pair SurfaceField(const model::MagnetSystem& m, const Surface& s, long double magnetisation,
                  long double x, long double z, int nodes) {
  const NodeRule& rule = GaussRule(nodes);
  const long double nearestShare = Clustered(rule.t.front());
  const std::vector<long double> cuts =
      s.face ? Cuts(s, x, z - s.at, nearestShare) : Cuts(s, z, x - s.at, nearestShare);
  Pair sum;
  for (std::size_t piece = 0; piece + 1 < cuts.size(); ++piece) {
    const long double from = cuts[piece], to = cuts[piece + 1];
    const long double length = to - from;
    Pair part;
    for (std::size_t i = 0; i < rule.t.size(); ++i) {
      const long double t = rule.t[i];
      // Each node's coordinate from its nearer end, so that it keeps its digits there.
      const long double fromA = length * Clustered(t);
      const long double toB = length * Clustered(1 - t);
      const long double u = fromA <= toB ? from + fromA : to - toB;
      const long double charge = ChargeTimesMu0(m, s, u, magnetisation);
      const Pair f = s.face ? CircleField(u, s.at, x, z) : CircleField(s.at, u, x, z);
      const long double weight = rule.w[i] * ClusteredSlope(t) * charge;
      part.radial += weight * f.radial;
      part.axial += weight * f.axial;
      part.charge += weight * (2 * kPi * (s.face ? u : s.at));
    }
    sum.radial += part.radial * length;
    sum.axial += part.axial * length;
    sum.charge += part.charge * length;
  }
  return sum;
}

struct ChargedMagnet {
  model::Ring ring;
  long double bottom, top;
};

std::array<ChargedMagnet, 2> ChargedMagnets(const model::MagnetSystem& m) {
  using namespace model::frame;
  return {{{Magnet1(m), Magnet1Bottom(m), Magnet1Top(m)},
           {Magnet2(m), Magnet2Bottom(m), Magnet2Top(m)}}};
}

std::vector<Surface> Surfaces(const ChargedMagnet& self, const ChargedMagnet& other) {
  const long double inner = self.ring.holeDiameter / 2, outer = self.ring.outerDiameter / 2;
  const std::array<long double, 2> radii = {other.ring.holeDiameter / 2,
                                            other.ring.outerDiameter / 2};
  const std::array<long double, 2> heights = {other.bottom, other.top};
  std::vector<Surface> surfaces = {{true, self.top, inner, outer, 1, radii},
                                   {true, self.bottom, inner, outer, -1, radii},
                                   {false, outer, self.bottom, self.top, 1, heights}};
  if (self.ring.holeDiameter > 0) {
    surfaces.push_back({false, inner, self.bottom, self.top, -1, heights});
  }
  return surfaces;
}

// 1 inside, 1/2 on the boundary, 0 outside the interval lo .. hi.
long double InsideShare(long double v, long double lo, long double hi) {
  if (v > lo && v < hi) {
    return 1;
  }
  return v == lo || v == hi ? 0.5L : 0;
}

// The share of the point's surroundings that is the magnet's material.
long double MaterialShare(const ChargedMagnet& p, long double x, long double z) {
  const long double outer = p.ring.outerDiameter / 2;
  const long double radially = p.ring.holeDiameter > 0
                                   ? InsideShare(x, p.ring.holeDiameter / 2, outer)
                                   : InsideShare(x, -outer, outer);
  return radially * InsideShare(z, p.bottom, p.top);
}

}  // namespace

RealField InducedH12(const model::MagnetSystem& m, long double chi1, long double chi2,
                     long double x, long double z, int nodes) {
  const std::array<ChargedMagnet, 2> placed = ChargedMagnets(m);
  const std::array<long double, 2> chi = {chi1, chi2};
  RealField h;
  for (std::size_t k = 0; k < 2; ++k) {
    if (chi[k] == 0) {
      continue;
    }
    const ChargedMagnet& self = placed[k];
    const long double magnetisation = self.ring.remanence * self.ring.orientation;
    Pair magnet;
    for (const Surface& s : Surfaces(self, placed[1 - k])) {
      const Pair f = SurfaceField(m, s, magnetisation, x, z, nodes);
      magnet.radial += f.radial;
      magnet.axial += f.axial;
      magnet.charge += f.charge;
    }
    // The charges add up to 0 (div H0 = 0 inside), the quadrature's to a small part of their
    // size: far away that remainder's 1 / r^2 field would outlast their dipole's 1 / r^3. There,
    // beyond 4 times the radius of the sphere about the magnet's centre that holds it, it is
    // taken away as a point charge at the centre; nearer it is below the quadrature's error.
    const long double dz = z - (self.bottom + self.top) / 2;
    const long double r = Distance(x, dz);
    const long double enclosing = Distance(self.ring.outerDiameter / 2, self.ring.height / 2);
    if (r > 4 * enclosing) {
      const long double pointCharge = magnet.charge / (4 * kPi * r * r * r);
      magnet.radial -= pointCharge * x;
      magnet.axial -= pointCharge * dz;
    }
    h.Hx += chi[k] * magnet.radial / kMu0;
    h.Hz += chi[k] * magnet.axial / kMu0;
  }
  return h;
}

RealField RealB12(const model::MagnetSystem& m, long double mur1, long double mur2, long double x,
                  long double z, int nodes) {
  const std::array<ChargedMagnet, 2> placed = ChargedMagnets(m);
  const std::array<long double, 2> chi = {mur1 - 1, mur2 - 1};
  RealField r;
  r.Bx = ExactB12x(m, x, z);
  r.Bz = ExactB12z(m, x, z);
  // H0 = B0 / mu0 - M, the magnetisation counted by the share of the point's surroundings that
  // is material; the same share weighs the magnet's mu0 chi H in B.
  long double magnetisation = 0, inside = 0;
  for (std::size_t k = 0; k < 2; ++k) {
    const long double share = MaterialShare(placed[k], x, z);
    if (share > 0) {
      magnetisation += share * placed[k].ring.remanence * placed[k].ring.orientation;
      inside += share * chi[k];
    }
  }
  r.Hx = r.Bx / kMu0;
  r.Hz = (r.Bz - magnetisation) / kMu0;
  if (chi[0] == 0 && chi[1] == 0) {
    return r;
  }
  const RealField induced = InducedH12(m, chi[0], chi[1], x, z, nodes);
  r.Hx += induced.Hx;
  r.Hz += induced.Hz;
  r.Bx += kMu0 * induced.Hx;
  r.Bz += kMu0 * induced.Hz;
  if (inside != 0) {
    r.Bx += kMu0 * inside * r.Hx;
    r.Bz += kMu0 * inside * r.Hz;
  }
  return r;
}

}  // namespace exact
