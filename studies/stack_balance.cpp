/*
 * Finds the heights at which the free magnets balance, working on its own copy of the stack whose
 * heights are the current guess. BalanceStack builds a Balancer, which gathers the weights and the
 * order along the rod, then alternates two searches: each free magnet moved alone to a sign change
 * of its residual, then Newton's method on all of them together. Both write trial heights straight
 * into the copy, because the force functions read them there, and put back a chosen height when
 * done. Once Newton succeeds, the stiffness matrix at the final heights gives the stability and
 * the frequencies.
 */
#include "studies/stack_balance.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>

#include "numeric/number_text.h"
#include "studies/distance_roots.h"

namespace studies {
namespace {

// Newton's rounds, and the halvings of one step.
constexpr int kNewtonSteps = 100;
// The scale is halved after each failed trial, so the last of the 40 trials takes the first step
// times 2^-39, about 2e-12.
constexpr int kHalvings = 40;
// Rounds of single balances and Newton before giving up.
constexpr int kRounds = 8;

std::string Number(long double value) {
  return numeric::MessageNumberFormat(value, ".");
}

// Whether the rings' walls meet when seen along the axis, so that neither can pass the other.
// Diameters 0/10 mm and 12/20 mm give 0 < 20 but not 12 < 10, so the disc slides through the hole.
// The comparisons are strict: equal diameters do not block.
bool RadiallyOverlap(const StackMagnet& a, const StackMagnet& b) {
  return a.ring.holeDiameter < b.ring.outerDiameter && b.ring.holeDiameter < a.ring.outerDiameter;
}

// One solve. The constructor fixes weights and order from the starting heights, and Run moves the
// free magnets. weight_ and mass_ are indexed as the stack is, while vectors over the free magnets
// follow free_, so free_[a] leads from one to the other.
class Balancer {
 public:
  Balancer(const Stack& stack, long double from, long double to, std::size_t steps)
      : s_(stack), from_(from), to_(to), steps_(std::max<std::size_t>(steps, 1)) {
    const std::size_t n = s_.magnets.size();
    weight_.assign(n, 0);
    mass_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const StackMagnet& m = s_.magnets[i];
      if (!m.free) {
        continue;
      }
      const std::optional<long double> mass = m.Mass();
      if (!mass) {
        throw BalanceError(m.name +
                           " is free, but its weight is unknown: give a grade for its Br "
                           "or a material with rho");
      }
      free_.push_back(i);
      // A load given as a mass adds inertia as well as weight; one given as a force adds to the
      // weight alone and so leaves the oscillating mass as it is.
      mass_[i] = *mass + m.load.mass;
      weight_[i] = mass_[i] * kStandardGravity + m.load.force;
      if (!std::isfinite(weight_[i])) {
        throw BalanceError(m.name + ": its weight and load are beyond the largest number");
      }
    }
    std::sort(free_.begin(), free_.end(),
              [&](std::size_t a, std::size_t b) { return s_.magnets[a].z < s_.magnets[b].z; });
    // The rod keeps the order in which the file stacks the magnets that it threads.
    for (std::size_t a = 0; a < n; ++a) {
      // Pairs of two fixed magnets are left out, since neither moves. The order is read once, from
      // the starting heights, and Room and Feasible both hold to it.
      for (std::size_t b = 0; b < n; ++b) {
        if (a != b && RadiallyOverlap(s_.magnets[a], s_.magnets[b]) && IsLowerOfPair(s_, a, b) &&
            (s_.magnets[a].free || s_.magnets[b].free)) {
          below_.emplace_back(a, b);
        }
      }
    }
  }

  StackBalance Run() {
    if (free_.empty()) {
      throw BalanceError("no magnet of the stack is free (\"free\": true)");
    }
    for (std::size_t i : free_) {
      const StackMagnet& m = s_.magnets[i];
      if (m.z < from_ || m.z > to_) {
        throw BalanceError(m.name + " starts at z = " + Number(m.z) + " m, outside the range " +
                           Number(from_) + " .. " + Number(to_) + " m of --from and --to");
      }
    }
    // Newton accepts only steps that lower the largest residual, so a failed attempt leaves
    // heights no worse than it was given, and the next round searches from there.
    for (int round = 0; round < kRounds; ++round) {
      for (std::size_t i : free_) {
        BalanceAlone(i);
      }
      if (Newton()) {
        return Result();
      }
    }
    throw BalanceError(
        "no common balance of the free magnets found from the file's heights: the "
        "largest unbalanced force left is " +
        Number(LargestResidual()) + " N");
  }

