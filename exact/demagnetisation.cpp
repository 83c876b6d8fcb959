// The field opposing each magnet's magnetisation over its cross-section: its largest value, by a
// search along the faces, and the share of the volume past Hcj, by the crossings of lines across
// the cross-section (a grid refined where the share's boundary passes where they cannot follow).
#include "exact/demagnetisation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <boost/math/constants/constants.hpp>

#include "exact/constants.h"
#include "exact/exact.h"
#include "exact/ring_field.h"
#include "model/frame.h"

namespace exact {
namespace {

// A rim's limits are taken this far from it, in parts of the magnet's width and height.
constexpr long double kRimOffset = 1e-12L;
// Each side of the cross-section is first sampled at this many equal steps.
constexpr int kSideIntervals = 8;
// Brent's search for the largest value stops within these parts of a side (relative to the
// place along it, and absolute): the value at a smooth maximum is then within about 1e-14, and
// the jumps at the other magnet's rims are evaluated on their own.
constexpr long double kBrentRelative = 1e-7L;
constexpr long double kBrentAbsolute = 1e-8L;
constexpr int kBrentSteps = 200;
// How many of the largest samples are refined.
constexpr std::size_t kSearchStarts = 2;
// Crossings of Hcj are found to within this part of a side or a line: the share to about 1e-5.
constexpr long double kRootTolerance = 1e-5L;
constexpr int kRootSteps = 100;
// Lines per piece, and the samples that find a piece's first crossings (and count its last's).
constexpr int kLineNodes = 12;
constexpr int kLineSamples = 8;
// A crossing followed from the line before: its guess kept this far inside the line, its first
// step at least this long, in parts of the line.
constexpr long double kInside = 1e-9L;
constexpr long double kFirstStep = 1e-6L;
// The first step goes this much beyond the root that the slope on the line before points to.
constexpr long double kNewtonReach = 1.6L;
// The grid that decides the share where the lines do not follow the contours.
constexpr int kGridCells = 32;
constexpr int kGridDepth = 4;
// Samples per side of the bilinear interpolant in a last-level cell of that grid.
constexpr int kInterpolationSamples = 8;

bool OnSheet(const model::Ring& ring, long double x) {
  return x == ring.outerDiameter / 2 || (ring.holeDiameter > 0 && x == ring.holeDiameter / 2);
}

// One magnet's meridian cross-section among the other magnets on its axis. A point's depth u is
// measured from the magnet's near face into the magnet: for a pair, the face toward the frame's
// origin (magnet 2's bottom, magnet 1's top), so that equal magnets facing each other are
// searched at mirrored points with the same bits.
class Section {
 public:
  Section(const model::MagnetSystem& m, WhichMagnet which, long long* fieldPoints = nullptr)
      : fieldPoints_(fieldPoints),
        ring_(which == WhichMagnet::kMagnet2 ? model::frame::Magnet2(m) : model::frame::Magnet1(m)),
        up_(which == WhichMagnet::kMagnet2),
        near_(up_ ? m.s / 2 : -m.s / 2),
        axial_([&m](long double x, long double z) { return ExactB12z(m, x, z); }) {
    nearFace_ = Z(0);
    farFace_ = Z(ring_.height);
    const bool second = which == WhichMagnet::kMagnet2;
    others_.push_back({second ? model::frame::Magnet1(m) : model::frame::Magnet2(m),
                       second ? model::frame::Magnet1Bottom(m) : model::frame::Magnet2Bottom(m),
                       second ? model::frame::Magnet1Top(m) : model::frame::Magnet2Top(m)});
  }

  // A magnet of a stack: its depth measured up from its bottom face.
  Section(const MagnetAmongOthers& magnet, long long* fieldPoints)
      : fieldPoints_(fieldPoints),
        ring_(magnet.ring),
        up_(true),
        near_(magnet.bottom),
        others_(magnet.others),
        axial_(magnet.axial) {
    nearFace_ = Z(0);
    farFace_ = Z(ring_.height);
  }

  long double Inner() const { return ring_.holeDiameter / 2; }
  long double Outer() const { return ring_.outerDiameter / 2; }
  long double Height() const { return ring_.height; }
  long double Weight() const { return (Outer() * Outer() - Inner() * Inner()) / 2 * Height(); }

  // The frame's height at depth u.
  long double Z(long double u) const { return up_ ? near_ + u : near_ - u; }

  long double At(long double x, long double u) const { return Opposing(x, Z(u)); }

