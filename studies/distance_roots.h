// The roots of a force along a distance (the gap s or the centre distance dZ): the sign changes on
// a grid, each narrowed by bisection to neighbouring extended reals. The command line's solve and
// the floating height of a levitated magnet share it, so both give the same bits.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "core/inputs.h"

namespace studies {

// The configuration with `variable` (the gap or the centre distance) entered as `value`.
core::Configuration AtDistance(const core::Configuration& base,
                               core::calculation::DistanceMode variable, long double value);

// The force at one value of the distance; nothing where it cannot be calculated.
using ForceAlong = std::function<std::optional<long double>(long double value)>;

struct ForceSample {
  long double value = 0;
  std::optional<long double> force;
};

// The i-th of `count` values from `from` to `to`, both ends exact.
long double GridValue(long double from, long double to, std::size_t count, std::size_t i);

// The force at the steps + 1 values of the grid from `from` to `to`, calculated on `threads`
// worker threads (as for ParallelFor: 0, one per core).
std::vector<ForceSample> ForceGrid(const ForceAlong& force, long double from, long double to,
                                   std::size_t steps, unsigned threads = 0);

// Every value where the force equals `target`, increasing: each sign change of force - target
// between neighbouring grid points with a force is narrowed by bisection until its ends are
// neighbouring extended reals, and the end whose force is nearer the target is taken; a grid
// point or a midpoint whose force equals the target exactly is a value itself. A midpoint without
// a force ends its bisection at the better end so far. Two crossings within one grid step can
// cancel out and be missed. The bisections run on `threads` worker threads.
std::vector<long double> ForceCrossings(const ForceAlong& force,
                                        const std::vector<ForceSample>& grid, long double target,
                                        unsigned threads = 0);

// k = -dF/dvalue by the central difference over value - h and value + h; nothing where either
// side has no force or k is not finite.
std::optional<long double> CentralStiffness(const ForceAlong& force, long double value,
                                            long double h);

}  // namespace studies
