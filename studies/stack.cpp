/*
 * Sums the forces, stiffnesses and field of a stack of ring magnets. The force functions order
 * each pair with IsLowerOfPair, build its two-magnet system with PairSystem and turn the force on
 * the upper magnet round for the lower one. They do not look for overlaps themselves; that is
 * FindOverlap's task. StackFieldAt needs no pairs and adds up each ring's own contribution at the
 * point.
 */
#include "studies/stack.h"

#include <cmath>

#include "core/calculation.h"
#include "core/checks.h"
#include "core/mass.h"
#include "exact/exact.h"
#include "exact/far_field.h"
#include "exact/rim_terms.h"
#include "exact/ring_field.h"

namespace studies {

std::optional<long double> StackMagnet::Mass() const {
  if (!material || !material->density) {
    return std::nullopt;
  }
  return core::RingMass(*material->density, ring.outerDiameter, ring.holeDiameter, ring.height);
}

model::MagnetSystem PairSystem(const StackMagnet& lower, const StackMagnet& upper) {
  model::MagnetSystem m;
  m.D11 = lower.ring.holeDiameter;
  m.D12 = lower.ring.outerDiameter;
  m.h1 = lower.ring.height;
  m.Br1 = lower.ring.remanence;
  // Only the relative orientation matters: two of -1 give the same 1 as two of 1, since turning
  // both magnets over leaves their force unchanged.
  m.Orient1 = lower.ring.orientation * upper.ring.orientation;
  m.D21 = upper.ring.holeDiameter;
  m.D22 = upper.ring.outerDiameter;
  m.h2 = upper.ring.height;
  m.Br2 = upper.ring.remanence;
  // A magnet's z is its bottom face: a lower top at 0.010 and an upper z of 0.013 give a gap of
  // 0.003.
  core::calculation::StoreDistance(m, core::calculation::DistanceMode::kGap, upper.z - lower.Top());
  return m;
}

bool IsLowerOfPair(const Stack& stack, std::size_t i, std::size_t j) {
  const long double zi = stack.magnets[i].z, zj = stack.magnets[j].z;
  // The index breaks a tie in z, so that for two different magnets exactly one order holds and a
  // pair is built the same way round from either side.
  return zi < zj || (zi == zj && i < j);
}

std::optional<OverlappingPair> FindOverlap(const Stack& stack) {
  const std::size_t n = stack.magnets.size();
  for (std::size_t j = 1; j < n; ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      const bool lowerFirst = IsLowerOfPair(stack, i, j);
      const model::MagnetSystem m =
          PairSystem(stack.magnets[lowerFirst ? i : j], stack.magnets[lowerFirst ? j : i]);
      const std::optional<core::FailedCheck> failed =
          core::FindFailedCheck(m, core::calculation::DistanceMode::kGap);
      if (failed && failed->check == core::Check::kOverlap) {
        return OverlappingPair{i, j};
      }
    }
  }
  return std::nullopt;
}

PairForce PairForceOf(const StackMagnet& lower, const StackMagnet& upper) {
  const model::MagnetSystem m = PairSystem(lower, upper);
  return PairForce{exact::ExactF12(m), exact::ExactK12(m)};
}

long double ForceOn(const Stack& stack, std::size_t i) {
  long double sum = 0;
  for (std::size_t j = 0; j < stack.magnets.size(); ++j) {
    if (j == i) {
      continue;
    }
    const bool iLower = IsLowerOfPair(stack, i, j);
    const long double onUpper =
        exact::ExactF12(PairSystem(stack.magnets[iLower ? i : j], stack.magnets[iLower ? j : i]));
    sum += iLower ? -onUpper : onUpper;
  }
  return sum;
}

