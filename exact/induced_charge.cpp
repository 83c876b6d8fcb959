#include "exact/induced_charge.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "exact/bulirsch_cel.h"
#include "exact/clustered_quadrature.h"
#include "exact/constants.h"
#include "exact/rim_terms.h"
#include "model/frame.h"

namespace exact {
namespace {

// A disc of radius R charged with mu0 sigma = 1 T in the plane Z below the point: mu0 H is the
// field of a semi-infinite magnet whose one face is the disc, the rim terms of a semi-infinite
// current sheet (exact/rim_terms.h), less the magnetisation inside the sheet; on the sheet itself
// (x = R) both as means of the two sides.
long double DiscRadial(long double R, long double x, long double Z) {
  return RadialRimTerm(R, x, Z);
}
// `side` is the sign of Z, or where Z is 0 the side the point lies on (0: the mean).
long double DiscAxial(long double R, long double x, long double Z, long double side) {
  const long double inside = x < R ? 0.5L : (x == R ? 0.25L : 0);
  const long double jump = side > 0 ? inside : (side < 0 ? -inside : 0);
  return jump - AxialRimTerm(R, x, Z);
}

// A band of radius R charged with 1 T, one of whose edges lies Z below the point. The band's
// potential is the integral of its rings' over the height, and its axial field the difference
// of the potentials of its edges' rings, R K(k) / (pi far) each. Its radial field is the
// difference of the edges' `radial`: the x-derivative of the rings' potential integrated over
// the height, asinh(Z / d), is the integrand of a current sheet's axial rim term with
// (x - R cos) in place of (R - x cos), and comes to (R / x) (Z K(k) / (pi far) - AxialRimTerm).
struct BandEdge {
  long double potential = 0, radial = 0;
};
BandEdge BandEdgeAt(long double R, long double x, long double Z, bool withRadial) {
  const long double far = Distance(x + R, Z), near = Distance(x - R, Z);
  const long double K = Cel(near / far, 1, 1, 1);
  const long double potential = R * K / (kPi * far);
  if (!withRadial) {
    return {potential, 0};
  }
  return {potential, R / x * (Z * K / (kPi * far) - AxialRimTerm(R, x, Z))};
}

// A piece of one magnet's face (an annulus at height `at`, radii from .. to) or side wall (a band
// of radius `at`, heights from .. to), cut into panels at `edges`.
struct Piece {
  int magnet;
  bool face;
  long double at, normal;  // normal: +1 up or outward, -1 down or toward the axis
  std::vector<long double> edges;
};

// A panel's middle, where its charge is solved for.
struct Target {
  int magnet;
  bool face;
  long double x, z, normal, area;
};

std::vector<long double> Edges(long double from, long double to, int panels) {
  std::vector<long double> edges{from};
  const long double length = to - from;
  for (int k = 1; k < panels; ++k) {
    const long double t = static_cast<long double>(k) / panels;
    edges.push_back(t <= 0.5L ? from + length * Clustered(t) : to - length * Clustered(1 - t));
  }
  edges.push_back(to);
  return edges;
}

// from .. to cut at each of `cuts` strictly inside it.
void AddPieces(std::vector<Piece>& pieces, Piece piece, long double from, long double to,
               std::array<long double, 2> cuts, int panels) {
  std::sort(cuts.begin(), cuts.end());
  for (const long double cut : cuts) {
    if (cut > from && cut < to) {
      piece.edges = Edges(from, cut, panels);
      pieces.push_back(piece);
      from = cut;
    }
  }
  piece.edges = Edges(from, to, panels);
  pieces.push_back(piece);
}

std::vector<Piece> Pieces(const model::MagnetSystem& m, int panels) {
  using namespace model::frame;
  const model::Ring rings[2] = {Magnet1(m), Magnet2(m)};
  const long double bottoms[2] = {Magnet1Bottom(m), Magnet2Bottom(m)};
  const long double tops[2] = {Magnet1Top(m), Magnet2Top(m)};
  std::vector<Piece> pieces;
  for (int i = 0; i < 2; ++i) {
    const model::Ring& self = rings[i];
    const model::Ring& other = rings[1 - i];
    const std::array<long double, 2> radii = {other.holeDiameter / 2, other.outerDiameter / 2};
    const std::array<long double, 2> heights = {bottoms[1 - i], tops[1 - i]};
    const long double inner = self.holeDiameter / 2, outer = self.outerDiameter / 2;
    AddPieces(pieces, {i, true, tops[i], 1, {}}, inner, outer, radii, panels);
    AddPieces(pieces, {i, true, bottoms[i], -1, {}}, inner, outer, radii, panels);
    AddPieces(pieces, {i, false, outer, 1, {}}, bottoms[i], tops[i], heights, panels);
    if (self.holeDiameter > 0) {
      AddPieces(pieces, {i, false, inner, -1, {}}, bottoms[i], tops[i], heights, panels);
    }
  }
  return pieces;
}

// Solves a x = b (b becomes x) by Gauss-Seidel sweeps, which converge fast where chi is small
// (each sweep gains about a factor chi), or, where they do not settle within kSweeps, by Gaussian
// elimination with partial pivoting; false if singular.
constexpr int kSweeps = 60;
bool Solve(std::vector<long double>& a, std::vector<long double>& b);

bool Iterate(const std::vector<long double>& a, std::vector<long double>& b) {
  const std::size_t n = b.size();
  std::vector<long double> x(n);
  for (std::size_t p = 0; p < n; ++p) {
    x[p] = b[p] / a[p * n + p];
  }
  for (int sweep = 0; sweep < kSweeps; ++sweep) {
    long double change = 0, largest = 0;
    for (std::size_t p = 0; p < n; ++p) {
      const long double* row = &a[p * n];
      long double sum = 0;
      for (std::size_t q = 0; q < n; ++q) {
        sum += row[q] * x[q];
      }
      const long double next = x[p] + (b[p] - sum) / row[p];
      change = std::max(change, fabsl(next - x[p]));
      largest = std::max(largest, fabsl(next));
      x[p] = next;
    }
    if (!std::isfinite(change)) {
      return false;
    }
    if (change <= 1e-15L * largest) {
      b = x;
      return true;
    }
  }
  return false;
}

// By Gaussian elimination with partial pivoting; false if singular.
bool Solve(std::vector<long double>& a, std::vector<long double>& b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    for (std::size_t i = k + 1; i < n; ++i) {
      if (fabsl(a[i * n + k]) > fabsl(a[pivot * n + k])) {
        pivot = i;
      }
    }
    if (!(fabsl(a[pivot * n + k]) > 0)) {
      return false;
    }
    if (pivot != k) {
      for (std::size_t j = 0; j < n; ++j) {
        std::swap(a[k * n + j], a[pivot * n + j]);
      }
      std::swap(b[k], b[pivot]);
    }
    for (std::size_t i = k + 1; i < n; ++i) {
      const long double factor = a[i * n + k] / a[k * n + k];
      for (std::size_t j = k + 1; j < n; ++j) {
        a[i * n + j] -= factor * a[k * n + j];
      }
      b[i] -= factor * b[k];
    }
  }
  for (std::size_t k = n; k-- > 0;) {
    long double sum = b[k];
    for (std::size_t j = k + 1; j < n; ++j) {
      sum -= a[k * n + j] * b[j];
    }
    b[k] = sum / a[k * n + k];
  }
  return true;
}

}  // namespace