 private:
  // Positive where the others push up harder than the weight pulls down. ForceOn gives the same
  // bits as ForcesOf, so this agrees with the residuals that Newton and Result form from ForcesOf.
  long double Residual(std::size_t i) const { return ForceOn(s_, i) - weight_[i]; }

  long double LargestResidual() const {
    long double largest = 0;
    for (std::size_t i : free_) {
      largest = std::max(largest, std::fabs(Residual(i)));
    }
    return largest;
  }

  // The range of magnet i's bottom face with the others where they are.
  std::pair<long double, long double> Room(std::size_t i) const {
    // The bounds are for the bottom face, hence the magnet's own height taken off below an upper
    // neighbour. With a range of 0 .. 0.1 m, a lower top at 0.02, an upper bottom at 0.06 and a
    // height of 0.01, the room is 0.02 .. 0.05 m.
    long double low = from_, high = to_;
    for (const auto& [a, b] : below_) {
      if (b == i) {
        low = std::max(low, s_.magnets[a].Top());
      } else if (a == i) {
        high = std::min(high, s_.magnets[b].z - s_.magnets[i].ring.height);
      }
    }
    return {low, high};
  }

  // Magnet i at the balance of its own force with the others held: the sign change of
  // Fz - weight on the grid of its room where the force falls as it rises (stable) nearest its
  // height, else the nearest of any.
  void BalanceAlone(std::size_t i) {
    StackMagnet& magnet = s_.magnets[i];
    const auto [low, high] = Room(i);
    if (!(low <= high)) {
      throw BalanceError(magnet.name + " has no room between its neighbours on the axis in " +
                         Number(from_) + " .. " + Number(to_) + " m");
    }
    // Kept apart because each evaluation below overwrites the magnet's height, while "nearest" is
    // measured from where it began.
    const long double start = magnet.z;
    const ForceAlong residual = [&](long double z) -> std::optional<long double> {
      magnet.z = z;
      return Residual(i);
    };
    // A room of one single height has nothing to divide, so a finer grid would repeat one sample.
    const std::size_t steps = low == high ? 1 : steps_;
    std::vector<ForceSample> grid;
    for (std::size_t k = 0; k <= steps; ++k) {
      const long double z = GridValue(low, high, steps + 1, k);
      grid.push_back({z, residual(z)});
    }
    std::optional<long double> best;
    bool bestStable = false;
    for (std::size_t k = 0; k + 1 < grid.size(); ++k) {
      const long double a = *grid[k].force, b = *grid[k + 1].force;
      // A zero at one end counts as a crossing; zeros at both ends show no change of sign and are
      // passed over.
      if (!((a >= 0 && b <= 0) || (a <= 0 && b >= 0)) || (a == 0 && b == 0)) {
        continue;
      }
      // A residual going from 0.2 N to -0.1 N as the magnet rises pushes it back either way; the
      // reverse drives it further off.
      const bool stable = a >= b;
      const long double z = Bisect(residual, grid[k].value, grid[k + 1].value, a);
      // The first stable crossing displaces an unstable one however near that is; distance decides
      // only between two of the same sort.
      if (!best || (stable && !bestStable) ||
          (stable == bestStable && std::fabs(z - start) < std::fabs(*best - start))) {
        best = z;
        bestStable = stable;
      }
    }
    if (!best) {
      // The samples are net of the weight, so the message adds it back: residuals of -0.5 .. -0.2
      // N against 0.5 N are reported as forces of 0 .. 0.3 N.
      long double least = *grid[0].force, most = least;
      for (const ForceSample& sample : grid) {
        least = std::min(least, *sample.force);
        most = std::max(most, *sample.force);
      }
      magnet.z = start;
      throw BalanceError(
          magnet.name + " cannot float with its bottom face between " + Number(low) + " and " +
          Number(high) + " m: the others' force on it ranges from " + Number(least + weight_[i]) +
          " to " + Number(most + weight_[i]) +
          " N there with the other magnets where they are, against its weight and load of " +
          Number(weight_[i]) + " N" +
          (least + weight_[i] > weight_[i]
               ? ": it is pushed up harder everywhere (a wider range lets it rise further)"
               : ": it is never carried (like poles must face for the magnets to repel, and the "
                 "range must reach where they push hard enough)"));
    }
    // The last trial height need not be the chosen one, so it is written back before the next
    // magnet is judged against this one.
    magnet.z = *best;
  }