  // The places (x, u) where a rim of another magnet lies on one of this magnet's faces, away
  // from this magnet's own rims: Hopp jumps there, and its larger limit is what a search would
  // only approach. Each place is taken kRimOffset of the face to either side of the rim.
  std::vector<std::pair<long double, long double>> OtherRimsOnFaces() const {
    std::vector<std::pair<long double, long double>> places;
    for (const PlacedRing& other : others_) {
      const long double radii[2] = {other.ring.holeDiameter / 2, other.ring.outerDiameter / 2};
      const long double heights[2] = {other.bottom, other.top};
      for (const long double u : {0.0L, Height()}) {
        for (const long double z : heights) {
          for (const long double r : radii) {
            if (z == Z(u) && r > Inner() && r < Outer()) {
              const long double dx = (Outer() - Inner()) * kRimOffset;
              places.emplace_back(r - dx, u);
              places.emplace_back(r + dx, u);
            }
          }
        }
      }
      for (const long double x : {Inner(), Outer()}) {
        for (const long double r : radii) {
          for (const long double z : heights) {
            const long double u = up_ ? z - near_ : near_ - z;
            if (r == x && r > 0 && u > 0 && u < Height()) {
              places.emplace_back(x, u - Height() * kRimOffset);
              places.emplace_back(x, u + Height() * kRimOffset);
            }
          }
        }
      }
    }
    return places;
  }

  // Hopp at a point of the closed cross-section; a rim's is the larger of its limits along its
  // two faces.
  long double Opposing(long double x, long double z) const {
    if (!(z == nearFace_ || z == farFace_) || !OnSheet(ring_, x)) {
      return Inside(x, z);
    }
    const long double dx = (Outer() - Inner()) * kRimOffset;
    const long double du = Height() * kRimOffset;
    const long double alongFace = Inside(x == Outer() ? x - dx : x + dx, z);
    const long double alongSide = Inside(x, Z(z == nearFace_ ? du : Height() - du));
    return std::fmax(alongFace, alongSide);
  }

 private:
  // Hopp at a point that is not on a rim. On a side face the exact induction is the mean of its
  // two sides; the sheet current there makes the axial induction jump by the sheet's Br, larger
  // inside its magnet, so the side of the magnet checked is half a jump away from the mean.
  long double Inside(long double x, long double z) const {
    if (fieldPoints_ != nullptr) {
      ++*fieldPoints_;
    }
    long double axial = axial_(x, z);
    if (Between(z, nearFace_, farFace_) && OnSheet(ring_, x)) {
      axial += ring_.orientation * ring_.remanence / 2;
    }
    for (const PlacedRing& other : others_) {
      if (Between(z, other.bottom, other.top) && OnSheet(other.ring, x)) {
        axial -= other.ring.orientation * other.ring.remanence / 2;
      }
    }
    return (ring_.remanence - ring_.orientation * axial) / kMu0;
  }

  static bool Between(long double z, long double a, long double b) {
    return std::fmin(a, b) < z && z < std::fmax(a, b);
  }

  long long* fieldPoints_;
  model::Ring ring_;
  bool up_;           // depth runs up the axis from the near face
  long double near_;  // the near face's height
  long double nearFace_ = 0;
  long double farFace_ = 0;
  std::vector<PlacedRing> others_;
  std::function<long double(long double, long double)> axial_;
};

struct Point {
  long double x;
  long double u;
  long double value;
};

// A side of the cross-section, from (x0, u0) at t = 0 to (x1, u1) at t = 1, one of x, u fixed.
struct Side {
  long double x0, u0, x1, u1;

  long double X(long double t) const { return t == 1 ? x1 : x0 + (x1 - x0) * t; }
  long double U(long double t) const { return t == 1 ? u1 : u0 + (u1 - u0) * t; }
};

// Hopp at kSideIntervals + 1 equal steps along each side of the closed cross-section that is a
// face of the magnet: the near and far end faces, the outer side face and a ring's hole face (a
// solid magnet's axis lies inside it). Corners are evaluated once.
class Perimeter {
 public:
  static constexpr std::size_t kNear = 0;
  static constexpr std::size_t kFar = 1;
  static constexpr std::size_t kOuter = 2;
  static constexpr std::size_t kInner = 3;

  explicit Perimeter(const Section& section) : section_(section) {
    const long double a = section.Inner();
    const long double b = section.Outer();
    const long double h = section.Height();
    sides_ = {{a, 0, b, 0}, {a, h, b, h}, {b, 0, b, h}};
    if (a > 0) {
      sides_.push_back({a, 0, a, h});
    }
    const long double corners[4] = {section.At(a, 0), section.At(b, 0), section.At(a, h),
                                    section.At(b, h)};
    const auto corner = [&](long double x, long double u) {
      return corners[(x == b ? 1 : 0) + (u == h ? 2 : 0)];
    };
    for (const Side& side : sides_) {
      std::vector<long double> values;
      for (int i = 0; i <= kSideIntervals; ++i) {
        const long double t = static_cast<long double>(i) / kSideIntervals;
        values.push_back(i == 0 || i == kSideIntervals ? corner(side.X(t), side.U(t))
                                                       : section.At(side.X(t), side.U(t)));
      }
      values_.push_back(values);
    }
  }

