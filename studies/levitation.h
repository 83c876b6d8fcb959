// The floating height of a levitated magnet: the gaps where magnet 1's force on magnet 2 carries
// magnet 2's weight and a load, with the stiffness there and the frequency of small vertical
// oscillations about each stable balance.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/calculation.h"
#include "core/inputs.h"
#include "model/model.h"
#include "studies/physics.h"

namespace studies {

// Standard gravity (m/s^2), the conventional value of the CGPM (1901) and ISO 80000-3.
inline constexpr long double kStandardGravity = 9.80665L;

// What magnet 2 carries beside its own weight: a mass (kg), which also oscillates with it, or a
// force (N), which does not.
struct Load {
  long double mass = 0;
  long double force = 0;
};

// "50g", "0.2 kg": a mass, 0 or more; "2N", "0.1 kN": a force of either sign (a lift is
// negative), read with the units' decimal rules (numeric/unit_number.h). Throws NumberTextError for
// a text without one of these units, or a negative mass.
Load ReadLoad(std::string_view text);

// Where to look: the variable (the gap or the centre distance) from `from` to `to`, on a grid of
// `steps` steps first.
struct BalanceSearch {
  core::calculation::DistanceMode variable = core::calculation::DistanceMode::kGap;
  long double from = 0, to = 0;
  std::size_t steps = 1000;
  Load load;
  unsigned threads = 0;  // as for ParallelFor: 0, one per core
};

struct Balance {
  long double value = 0;  // of the variable
  long double other = 0;  // the other distance
  long double force = 0;  // F12 there (N)
  // k = -dF12/ds (N/m): the physics' own stiffness, or for the fixed rules the central difference
  // over a tenth of a grid step either side; nothing where it cannot be calculated.
  std::optional<long double> stiffness;
  // sqrt(k / mass) / (2 pi) (Hz), true pi, only where k > 0: the balance is stable.
  std::optional<long double> frequency;
};

struct Balances {
  long double mass = 0;           // floating: magnet 2 and a load given as a mass (kg)
  long double weight = 0;         // the force balanced: mass x g plus a load given as a force (N)
  std::vector<Balance> balances;  // increasing
  std::size_t gridPoints = 0, failedPoints = 0;
  std::optional<long double> firstFailure;  // the first grid value without a force
  // The largest F12 on the grid: a float needs F12 to reach the weight, so without a balance
  // this says how far short it falls (attracting magnets pull magnet 2 down: F12 < 0 above
  // magnet 1).
  std::optional<long double> largestForce;
};

// Every balance F12 = weight in the range (studies/distance_roots.h finds them), for magnet 2 of
// mass `mass2` (kg).
Balances FloatingBalances(const core::Configuration& base, long double mass2,
                          const BalanceSearch& search, Physics physics);

}  // namespace studies