  // Narrows a sign change to neighbouring extended reals; the end with the smaller residual.
  static long double Bisect(const ForceAlong& f, long double a, long double b, long double fa) {
    long double fb = *f(b);
    if (fa == 0) {
      return a;
    }
    // The residual at a keeps its sign throughout, so the crossing stays between a and b. The loop
    // ends when rounding puts the midpoint on an end, that is when no number lies between them.
    while (true) {
      const long double mid = a + (b - a) / 2;
      if (mid == a || mid == b) {
        break;
      }
      const long double fm = *f(mid);
      if (fm == 0) {
        return mid;
      }
      if ((fm > 0) == (fa > 0)) {
        a = mid;
        fa = fm;
      } else {
        b = mid;
        fb = fm;
      }
    }
    return std::fabs(fa) <= std::fabs(fb) ? a : b;
  }

  // Newton's method on every free magnet together: K dz = residual. True once the heights stop
  // moving with the residuals no larger than their last steps allow.
  bool Newton() {
    const std::size_t n = s_.magnets.size(), f = free_.size();
    long double current = LargestResidual();
    for (int step = 0; step < kNewtonSteps; ++step) {
      if (current == 0) {
        return true;
      }
      const StackForces forces = ForcesOf(s_);
      std::vector<long double> K(f * f), r(f);
      for (std::size_t a = 0; a < f; ++a) {
        // K is -dF/dz, so a step dz changes the force to about F - K dz; making that equal to the
        // weight gives K dz = F - weight. For one magnet with K = 50 N/m and 0.1 N too much force,
        // it rises 0.002 m.
        r[a] = forces.force[free_[a]] - weight_[free_[a]];
        for (std::size_t b = 0; b < f; ++b) {
          K[a * f + b] = forces.matrix[free_[a] * n + free_[b]];
        }
      }
      std::vector<long double> dz;
      if (!Solve(K, r, dz)) {
        return false;
      }
      const std::vector<long double> z0 = Heights();
      bool better = false, moved = false;
      // The starting scale already keeps range and order, and halving only shortens the step, so
      // no trial needs checking again. A scale of 0 skips the trials altogether.
      long double scale = Feasible(z0, dz);
      for (int halving = 0; halving < kHalvings && scale > 0; ++halving, scale /= 2) {
        moved = false;
        for (std::size_t a = 0; a < f; ++a) {
          const long double z = z0[a] + scale * dz[a];
          moved |= z != z0[a];
          s_.magnets[free_[a]].z = z;
        }
        // The step has become too small to change any height in long double, so more halvings
        // would repeat the same forces.
        if (!moved) {
          break;
        }
        const long double next = LargestResidual();
        if (next < current) {
          current = next;
          better = true;
          break;
        }
      }
      if (!better) {
        // The failed trials left their heights in the stack; without this the caller would go on
        // from the last of them.
        SetHeights(z0);
        // No step lowers the residual: the heights are as good as the force's rounding allows,
        // if the step Newton asks for is within a few units in the last place.
        return Converged(z0, dz);
      }
    }
    return false;
  }

  // Judges the full Newton step, not the shortened one. The tolerance scales with height and size:
  // z = 0.02 m, a ring 0.005 m high and 0.02 m across give 0.045 m, so 4.5e-14 m. A NaN step fails
  // the negated test.
  bool Converged(const std::vector<long double>& z, const std::vector<long double>& dz) const {
    for (std::size_t a = 0; a < z.size(); ++a) {
      const StackMagnet& m = s_.magnets[free_[a]];
      const long double size = std::fabs(z[a]) + m.ring.height + m.ring.outerDiameter;
      if (!(std::fabs(dz[a]) <= 1e-12L * size)) {
        return false;
      }
    }
    return true;
  }