  // One side alone, sampled the same way.
  Perimeter(const Section& section, const Side& side) : section_(section), sides_{side} {
    std::vector<long double> values;
    for (int i = 0; i <= kSideIntervals; ++i) {
      const long double t = static_cast<long double>(i) / kSideIntervals;
      values.push_back(section.At(side.X(t), side.U(t)));
    }
    values_.push_back(values);
  }

  const Section& Of() const { return section_; }
  std::size_t Sides() const { return sides_.size(); }
  const Side& SideAt(std::size_t k) const { return sides_[k]; }
  long double T(int i) const { return static_cast<long double>(i) / kSideIntervals; }
  long double Value(std::size_t k, int i) const { return values_[k][static_cast<std::size_t>(i)]; }
  long double At(std::size_t k, long double t) const {
    return section_.At(sides_[k].X(t), sides_[k].U(t));
  }

 private:
  const Section& section_;
  std::vector<Side> sides_;
  std::vector<std::vector<long double>> values_;
};

struct Candidate {
  std::size_t side;
  int index;
  long double value;
};

// Brent's minimisation of -Hopp (golden sections and parabolic steps) along side k over
// lo < t < hi, from t where Hopp is value; the largest point seen.
Point BrentLargest(const Perimeter& p, std::size_t k, long double lo, long double hi, long double t,
                   long double value) {
  constexpr long double golden = 0.381966011250105151795L;
  long double v = t, w = t, fv = -value, fw = -value, ft = -value;
  long double d = 0, e = 0;
  for (int n = 0; n < kBrentSteps; ++n) {
    const long double middle = (lo + hi) / 2;
    const long double tol1 = kBrentRelative * std::fabs(t) + kBrentAbsolute;
    const long double tol2 = 2 * tol1;
    if (std::fabs(t - middle) <= tol2 - (hi - lo) / 2) {
      break;
    }
    bool parabolic = false;
    if (std::fabs(e) > tol1) {
      long double r = (t - w) * (ft - fv);
      long double q = (t - v) * (ft - fw);
      long double s = (t - v) * q - (t - w) * r;
      q = 2 * (q - r);
      if (q > 0) {
        s = -s;
      } else {
        q = -q;
      }
      r = e;
      e = d;
      if (std::fabs(s) < std::fabs(q * r / 2) && s > q * (lo - t) && s < q * (hi - t)) {
        d = s / q;
        const long double next = t + d;
        if (next - lo < tol2 || hi - next < tol2) {
          d = t < middle ? tol1 : -tol1;
        }
        parabolic = true;
      }
    }
    if (!parabolic) {
      e = t >= middle ? lo - t : hi - t;
      d = golden * e;
    }
    const long double next = std::fabs(d) >= tol1 ? t + d : t + (d > 0 ? tol1 : -tol1);
    const long double fnext = -p.At(k, next);
    if (fnext <= ft) {
      (next >= t ? lo : hi) = t;
      v = w;
      fv = fw;
      w = t;
      fw = ft;
      t = next;
      ft = fnext;
    } else {
      (next < t ? lo : hi) = next;
      if (fnext <= fw || w == t) {
        v = w;
        fv = fw;
        w = next;
        fw = fnext;
      } else if (fnext <= fv || v == t || v == w) {
        v = next;
        fv = fnext;
      }
    }
  }
  const Side& side = p.SideAt(k);
  return {side.X(t), side.U(t), -ft};
}

// The largest Hopp near a largest sample of side k: a corner's own value unless two probes
// toward its neighbour rise above it or fail to fall, else Brent's search between the sample's
// neighbours.
Point LargestNear(const Perimeter& p, const Candidate& c) {
  const Side& side = p.SideAt(c.side);
  const Point sample = {side.X(p.T(c.index)), side.U(p.T(c.index)), c.value};
  if (c.index == 0 || c.index == kSideIntervals) {
    const int inward = c.index == 0 ? 1 : -1;
    const long double step = p.T(1) / 3;
    const long double t1 = p.T(c.index) + inward * step;
    const long double t2 = p.T(c.index) + inward * 2 * step;
    const long double f1 = p.At(c.side, t1);
    if (f1 <= c.value) {
      const long double f2 = p.At(c.side, t2);
      if (f2 <= f1) {
        return sample;
      }
      return BrentLargest(p, c.side, std::fmin(t1, p.T(c.index + inward)),
                          std::fmax(t1, p.T(c.index + inward)), t2, f2);
    }
    return BrentLargest(p, c.side, std::fmin(p.T(c.index), t2), std::fmax(p.T(c.index), t2), t1,
                        f1);
  }
  return BrentLargest(p, c.side, p.T(c.index - 1), p.T(c.index + 1), p.T(c.index), c.value);
}

// Hopp is harmonic inside the magnet (no charge or current there: H = -grad phi with a
// harmonic phi), so its largest value over the volume lies on the magnet's faces. The largest
// samples of each side that are at least as large as their neighbours, refined, largest first.
Point Worst(const Perimeter& p) {
  std::vector<Candidate> candidates;
  for (std::size_t k = 0; k < p.Sides(); ++k) {
    for (int i = 0; i <= kSideIntervals; ++i) {
      const long double f = p.Value(k, i);
      if ((i == 0 || p.Value(k, i - 1) <= f) && (i == kSideIntervals || p.Value(k, i + 1) <= f)) {
        candidates.push_back({k, i, f});
      }
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
  if (candidates.empty()) {  // only where Hopp is NaN everywhere, outside the preconditions
    return {p.SideAt(0).x0, p.SideAt(0).u0, p.Value(0, 0)};
  }
  // Equal corners are one point of the perimeter seen from two sides.
  const Side& first = p.SideAt(candidates.front().side);
  Point worst = {first.X(p.T(candidates.front().index)), first.U(p.T(candidates.front().index)),
                 candidates.front().value};
  for (const auto& [x, u] : p.Of().OtherRimsOnFaces()) {
    const long double value = p.Of().At(x, u);
    if (value > worst.value) {
      worst = {x, u, value};
    }
  }
  std::size_t refined = 0;
  for (std::size_t n = 0; n < candidates.size() && refined < kSearchStarts; ++n) {
    const Candidate& c = candidates[n];
    const bool corner = c.index == 0 || c.index == kSideIntervals;
    bool seen = false;
    for (std::size_t m = 0; m < n && corner; ++m) {
      seen = seen || (candidates[m].value == c.value &&
                      (candidates[m].index == 0 || candidates[m].index == kSideIntervals));
    }
    if (seen) {
      continue;
    }
    ++refined;
    const Point found = LargestNear(p, c);
    if (found.value > worst.value) {
      worst = found;
    }
  }
  return worst;
}

// A root of f between a and b, where f takes the values fa and fb on opposite sides (past,
// f > 0, against not), to within `tolerance`: Brent's method (inverse quadratic and secant
// steps, bisection where they fail), ending where its next step is within the tolerance.
template <class F>
long double Root(const F& f, long double a, long double b, long double fa, long double fb,
                 long double tolerance) {
  long double c = a, fc = fa, d = b - a, e = d;
  for (int n = 0; n < kRootSteps; ++n) {
    if ((fb > 0) == (fc > 0)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const long double tol1 = tolerance / 2;
    const long double m = (c - b) / 2;
    if (std::fabs(m) <= tol1 || fb == 0) {
      return b;
    }
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const long double s = fb / fa;
      long double p, q;
      if (a == c) {
        p = 2 * m * s;
        q = 1 - s;
      } else {
        const long double qa = fa / fc;
        const long double r = fb / fc;
        p = s * (2 * m * qa * (qa - r) - (b - a) * (r - 1));
        q = (qa - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) {
        q = -q;
      } else {
        p = -p;
      }
      if (2 * p < std::fmin(3 * m * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = e = m;
      }
    } else {
      d = e = m;
    }
    // A step within the tolerance is taken as the root, not evaluated.
    if (std::fabs(d) <= tol1) {
      return b + d;
    }
    a = b;
    fa = fb;
    b += d;
    fb = f(b);
  }
  return b;
}

// Gauss-Legendre nodes and weights on 0 .. 1.
struct Rule {
  long double node[kLineNodes];
  long double weight[kLineNodes];
};

const Rule& LineRule() {
  static const Rule rule = [] {
    Rule r{};
    constexpr int n = kLineNodes;
    for (int i = 0; i < n; ++i) {
      long double x = std::cos(kPi * (i + 0.75L) / (n + 0.5L));
      long double derivative = 1;
      for (int iteration = 0; iteration < 100; ++iteration) {
        long double p0 = 1, p1 = x;
        for (int k = 2; k <= n; ++k) {
          const long double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
          p0 = p1;
          p1 = p2;
        }
        derivative = n * (x * p1 - p0) / (x * x - 1);
        const long double dx = p1 / derivative;
        x -= dx;
        if (std::fabs(dx) < 1e-19L) {
          break;
        }
      }
      r.node[i] = (1 - x) / 2;
      r.weight[i] = 1 / ((1 - x * x) * derivative * derivative);
    }
    return r;
  }();
  return rule;
}

// How many times Hopp crosses Hcj along a face, between its samples of opposite sides, and
// where (along the face's radius or height), if `places` is given.
std::size_t FaceCrossings(const Perimeter& p, std::size_t k, long double hcj,
                          std::vector<long double>* places) {
  const Side& side = p.SideAt(k);
  const auto excess = [&](long double t) { return p.At(k, t) - hcj; };
  std::size_t count = 0;
  for (int i = 0; i < kSideIntervals; ++i) {
    const long double f0 = p.Value(k, i) - hcj;
    const long double f1 = p.Value(k, i + 1) - hcj;
    if ((f0 > 0) != (f1 > 0)) {
      ++count;
      if (places != nullptr) {
        const long double t = Root(excess, p.T(i), p.T(i + 1), f0, f1, kRootTolerance);
        places->push_back(side.x0 == side.x1 ? side.U(t) : side.X(t));
      }
    }
  }
  return count;
}

// The crossings of a line, which runs from `start` to `end`, each followed from the same
// crossing on the lines before (at `across` xPrevious and xBefore): from a guess extrapolated
// along them, steps growing fourfold toward the side where the sign changes, then a root. False
// where a crossing is not found or the crossings do not stay in order.
template <class F>
bool FollowCrossings(const F& excess, const std::vector<long double>& previous,
                     const std::vector<long double>& beforePrevious, long double across,
                     long double xPrevious, long double xBefore, long double start, long double end,
                     bool startPast, long double tolerance, std::vector<long double>& roots,
                     std::vector<long double>& slopes) {
  const std::vector<long double> previousSlopes = slopes;
  slopes.clear();
  const long double length = end - start;
  for (std::size_t j = 0; j < previous.size(); ++j) {
    const long double low = j == 0 ? start : roots[j - 1];
    long double guess = previous[j];
    if (beforePrevious.size() == previous.size()) {
      guess += (previous[j] - beforePrevious[j]) * ((across - xPrevious) / (xPrevious - xBefore));
    }
    guess = std::clamp(guess, low + (end - low) * kInside, end - (end - low) * kInside);
    const bool pastBelow = startPast != (j % 2 == 1);
    long double from = guess;
    long double fFrom = excess(from);
    const bool up = (fFrom > 0) == pastBelow;
    // A first step a little beyond the root by the slope on the line before, else a short one.
    const long double newton = std::fabs(fFrom / previousSlopes[j]) * kNewtonReach;
    long double step = std::isfinite(newton) && newton > 0 ? std::fmax(newton, length * kFirstStep)
                                                           : length * kFirstStep;
    for (bool found = false; !found;) {
      const long double to = up ? std::fmin(from + step, end) : std::fmax(from - step, low);
      if (to == from) {
        return false;
      }
      const long double fTo = excess(to);
      if ((fTo > 0) != (fFrom > 0)) {
        roots.push_back(Root(excess, from, to, fFrom, fTo, tolerance));
        slopes.push_back((fTo - fFrom) / (to - from));
        found = true;
      } else {
        from = to;
        fFrom = fTo;
        step *= 4;
      }
    }
    if (roots.back() <= low || roots.back() >= end) {
      return false;
    }
  }
  return true;
}

// The share past Hcj by lines across the cross-section. Every part of the magnet past Hcj
// reaches one of its faces, as does every part that is not, so the contours Hopp = Hcj run from
// face to face. Lines run from the near face to the far face where no side face (the hole's, the
// outer) has more than one crossing of Hcj, else from the axis or hole to the outer face where
// no end face has more than one, else the grid decides: the lines then cross no contour that
// turns back toward the face it left. The places where contours meet the faces that the lines
// do not cross cut the range of the lines into pieces; on each piece the lines stand at the
// nodes of a Gauss-Legendre rule stretched by a smooth step, so that they crowd where the pieces
// end (a contour meeting a face, a rim); a piece's first line finds its crossings from samples
// along it, the others each follow them from the lines before. False where the lines do not
// follow (a crossing lost, two crossings swapping) or do not fit, for the grid to decide.
// How many times Hopp crosses Hcj on each face.
struct Crossings {
  std::size_t nearFace, farFace, outerFace, innerFace;  // inner: the hole's face or the axis
};

// A solid magnet's axis, where a contour may end, sampled like a face.
Perimeter Axis(const Section& section) {
  return Perimeter(section, Side{0, 0, 0, section.Height()});
}

Crossings CrossingsOf(const Perimeter& p, long double hcj) {
  return {FaceCrossings(p, Perimeter::kNear, hcj, nullptr),
          FaceCrossings(p, Perimeter::kFar, hcj, nullptr),
          FaceCrossings(p, Perimeter::kOuter, hcj, nullptr),
          p.Sides() > Perimeter::kInner ? FaceCrossings(p, Perimeter::kInner, hcj, nullptr)
                                        : FaceCrossings(Axis(p.Of()), 0, hcj, nullptr)};
}

bool LineShare(const Perimeter& p, const Crossings& crossings, bool vertical, long double hcj,
               long double& share) {
  const Section& section = p.Of();
  const long double a = section.Inner();
  const long double b = section.Outer();
  const long double h = section.Height();
  // A contour from one face the lines cross to the other would turn back between two lines.
  if (vertical ? crossings.nearFace > 0 && crossings.farFace > 0
               : crossings.outerFace > 0 && crossings.innerFace > 0) {
    return false;
  }
  // The lines' first and last must cross the contours that end on the faces beside them.
  const std::size_t firstCount = vertical ? crossings.innerFace : crossings.nearFace;
  const std::size_t lastCount = vertical ? crossings.outerFace : crossings.farFace;
  // `across` the lines' place, `along` the place on a line.
  const long double acrossStart = vertical ? a : 0;
  const long double acrossEnd = vertical ? b : h;
  const long double start = vertical ? 0 : a;
  const long double end = vertical ? h : b;
  std::vector<long double> cuts = {acrossStart};
  if (vertical) {
    FaceCrossings(p, Perimeter::kNear, hcj, &cuts);
    FaceCrossings(p, Perimeter::kFar, hcj, &cuts);
  } else {
    FaceCrossings(p, Perimeter::kOuter, hcj, &cuts);
    if (p.Sides() > Perimeter::kInner) {
      FaceCrossings(p, Perimeter::kInner, hcj, &cuts);
    } else {
      FaceCrossings(Axis(section), 0, hcj, &cuts);
    }
  }
  cuts.push_back(acrossEnd);
  std::sort(cuts.begin(), cuts.end());
  const Rule& rule = LineRule();
  const long double tolerance = (end - start) * kRootTolerance;
  long double weight = 0;
  bool allPast = true;
  bool nonePast = true;
  // The crossings of the last line, and how many contours end at the cuts since.
  std::size_t lastRoots = firstCount;
  std::size_t ending = 0;
  for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
    const long double x0 = cuts[c];
    const long double width = cuts[c + 1] - x0;
    if (c > 0) {
      ++ending;
    }
    if (!(width > 0)) {
      continue;
    }
    std::vector<long double> previous, beforePrevious, slopes;
    long double xPrevious = x0, xBefore = x0;
    bool startPast = false;
    for (int k = 0; k < kLineNodes; ++k) {
      const long double t = rule.node[k];
      const long double across = x0 + width * (t * t * (3 - 2 * t));
      const long double dAcross = width * 6 * t * (1 - t) * rule.weight[k];
      const auto excess = [&](long double along) {
        return (vertical ? section.At(across, along) : section.At(along, across)) - hcj;
      };
      std::vector<long double> roots;
      // A line's crossings from samples along it; whether its start is past.
      const auto sampled = [&](std::vector<long double>& found) {
        long double fLast = excess(start);
        const bool past = fLast > 0;
        for (int j = 1; j <= kLineSamples; ++j) {
          const long double along =
              j == kLineSamples ? end : start + (end - start) * j / kLineSamples;
          const long double alongLast = start + (end - start) * (j - 1) / kLineSamples;
          const long double f = excess(along);
          if ((f > 0) != (fLast > 0)) {
            found.push_back(Root(excess, alongLast, along, fLast, f, tolerance));
            slopes.push_back((f - fLast) / (along - alongLast));
          }
          fLast = f;
        }
        return past;
      };
      if (k == 0) {
        startPast = sampled(roots);
        // Each contour ending at the cuts passed changes the count by one.
        const std::size_t change =
            roots.size() > lastRoots ? roots.size() - lastRoots : lastRoots - roots.size();
        if (change > ending || (ending - change) % 2 != 0) {
          return false;
        }
        ending = 0;
      } else if (!FollowCrossings(excess, previous, beforePrevious, across, xPrevious, xBefore,
                                  start, end, startPast, tolerance, roots, slopes)) {
        return false;
      }
      // Crossings that appear between lines (a contour turning toward the lines' start) are
      // not followed: the piece's last line counts its own from samples.
      if (k == kLineNodes - 1) {
        // Its ends lie on the faces, whose signs do not change along the piece.
        bool pastLast = startPast;
        std::size_t count = 0;
        for (int j = 1; j <= kLineSamples; ++j) {
          const bool past = j == kLineSamples
                                ? startPast != (roots.size() % 2 == 1)
                                : excess(start + (end - start) * j / kLineSamples) > 0;
          count += past != pastLast;
          pastLast = past;
        }
        if (count != roots.size()) {
          return false;
        }
      }
      lastRoots = roots.size();
      // The line's past part, weighted by the radius: its length times the radius on a line
      // of constant radius, else the integral of the radius along it.
      long double past = 0;
      long double from = start;
      for (std::size_t j = 0; j <= roots.size(); ++j) {
        const long double to = j < roots.size() ? roots[j] : end;
        if (startPast != (j % 2 == 1)) {
          past += vertical ? across * (to - from) : (to * to - from * from) / 2;
        }
        from = to;
      }
      weight += dAcross * past;
      allPast = allPast && roots.empty() && startPast;
      nonePast = nonePast && roots.empty() && !startPast;
      beforePrevious = previous;
      previous = roots;
      xBefore = xPrevious;
      xPrevious = across;
    }
  }
  if (lastRoots != lastCount) {
    return false;
  }
  if (allPast || nonePast) {
    share = allPast ? 1 : 0;
  } else {
    share = std::clamp(weight / section.Weight(), 0.0L, 1.0L);
  }
  return true;
}

// Hopp at the (cells + 1)^2 points of a grid over the closed cross-section, the last points
// exactly on the outer side face and the far face.
class Grid {
 public:
  Grid(const Section& section, int cells) : cells_(cells), values_((cells + 1) * (cells + 1)) {
    for (int i = 0; i <= cells; ++i) {
      xs_.push_back(i == cells ? section.Outer()
                               : section.Inner() + (section.Outer() - section.Inner()) * i / cells);
      us_.push_back(i == cells ? section.Height() : section.Height() * i / cells);
    }
    for (int i = 0; i <= cells; ++i) {
      for (int j = 0; j <= cells; ++j) {
        values_[Index(i, j)] = section.At(xs_[i], us_[j]);
      }
    }
  }

  int Cells() const { return cells_; }
  long double X(int i) const { return xs_[i]; }
  long double U(int j) const { return us_[j]; }
  long double Value(int i, int j) const { return values_[Index(i, j)]; }

 private:
  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i * (cells_ + 1) + j); }

  int cells_;
  std::vector<long double> xs_;
  std::vector<long double> us_;
  std::vector<long double> values_;
};

// The r-weighted area of a cell (the 2 pi of the volume left out).
long double CellWeight(long double x0, long double x1, long double u0, long double u1) {
  return (x1 * x1 - x0 * x0) / 2 * (u1 - u0);
}

// The past part of a cell by the bilinear interpolant of the excesses f = Hopp - Hcj at its
// corners (f00 at x0, u0; f10 at x1, u0; f01 at x0, u1; f11 at x1, u1), sampled at the middles of
// kInterpolationSamples^2 equal parts.
long double InterpolatedPastWeight(long double x0, long double x1, long double u0, long double u1,
                                   long double f00, long double f10, long double f01,
                                   long double f11) {
  constexpr int n = kInterpolationSamples;
  long double weight = 0;
  for (int i = 0; i < n; ++i) {
    const long double a = (i + 0.5L) / n;
    const long double xa = x0 + (x1 - x0) * i / n;
    const long double xb = x0 + (x1 - x0) * (i + 1) / n;
    for (int j = 0; j < n; ++j) {
      const long double b = (j + 0.5L) / n;
      const long double f =
          (1 - a) * (1 - b) * f00 + a * (1 - b) * f10 + (1 - a) * b * f01 + a * b * f11;
      if (f > 0) {
        weight += CellWeight(xa, xb, u0 + (u1 - u0) * j / n, u0 + (u1 - u0) * (j + 1) / n);
      }
    }
  }
  return weight;
}

// The r-weighted area of the cell's part past Hcj, the cell halved where its corners differ.
long double PastWeight(const Section& section, long double hcj, long double x0, long double x1,
                       long double u0, long double u1, long double f00, long double f10,
                       long double f01, long double f11, int depth) {
  const int past = (f00 > 0) + (f10 > 0) + (f01 > 0) + (f11 > 0);
  if (past == 4) {
    return CellWeight(x0, x1, u0, u1);
  }
  if (past == 0) {
    return 0;
  }
  if (depth == 0) {
    return InterpolatedPastWeight(x0, x1, u0, u1, f00, f10, f01, f11);
  }
  const long double xm = (x0 + x1) / 2;
  const long double um = (u0 + u1) / 2;
  const auto excess = [&](long double x, long double u) { return section.At(x, u) - hcj; };
  const long double fm0 = excess(xm, u0);
  const long double f0m = excess(x0, um);
  const long double fmm = excess(xm, um);
  const long double f1m = excess(x1, um);
  const long double fm1 = excess(xm, u1);
  return PastWeight(section, hcj, x0, xm, u0, um, f00, fm0, f0m, fmm, depth - 1) +
         PastWeight(section, hcj, xm, x1, u0, um, fm0, f10, fmm, f1m, depth - 1) +
         PastWeight(section, hcj, x0, xm, um, u1, f0m, fmm, f01, fm1, depth - 1) +
         PastWeight(section, hcj, xm, x1, um, u1, fmm, f1m, fm1, f11, depth - 1);
}

long double SharePast(const Section& section, const Grid& grid, long double hcj, int depth) {
  bool everyPointPast = true;
  long double weight = 0;
  const int n = grid.Cells();
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      everyPointPast = everyPointPast && grid.Value(i, j) > hcj;
      if (i < n && j < n) {
        weight += PastWeight(section, hcj, grid.X(i), grid.X(i + 1), grid.U(j), grid.U(j + 1),
                             grid.Value(i, j) - hcj, grid.Value(i + 1, j) - hcj,
                             grid.Value(i, j + 1) - hcj, grid.Value(i + 1, j + 1) - hcj, depth);
      }
    }
  }
  if (everyPointPast) {
    return 1;
  }
  return std::clamp(weight / section.Weight(), 0.0L, 1.0L);
}

// Whether a part past Hcj lies about a rim of the other magnet on one of this magnet's faces
// while the face's samples on either side of it are not past: a part that small the lines would
// not see.
bool PastOnlyAtOtherRims(const Perimeter& p, long double hcj) {
  const Section& section = p.Of();
  for (const auto& [x, u] : section.OtherRimsOnFaces()) {
    const bool endFace = u == 0 || u == section.Height();
    const std::size_t k = endFace ? (u == 0 ? Perimeter::kNear : Perimeter::kFar)
                                  : (x == section.Outer() ? Perimeter::kOuter : Perimeter::kInner);
    const long double t = endFace ? (x - section.Inner()) / (section.Outer() - section.Inner())
                                  : u / section.Height();
    const int i = std::clamp(static_cast<int>(t * kSideIntervals), 0, kSideIntervals - 1);
    if (section.At(x, u) > hcj && !(p.Value(k, i) > hcj) && !(p.Value(k, i + 1) > hcj)) {
      return true;
    }
  }
  return false;
}

}  // namespace

