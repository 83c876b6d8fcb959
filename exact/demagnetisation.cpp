// The field opposing each magnet's magnetisation over its cross-section: its largest value, by a
// grid and a compass search, and the share of the volume past Hcj, by a grid refined where the
// share's boundary passes.
#include "exact/demagnetisation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <boost/math/constants/constants.hpp>

#include "exact/exact.h"
#include "model/frame.h"

namespace exact {
namespace {

constexpr long double kPi = boost::math::constants::pi<long double>();
constexpr long double kMu0 = 4e-7L * kPi;
// A rim's limits are taken this far from it, in parts of the magnet's width and height.
constexpr long double kRimOffset = 1e-12L;
// The compass search stops at steps this small, in the same parts.
constexpr long double kSmallestStep = 1e-12L;
// It moves only for gains above the rounding of the field's evaluation, in parts of the value,
// and does not wander off a flat maximum (a face's centre on the axis).
constexpr long double kSmallestGain = 1e-15L;
constexpr std::size_t kSearchStarts = 4;
constexpr int kSearchMoves = 10000;
// Samples per side of the bilinear interpolant in a last-level cell.
constexpr int kInterpolationSamples = 8;

bool OnSheet(const model::Ring& ring, long double x) {
  return x == ring.outerDiameter / 2 || (ring.holeDiameter > 0 && x == ring.holeDiameter / 2);
}

// One magnet's meridian cross-section. A point's depth u is measured from the magnet's face
// toward the frame's origin (magnet 2's bottom, magnet 1's top) into the magnet, so that equal
// magnets facing each other are searched at mirrored points with the same bits.
class Section {
 public:
  Section(const model::MagnetSystem& m, WhichMagnet which)
      : m_(m),
        second_(which == WhichMagnet::kMagnet2),
        ring_(second_ ? model::frame::Magnet2(m) : model::frame::Magnet1(m)),
        other_(second_ ? model::frame::Magnet1(m) : model::frame::Magnet2(m)),
        nearFace_(Z(0)),
        farFace_(Z(ring_.height)),
        otherBottom_(second_ ? model::frame::Magnet1Bottom(m) : model::frame::Magnet2Bottom(m)),
        otherTop_(second_ ? model::frame::Magnet1Top(m) : model::frame::Magnet2Top(m)) {}

  long double Inner() const { return ring_.holeDiameter / 2; }
  long double Outer() const { return ring_.outerDiameter / 2; }
  long double Height() const { return ring_.height; }
  long double Weight() const { return (Outer() * Outer() - Inner() * Inner()) / 2 * Height(); }

  // The frame's height at depth u.
  long double Z(long double u) const { return second_ ? m_.s / 2 + u : -m_.s / 2 - u; }

  long double At(long double x, long double u) const { return Opposing(x, Z(u)); }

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
    long double axial = ExactB12z(m_, x, z);
    if (Between(z, nearFace_, farFace_) && OnSheet(ring_, x)) {
      axial += ring_.orientation * ring_.remanence / 2;
    }
    if (Between(z, otherBottom_, otherTop_) && OnSheet(other_, x)) {
      axial -= other_.orientation * other_.remanence / 2;
    }
    return (ring_.remanence - ring_.orientation * axial) / kMu0;
  }

  static bool Between(long double z, long double a, long double b) {
    return std::fmin(a, b) < z && z < std::fmax(a, b);
  }

  const model::MagnetSystem& m_;
  bool second_;
  model::Ring ring_;
  model::Ring other_;
  long double nearFace_;
  long double farFace_;
  long double otherBottom_;
  long double otherTop_;
};

struct Point {
  long double x;
  long double u;
  long double value;
};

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
  Point At(int i, int j) const { return {xs_[i], us_[j], Value(i, j)}; }

