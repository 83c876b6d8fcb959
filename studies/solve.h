// Solving for a distance: where the force on magnet 2 takes a value, or is strongest, as the
// gap s or the centre distance dZ runs over a range.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/inputs.h"
#include "studies/evaluation.h"
#include "studies/physics.h"

namespace studies {

struct SolveRange {
  core::calculation::DistanceMode variable;  // the gap s or the centre distance dZ
  long double from, to;
  std::size_t steps;     // of the grid on which sign changes and peaks are first looked for
  unsigned threads = 0;  // as for ParallelFor
};

struct Solution {
  std::string peak;  // "attraction" or "repulsion" for a peak; empty for a root
  long double value = 0;
  PointResult point;  // the whole calculation there
  // k = -dF12/dvalue: by central differences, or the exact force's (exact::ExactK12)
  std::optional<long double> stiffness;
};

struct SolveOutcome {
  std::vector<Solution> solutions;  // in increasing value
  std::size_t gridPoints = 0;
  std::size_t failedPoints = 0;  // grid points without a force
  std::optional<PointResult> firstFailure;
};

// Every value in the range where F12 equals `target`: each sign change of F12 - target between
// neighbouring grid points with a force is narrowed by bisection until its ends are neighbouring
// extended reals, and the end whose force is nearer the target is taken; a grid point or a
// midpoint whose force equals the target exactly is a solution itself. Two crossings within one
// grid step can cancel out and be missed. With Physics::kExact, these are the roots of the exact
// force (exact::ExactF12), narrowed the same way, with the exact stiffness (exact::ExactK12); the
// solutions' points carry both forces.
SolveOutcome SolveForForce(const core::Configuration& base, const SolveRange& range,
                           long double target, Physics physics, const core::MessageStyle& style);

// The strongest attraction and the strongest repulsion in the range (as the verdict judges them
// from the signs of F12 and dZ): the grid's best point, refined by golden-section search between
// its neighbours. A kind that does not occur in the range has no solution. With Physics::kExact,
// the peaks of the exact force, to the last bit where its exact stiffness changes sign.
SolveOutcome SolveForPeaks(const core::Configuration& base, const SolveRange& range,
                           Physics physics, const core::MessageStyle& style);

}  // namespace studies