  // The largest part of the step that keeps the magnets in their range and order.
  long double Feasible(const std::vector<long double>& z0,
                       const std::vector<long double>& dz) const {
    long double scale = 1;
    // Cuts the scale where a move would use up more than its room: 0.01 m of room against a move
    // of 0.04 m gives 0.25. Moves away from a bound are ignored, and a room below 0 gives 0.
    const auto limit = [&](long double room, long double move) {
      if (move > 0 && room < move * scale) {
        scale = std::max(0.0L, room / move);
      }
    };
    for (std::size_t a = 0; a < free_.size(); ++a) {
      limit(to_ - z0[a], dz[a]);
      limit(z0[a] - from_, -dz[a]);
    }
    for (const auto& [lo, hi] : below_) {
      const long double gap = s_.magnets[hi].z - s_.magnets[lo].Top();
      // Only the closing speed matters: the lower magnet's rise less the upper's. Two magnets
      // rising together are not limited.
      limit(gap, Move(lo, dz) - Move(hi, dz));
    }
    return scale;
  }

  // The step of magnet i by its index in the stack; a fixed magnet has no entry in dz and moves by
  // 0.
  long double Move(std::size_t i, const std::vector<long double>& dz) const {
    for (std::size_t a = 0; a < free_.size(); ++a) {
      if (free_[a] == i) {
        return dz[a];
      }
    }
    return 0;
  }

  std::vector<long double> Heights() const {
    std::vector<long double> z;
    for (std::size_t i : free_) {
      z.push_back(s_.magnets[i].z);
    }
    return z;
  }
  void SetHeights(const std::vector<long double>& z) {
    for (std::size_t a = 0; a < free_.size(); ++a) {
      s_.magnets[free_[a]].z = z[a];
    }
  }

  // Gaussian elimination with partial pivoting; false for a singular matrix.
  static bool Solve(std::vector<long double> K, std::vector<long double> r,
                    std::vector<long double>& x) {
    const std::size_t f = r.size();
    for (std::size_t c = 0; c < f; ++c) {
      std::size_t pivot = c;
      for (std::size_t row = c + 1; row < f; ++row) {
        if (std::fabs(K[row * f + c]) > std::fabs(K[pivot * f + c])) {
          pivot = row;
        }
      }
      // The negated comparison refuses a NaN pivot together with a zero one, and an infinite
      // stiffness is refused too, so none of them is divided by.
      if (!(std::fabs(K[pivot * f + c]) > 0) || !std::isfinite(K[pivot * f + c])) {
        return false;
      }
      for (std::size_t k = 0; k < f; ++k) {
        std::swap(K[c * f + k], K[pivot * f + k]);
      }
      std::swap(r[c], r[pivot]);
      for (std::size_t row = c + 1; row < f; ++row) {
        const long double factor = K[row * f + c] / K[c * f + c];
        for (std::size_t k = c; k < f; ++k) {
          K[row * f + k] -= factor * K[c * f + k];
        }
        r[row] -= factor * r[c];
      }
    }
    x.assign(f, 0);
    // Back substitution from the last unknown. The decrement sits in the condition because an
    // unsigned index can never fall below 0.
    for (std::size_t c = f; c-- > 0;) {
      long double sum = r[c];
      for (std::size_t k = c + 1; k < f; ++k) {
        sum -= K[c * f + k] * x[k];
      }
      x[c] = sum / K[c * f + c];
    }
    return true;
  }