StackForces ForcesOf(const Stack& stack) {
  const std::size_t n = stack.magnets.size();
  StackForces out;
  out.force.assign(n, 0);
  out.stiffness.assign(n, 0);
  out.matrix.assign(n * n, 0);
  std::vector<PairForce> pairs(n * n);  // pairs[i * n + j]: the force on i from j
  // Each pair is evaluated once and stored for both magnets: 4 magnets take 6 evaluations, not 12.
  for (std::size_t j = 1; j < n; ++j) {
    for (std::size_t i = 0; i < j; ++i) {
      const bool iLower = IsLowerOfPair(stack, i, j);
      const PairForce onUpper =
          PairForceOf(stack.magnets[iLower ? i : j], stack.magnets[iLower ? j : i]);
      // The force changes sign but the stiffness does not: raising the lower magnet closes the gap
      // that raising the upper one opens, and the two reversals cancel.
      const PairForce onLower{-onUpper.force, onUpper.stiffness};
      pairs[i * n + j] = iLower ? onLower : onUpper;
      pairs[j * n + i] = iLower ? onUpper : onLower;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (j != i) {
        out.force[i] += pairs[i * n + j].force;
        out.stiffness[i] += pairs[i * n + j].stiffness;
        // Entry (i, j) is -dF_i/dz_j. With the sum on the diagonal each row adds up to 0 but for
        // rounding, as moving the whole stack together changes no force.
        out.matrix[i * n + j] = -pairs[i * n + j].stiffness;
      }
    }
    out.matrix[i * n + i] = out.stiffness[i];
  }
  return out;
}

StackInduction StackFieldAt(const Stack& stack, long double x, long double z) {
  struct Rim {
    long double weight, radius, distance;
  };
  std::vector<Rim> rims;
  StackInduction out;
  long double far = 0;
  for (const StackMagnet& magnet : stack.magnets) {
    const long double top = magnet.Top() - z;
    const long double bottom = z - magnet.z;
    out.axial += exact::RingAxial(magnet.ring, x, top, bottom);
    // The point's height above the ring's middle: for a ring from 0 to 0.010 and z = 0.020, top is
    // -0.010, bottom 0.020 and centre 0.015.
    const long double centre = (bottom - top) / 2;
    if (exact::IsFarFromRing(magnet.ring, x, centre)) {
      // Only the radial part is taken, because the axial part was already added above for near and
      // far rings alike.
      far += exact::RingFarField(magnet.ring, x, centre).radial;
      continue;
    }
    const long double weight = magnet.ring.remanence * magnet.ring.orientation;
    const auto sheet = [&](long double w, long double diameter) {
      rims.push_back({w, diameter / 2, std::fabs(top)});
      rims.push_back({-w, diameter / 2, std::fabs(bottom)});
    };
    sheet(weight, magnet.ring.outerDiameter);
    if (magnet.ring.holeDiameter > 0) {
      sheet(-weight, magnet.ring.holeDiameter);  // the hole's current runs the other way
    }
  }
  // Rims at the same radius and distance from the point have one term: their weights are added
  // first, so that opposite currents meeting at a rim cancel.
  std::vector<bool> taken(rims.size(), false);
  long double radial = 0;
  for (std::size_t i = 0; i < rims.size(); ++i) {
    if (taken[i]) {
      continue;
    }
    long double weight = rims[i].weight;
    for (std::size_t j = i + 1; j < rims.size(); ++j) {
      // The comparison is exact, so rims that differ in the last bit stay separate terms. Two
      // equal rings stacked face to face with the same orientation give +w and -w at the shared
      // rim, which add up to 0.
      if (!taken[j] && rims[j].radius == rims[i].radius && rims[j].distance == rims[i].distance) {
        weight += rims[j].weight;
        taken[j] = true;
      }
    }
    // A cancelled rim is not evaluated at all, so a term that is infinite there could not make the
    // sum NaN through 0 times infinity.
    if (weight != 0) {
      radial += weight * exact::RadialRimTerm(rims[i].radius, x, rims[i].distance);
    }
  }
  out.radial = radial + far;
  return out;
}

}  // namespace studies