PanelForce InducedChargeForce(const model::MagnetSystem& m, long double chi1, long double chi2,
                              int panels) {
  panels = std::clamp(panels, 1, kMaxQuadratureNodes);
  const std::vector<Piece> pieces = Pieces(m, panels);
  std::vector<Target> targets;
  for (const Piece& piece : pieces) {
    for (std::size_t k = 0; k + 1 < piece.edges.size(); ++k) {
      const long double a = piece.edges[k], b = piece.edges[k + 1];
      const long double middle = (a + b) / 2;
      targets.push_back(piece.face ? Target{piece.magnet, true, middle, piece.at, piece.normal,
                                            kPi * (b - a) * (b + a)}
                                   : Target{piece.magnet, false, piece.at, middle, piece.normal,
                                            2 * kPi * piece.at * (b - a)});
    }
  }
  const std::size_t n = targets.size();
  // normal[p * n + q]: the normal field at target p of panel q's unit charge, its own jump left
  // out; axial[p * n + q], the other magnet's panels' axial field, for the force.
  std::vector<long double> normal(n * n), axial(n * n);
  for (std::size_t p = 0; p < n; ++p) {
    const Target& t = targets[p];
    std::size_t q = 0;
    for (const Piece& piece : pieces) {
      const std::size_t count = piece.edges.size() - 1;
      const bool axialToo = piece.magnet != t.magnet;
      if (piece.face) {
        // On a face only the axial field is normal, on a wall only the radial one.
        // A face of the other magnet in the target's plane (magnets touching) is on the far
        // side of the target, which lies just inside its own magnet.
        const long double Z = t.z - piece.at;
        const long double side = Z != 0 ? Z : (piece.magnet != t.magnet ? -t.normal : 0);
        const auto edge = [&](long double R) {
          const long double radial = t.face || !(R > 0) ? 0 : DiscRadial(R, t.x, Z);
          const long double ax = (t.face || axialToo) && R > 0 ? DiscAxial(R, t.x, Z, side) : 0;
          return std::pair{radial, ax};
        };
        auto previous = edge(piece.edges[0]);
        for (std::size_t k = 0; k < count; ++k, ++q) {
          const auto next = edge(piece.edges[k + 1]);
          const long double fr = next.first - previous.first, fz = next.second - previous.second;
          normal[p * n + q] = t.normal * (t.face ? fz : fr);
          axial[p * n + q] = fz;
          previous = next;
        }
      } else {
        const bool withRadial = !t.face;
        BandEdge previous = BandEdgeAt(piece.at, t.x, t.z - piece.edges[0], withRadial);
        for (std::size_t k = 0; k < count; ++k, ++q) {
          const BandEdge next = BandEdgeAt(piece.at, t.x, t.z - piece.edges[k + 1], withRadial);
          const long double fz = next.potential - previous.potential;
          normal[p * n + q] = t.normal * (t.face ? fz : previous.radial - next.radial);
          // The other magnet's wall through the target (one magnet filling the other's hole):
          // the target lies just inside its own magnet, half the band's jump from the mean.
          if (withRadial && t.x == piece.at && piece.magnet != t.magnet && piece.edges[k] < t.z &&
              t.z < piece.edges[k + 1]) {
            normal[p * n + q] -= 0.5L;
          }
          axial[p * n + q] = fz;
          previous = next;
        }
      }
    }
  }
  const model::Ring rings[2] = {model::frame::Magnet1(m), model::frame::Magnet2(m)};
  const long double chi[2] = {chi1, chi2};
  // The ideal charges, their first-order change and the matrix of the panel equations.
  std::vector<long double> ideal(n), first(n), matrix(n * n);
  for (std::size_t p = 0; p < n; ++p) {
    const Target& t = targets[p];
    const model::Ring& ring = rings[t.magnet];
    ideal[p] = t.face ? t.normal * (ring.remanence * ring.orientation) : 0;
  }
  for (std::size_t p = 0; p < n; ++p) {
    const long double c = chi[targets[p].magnet];
    long double field = 0;
    for (std::size_t q = 0; q < n; ++q) {
      field += normal[p * n + q] * ideal[q];
      matrix[p * n + q] = -c * normal[p * n + q];
    }
    first[p] = c * (field - ideal[p] / 2);
    matrix[p * n + p] += 1 + c / 2;
  }
  std::vector<long double> full = ideal;
  const bool solved = Iterate(matrix, full) || Solve(matrix, full);
  // The force of magnet 1's charges a on magnet 2's charges b, as the mean of that on magnet 2's
  // panels and minus that of b on magnet 1's: the panels keep Newton's third law only to their
  // discretisation, and the mean keeps the force's symmetry under exchanging the magnets.
  const auto force = [&](const std::vector<long double>& a, const std::vector<long double>& b) {
    long double on2 = 0, on1 = 0;
    for (std::size_t p = 0; p < n; ++p) {
      const int self = targets[p].magnet;
      const std::vector<long double>& own = self == 1 ? b : a;
      const std::vector<long double>& others = self == 1 ? a : b;
      long double field = 0;
      for (std::size_t q = 0; q < n; ++q) {
        if (targets[q].magnet != self) {
          field += axial[p * n + q] * others[q];
        }
      }
      (self == 1 ? on2 : on1) += own[p] * targets[p].area * field;
    }
    return (on2 - on1) / (2 * kMu0);
  };
  PanelForce r;
  r.ideal = force(ideal, ideal);
  r.first = force(first, ideal) + force(ideal, first);
  r.full = solved ? force(full, full) : std::numeric_limits<long double>::quiet_NaN();
  return r;
}

long double ExtrapolatedRemainder(const model::MagnetSystem& m, long double chi1, long double chi2,
                                  int panels) {
  const int fine = std::clamp(panels / 2 * 2, 2, kMaxQuadratureNodes);
  const long double coarse = InducedChargeForce(m, chi1, chi2, fine / 2).Remainder();
  return (4 * InducedChargeForce(m, chi1, chi2, fine).Remainder() - coarse) / 3;
}

}  // namespace exact