  StackBalance Result() const {
    StackBalance out;
    out.stack = s_;
    out.forces = ForcesOf(s_);
    out.free = free_;
    // Back to the stack's order, since free_ runs by starting height. The matrices below are built
    // from out.free, not free_, to match.
    std::sort(out.free.begin(), out.free.end());
    out.weight = weight_;
    out.mass = mass_;
    const std::size_t n = s_.magnets.size(), f = out.free.size();
    std::vector<long double> K(f * f), scaled(f * f);
    for (std::size_t a = 0; a < f; ++a) {
      out.largestResidual = std::max(
          out.largestResidual, std::fabs(out.forces.force[out.free[a]] - weight_[out.free[a]]));
      for (std::size_t b = 0; b < f; ++b) {
        K[a * f + b] = out.forces.matrix[out.free[a] * n + out.free[b]];
        // Dividing row and column by the square roots of the masses keeps the matrix symmetric, as
        // the Jacobi method needs, and its eigenvalues are the squared angular frequencies.
        scaled[a * f + b] =
            K[a * f + b] / std::sqrt(mass_[out.free[a]]) / std::sqrt(mass_[out.free[b]]);
      }
    }
    out.eigenvalues = SymmetricEigenvalues(K, f);
    out.stable = std::all_of(out.eigenvalues.begin(), out.eigenvalues.end(),
                             [](long double e) { return e > 0; });
    if (out.stable) {
      for (const long double w2 : SymmetricEigenvalues(scaled, f)) {
        // Rounding could take a tiny eigenvalue below 0, hence the clamp. One magnet of 0.01 kg on
        // 39.48 N/m has w2 = 3948, so about 62.83 rad/s or 10 Hz.
        out.frequencies.push_back(std::sqrt(std::max(w2, 0.0L)) /
                                  (2 * std::numbers::pi_v<long double>));
      }
    }
    return out;
  }

  // Cyclic Jacobi rotations until the off-diagonal part vanishes; increasing.
  static std::vector<long double> SymmetricEigenvalues(std::vector<long double> A, std::size_t f) {
    for (int sweep = 0; sweep < 100; ++sweep) {
      long double off = 0, diagonal = 0;
      for (std::size_t p = 0; p < f; ++p) {
        diagonal += A[p * f + p] * A[p * f + p];
        for (std::size_t q = p + 1; q < f; ++q) {
          off += A[p * f + q] * A[p * f + q];
        }
      }
      // Both sums are of squares, so 1e-36 means off-diagonal entries about 1e-18 of the diagonal
      // ones. The negated test also stops on NaN.
      if (!(off > 1e-36L * diagonal)) {
        break;
      }
      for (std::size_t p = 0; p < f; ++p) {
        for (std::size_t q = p + 1; q < f; ++q) {
          const long double apq = A[p * f + q];
          if (apq == 0) {
            continue;
          }
          // t is the smaller of the two tangents that make entry (p, q) vanish, so the rotation is
          // at most 45 degrees. For rows (2, 1) and (1, 2), theta = 0 and t = 1, which leaves 1
          // and 3 on the diagonal.
          const long double theta = (A[q * f + q] - A[p * f + p]) / (2 * apq);
          const long double t =
              (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
          const long double c = 1 / std::sqrt(t * t + 1), s = t * c;
          for (std::size_t k = 0; k < f; ++k) {
            const long double akp = A[k * f + p], akq = A[k * f + q];
            A[k * f + p] = c * akp - s * akq;
            A[k * f + q] = s * akp + c * akq;
          }
          // The columns were rotated first; rotating the rows of that result completes the
          // similarity transform, which keeps the eigenvalues.
          for (std::size_t k = 0; k < f; ++k) {
            const long double apk = A[p * f + k], aqk = A[q * f + k];
            A[p * f + k] = c * apk - s * aqk;
            A[q * f + k] = s * apk + c * aqk;
          }
        }
      }
    }
    std::vector<long double> values;
    for (std::size_t p = 0; p < f; ++p) {
      values.push_back(A[p * f + p]);
    }
    std::sort(values.begin(), values.end());
    return values;
  }

  // A copy, so the caller's stack keeps its heights while this one takes every trial.
  Stack s_;
  long double from_, to_;
  std::size_t steps_;
  std::vector<std::size_t> free_;
  std::vector<long double> weight_, mass_;
  std::vector<std::pair<std::size_t, std::size_t>> below_;  // (lower, upper) threaded together
};

}  // namespace

StackBalance BalanceStack(const Stack& stack, long double from, long double to, std::size_t steps) {
  return Balancer(stack, from, to, steps).Run();
}

}  // namespace studies