long double OpposingField(const model::MagnetSystem& m, WhichMagnet which, long double x,
                          long double z) {
  return Section(m, which).Opposing(x, z);
}

long double PermeanceCoefficient(const model::MagnetSystem& m, WhichMagnet which) {
  const bool second = which == WhichMagnet::kMagnet2;
  const model::Ring ring = second ? model::frame::Magnet2(m) : model::frame::Magnet1(m);
  const long double x = ring.holeDiameter > 0 ? (ring.holeDiameter + ring.outerDiameter) / 4 : 0;
  const long double own = ring.orientation * (second ? ExactBz2(m, x, 0) : ExactBz1(m, x, 0));
  return own / (ring.remanence - own);
}

Demagnetisation CheckDemagnetisation(const model::MagnetSystem& m, WhichMagnet which,
                                     long double Hcj, long long* fieldPoints) {
  const Section section(m, which, fieldPoints);
  const Perimeter perimeter(section);
  const Point worst = Worst(perimeter);
  Demagnetisation result;
  result.worstH = worst.value;
  result.worstX = worst.x;
  result.worstZ = section.Z(worst.u) + 0.0L;  // +0, not magnet 1's -0, on the plane z = 0
  if (worst.value > Hcj) {
    const Crossings crossings = CrossingsOf(perimeter, Hcj);
    if (PastOnlyAtOtherRims(perimeter, Hcj) ||
        (!LineShare(perimeter, crossings, true, Hcj, result.sharePastHcj) &&
         !LineShare(perimeter, crossings, false, Hcj, result.sharePastHcj))) {
      result.sharePastHcj = SharePast(section, Grid(section, kGridCells), Hcj, kGridDepth);
    }
  }
  result.margin = Hcj - worst.value;
  result.marginPercent = 100 * result.margin / Hcj;
  result.permeance = PermeanceCoefficient(m, which);
  if (fieldPoints != nullptr) {
    ++*fieldPoints;
  }
  return result;
}

