// Offset forces: magnet 1's exact field over magnet 2's offset faces (exact/offset_force.h).
#include "exact/offset_force.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <boost/math/constants/constants.hpp>

#include "exact/constants.h"
#include "exact/ring_field.h"
#include "model/frame.h"

namespace exact {
namespace {

// The angle, seen from magnet 1's axis, of the arc of the circle of radius rho that lies within
// c of magnet 2's axis at distance e (from the side facing magnet 2's axis to the arc's end):
// the angle opposite c in the triangle of rho, e and c, from its half-angle tangent (exact where
// the triangle is flat); pi for a circle wholly within c, 0 for one wholly beyond.
struct Arc {
  long double angle, sine;
};
Arc ArcWithin(long double rho, long double e, long double c) {
  if (c >= rho + e) {
    return {kPi, 0};
  }
  if (c <= std::fabs(rho - e)) {
    return {0, 0};
  }
  const long double across = std::sqrt((c - rho + e) * (c + rho - e));
  const long double along = std::sqrt((rho + e + c) * (rho + e - c));
  return {2 * std::atan2(across, along), across * along / (2 * rho * e)};
}

// The three integrals of a face over rho, per unit charge density: the radial field's push along
// x, the axial field's push, and the axial field's moment arm about magnet 2's axis.
using Sums = std::array<long double, 3>;

class FaceIntegrand {
 public:
  // `top`, `bottom`: the face's distances below magnet 1's top face and above its bottom face.
  FaceIntegrand(const model::MagnetSystem& m, long double e, long double top, long double bottom)
      : ring_(model::frame::Magnet1(m)),
        e_(e),
        R21_(m.D21 / 2),
        R22_(m.D22 / 2),
        top_(top),
        bottom_(bottom) {}

  Sums operator()(long double rho) const {
    long double arc = 0, sine = 0;  // of the annulus: twice the outer circle's less the inner's
    if (e_ == 0) {
      arc = rho > R21_ && rho < R22_ ? 2 * kPi : 0;
    } else {
      const Arc outer = ArcWithin(rho, e_, R22_);
      const Arc inner = ArcWithin(rho, e_, R21_);
      arc = 2 * (outer.angle - inner.angle);
      sine = 2 * (outer.sine - inner.sine);
    }
    if (arc == 0 && sine == 0) {
      return {0, 0, 0};
    }
    const long double radial = sine == 0 ? 0 : RingRadial(ring_, rho, top_, bottom_);
    const long double axial = RingAxial(ring_, rho, top_, bottom_);
    return {rho * radial * sine, rho * axial * arc, rho * axial * (rho * sine - e_ * arc)};
  }

 private:
  model::Ring ring_;
  long double e_, R21_, R22_, top_, bottom_;
};

// Tanh-sinh quadrature of f over [a, b], halving the step until each sum changes by less than
// 1e-12 of the integral of its magnitude (the error is then far smaller: the method converges
// quadratically). The nodes are placed by their distance from the nearer end, so that a node
// close to an end is not rounded onto it; one that would be is left out (its weight is below the
// last bit of the sum).
template <typename F>
Sums TanhSinh(const F& f, long double a, long double b) {
  constexpr long double kTMax = 4.5L;
  constexpr int kMaxLevel = 10;
  const long double half = (b - a) / 2;
  Sums sum{}, magnitude{};
  const auto add = [&](long double t) {
    const long double u = kPi / 2 * std::sinh(std::fabs(t));
    const long double d = (b - a) / (std::exp(2 * u) + 1);
    const long double x = t == 0 ? a + half : (t > 0 ? b - d : a + d);
    if (!(x > a && x < b)) {
      return;
    }
    const long double coshU = std::cosh(u);
    const long double w = half * (kPi / 2) * std::cosh(t) / (coshU * coshU);
    const Sums v = f(x);
    for (std::size_t i = 0; i < 3; ++i) {
      sum[i] += w * v[i];
      magnitude[i] += w * std::fabs(v[i]);
    }
  };
  for (long double t = -kTMax; t <= kTMax; t += 1) {
    add(t);
  }
  long double h = 1;
  Sums previous{};
  for (std::size_t i = 0; i < 3; ++i) {
    previous[i] = sum[i] * h;
  }
  for (int level = 1; level <= kMaxLevel; ++level) {
    h /= 2;
    for (long double t = -kTMax + h; t < kTMax; t += 2 * h) {
      add(t);
    }
    bool settled = level >= 3;
    Sums now{};
    for (std::size_t i = 0; i < 3; ++i) {
      now[i] = sum[i] * h;
      settled = settled && std::fabs(now[i] - previous[i]) <= 1e-12L * magnitude[i] * h;
    }
    previous = now;
    if (settled) {
      break;
    }
  }
  return previous;
}

// The face's integrals over the radii from magnet 1's axis that the offset annulus reaches, in
// pieces between the radii where the integrand is not smooth.
Sums FaceSums(const model::MagnetSystem& m, long double e, long double top, long double bottom) {
  const long double R21 = m.D21 / 2, R22 = m.D22 / 2;
  const long double lo = e <= R21 ? R21 - e : (e <= R22 ? 0 : e - R22);
  const long double hi = R22 + e;
  std::vector<long double> cuts{lo, hi, std::fabs(R22 - e), R22 + e, m.D12 / 2};
  if (R21 > 0) {
    cuts.push_back(std::fabs(R21 - e));
    cuts.push_back(R21 + e);
  }
  if (m.D11 > 0) {
    cuts.push_back(m.D11 / 2);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  const FaceIntegrand integrand(m, e, top, bottom);
  Sums total{};
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const long double a = std::max(cuts[i], lo), b = std::min(cuts[i + 1], hi);
    if (a < b) {
      const Sums piece = TanhSinh(integrand, a, b);
      for (std::size_t k = 0; k < 3; ++k) {
        total[k] += piece[k];
      }
    }
  }
  return total;
}

}  // namespace

OffsetForces ExactOffsetForces(const model::MagnetSystem& m, long double e) {
  // Magnet 2's bottom face lies s above magnet 1's top face, its top face h2 higher.
  const Sums bottomFace = FaceSums(m, e, -m.s, m.h1 + m.s);
  const Sums topFace = FaceSums(m, e, -(m.s + m.h2), (m.h1 + m.s) + m.h2);
  const long double charge = m.Br2 / kMu0;  // +charge on the top face, -charge on the bottom
  OffsetForces f;
  f.Fx = charge * (topFace[0] - bottomFace[0]);
  f.Fz = charge * (topFace[1] - bottomFace[1]);
  const long double arm = m.h2 / 2;
  f.torque = charge * ((arm * topFace[0] - topFace[2]) - (-arm * bottomFace[0] - bottomFace[2]));
  return f;
}

bool OffsetMagnetsOverlap(const model::MagnetSystem& m, long double e) {
  const bool apartInHeight = m.s >= 0 || m.s <= -(m.h1 + m.h2);
  if (apartInHeight) {
    return false;
  }
  const bool inHole = e + m.D22 / 2 <= m.D11 / 2;
  const bool holdsMagnet1 = e + m.D12 / 2 <= m.D21 / 2;
  return !(inHole || holdsMagnet1);
}

}  // namespace exact