  // Points at least as large as each of their up to 8 neighbours, largest first (in the grid's
  // order among equals).
  std::vector<Point> LocalMaxima() const {
    std::vector<Point> maxima;
    for (int i = 0; i <= cells_; ++i) {
      for (int j = 0; j <= cells_; ++j) {
        bool largest = true;
        for (int di = -1; di <= 1 && largest; ++di) {
          for (int dj = -1; dj <= 1 && largest; ++dj) {
            const int ni = i + di;
            const int nj = j + dj;
            if (ni >= 0 && ni <= cells_ && nj >= 0 && nj <= cells_) {
              largest = Value(ni, nj) <= Value(i, j);
            }
          }
        }
        if (largest) {
          maxima.push_back(At(i, j));
        }
      }
    }
    std::stable_sort(maxima.begin(), maxima.end(),
                     [](const Point& a, const Point& b) { return a.value > b.value; });
    return maxima;
  }

 private:
  std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i * (cells_ + 1) + j); }

  int cells_;
  std::vector<long double> xs_;
  std::vector<long double> us_;
  std::vector<long double> values_;
};

// Climbs from `start` by the best of the 8 compass moves, clamped to the closed cross-section,
// halving the steps whenever none gains.
Point CompassSearch(const Section& section, Point start, long double stepX, long double stepU) {
  const long double smallestX = (section.Outer() - section.Inner()) * kSmallestStep;
  const long double smallestU = section.Height() * kSmallestStep;
  Point p = start;
  for (int moves = 0; moves < kSearchMoves && (stepX > smallestX || stepU > smallestU); ++moves) {
    Point best = p;
    for (int i = -1; i <= 1; ++i) {
      for (int j = -1; j <= 1; ++j) {
        if (i == 0 && j == 0) {
          continue;
        }
        const long double x = std::clamp(p.x + i * stepX, section.Inner(), section.Outer());
        const long double u = std::clamp(p.u + j * stepU, 0.0L, section.Height());
        const long double value = section.At(x, u);
        if (value > best.value) {
          best = {x, u, value};
        }
      }
    }
    if (best.value > p.value + kSmallestGain * std::fabs(p.value)) {
      p = best;
    } else {
      stepX /= 2;
      stepU /= 2;
    }
  }
  return p;
}

Point Worst(const Section& section, const Grid& grid) {
  const std::vector<Point> maxima = grid.LocalMaxima();
  if (maxima.empty()) {  // only where Hopp is NaN everywhere, outside the preconditions
    return grid.At(0, 0);
  }
  const long double stepX = (section.Outer() - section.Inner()) / grid.Cells();
  const long double stepU = section.Height() / grid.Cells();
  Point worst = maxima.front();
  for (std::size_t k = 0; k < maxima.size() && k < kSearchStarts; ++k) {
    const Point found = CompassSearch(section, maxima[k], stepX, stepU);
    if (found.value > worst.value) {
      worst = found;
    }
  }
  return worst;
}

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
                                     long double Hcj, DemagnetisationGrid grid) {
  const Section section(m, which);
  const Grid values(section, std::clamp(grid.cells, 1, 4096));
  const Point worst = Worst(section, values);
  Demagnetisation result;
  result.worstH = worst.value;
  result.worstX = worst.x;
  result.worstZ = section.Z(worst.u) + 0.0L;  // +0, not magnet 1's -0, on the plane z = 0
  result.sharePastHcj =
      worst.value <= Hcj ? 0 : SharePast(section, values, Hcj, std::clamp(grid.depth, 0, 20));
  result.margin = Hcj - worst.value;
  result.marginPercent = 100 * result.margin / Hcj;
  result.permeance = PermeanceCoefficient(m, which);
  return result;
}

PairDemagnetisation CheckPairDemagnetisation(const model::MagnetSystem& m, long double Hcj1,
                                             long double Hcj2, DemagnetisationGrid grid) {
  return {CheckDemagnetisation(m, WhichMagnet::kMagnet1, Hcj1, grid),
          CheckDemagnetisation(m, WhichMagnet::kMagnet2, Hcj2, grid)};
}

}  // namespace exact