Demagnetisation CheckDemagnetisationAmong(const MagnetAmongOthers& magnet, long double Hcj,
                                          long long* fieldPoints) {
  const Section section(magnet, fieldPoints);
  const Perimeter perimeter(section);
  const Point worst = Worst(perimeter);
  Demagnetisation result;
  result.worstH = worst.value;
  result.worstX = worst.x;
  result.worstZ = section.Z(worst.u) + 0.0L;
  if (worst.value > Hcj) {
    const Crossings crossings = CrossingsOf(perimeter, Hcj);
    if (PastOnlyAtOtherRims(perimeter, Hcj) ||
        (!LineShare(perimeter, crossings, true, Hcj, result.sharePastHcj) &&
         !LineShare(perimeter, crossings, false, Hcj, result.sharePastHcj))) {
      result.sharePastHcj = SharePast(section, Grid(section, kGridCells), Hcj, kGridDepth);
    }
  }
  result.margin = Hcj - worst.value;
  result.marginPercent = 100 * result.margin / Hcj;
  const model::Ring& ring = magnet.ring;
  const long double x = ring.holeDiameter > 0 ? (ring.holeDiameter + ring.outerDiameter) / 4 : 0;
  const long double own = ring.orientation * RingAxial(ring, x, ring.height / 2, ring.height / 2);
  result.permeance = own / (ring.remanence - own);
  if (fieldPoints != nullptr) {
    ++*fieldPoints;
  }
  return result;
}

PairDemagnetisation CheckPairDemagnetisation(const model::MagnetSystem& m, long double Hcj1,
                                             long double Hcj2, long long* fieldPoints) {
  return {CheckDemagnetisation(m, WhichMagnet::kMagnet1, Hcj1, fieldPoints),
          CheckDemagnetisation(m, WhichMagnet::kMagnet2, Hcj2, fieldPoints)};
}

}  // namespace exact
