/*
 * Reads a load from text and finds where the force on magnet 2 equals the weight to be carried.
 * FloatingBalances samples the force on a grid, hands that grid to ForceCrossings to locate the
 * crossings, then works out stiffness and frequency at each one in parallel. The grid pass also
 * records failures and the largest force, which explain a search without balances.
 */
#include "studies/levitation.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "core/parallel.h"
#include "numeric/echo_text.h"
#include "numeric/fp_environment.h"
#include "numeric/number_text.h"
#include "numeric/unit_number.h"
#include "studies/distance_roots.h"

namespace studies {

Load ReadLoad(std::string_view text) {
  const std::string trimmed = numeric::TrimFieldText(text);
  const auto endsWith = [&](std::string_view unit) {
    return trimmed.size() > unit.size() && trimmed.ends_with(unit);
  };
  // The final letter covers both g and kg, and likewise N and kN below; ReadNumberWithUnit then
  // reads the whole text. A bare unit without a number fails endsWith and is refused.
  if (endsWith("g")) {
    const long double mass = numeric::ReadNumberWithUnit(trimmed, numeric::Quantity::kMass);
    // Written as a negation so that NaN is refused along with negative masses.
    if (!(mass >= 0)) {
      throw numeric::NumberTextError("'" + numeric::EchoText(trimmed) +
                                     "': a mass must be 0 or more");
    }
    return Load{mass, 0};
  }
  if (endsWith("N")) {
    return Load{0, numeric::ReadNumberWithUnit(trimmed, numeric::Quantity::kForce)};
  }
  throw numeric::NumberTextError("'" + numeric::EchoText(trimmed) +
                                 "' is not a mass (g, kg) or a force (N, kN) with its unit");
}

Balances FloatingBalances(const core::Configuration& base, long double mass2,
                          const BalanceSearch& search, Physics physics) {
  Balances out;
  out.mass = mass2 + search.load.mass;
  out.weight = out.mass * kStandardGravity + search.load.force;
  const ForceAlong force = [&](long double value) {
    return ForceOf(AtDistance(base, search.variable, value), physics);
  };
  const std::vector<ForceSample> grid =
      ForceGrid(force, search.from, search.to, search.steps, search.threads);
  out.gridPoints = grid.size();
  for (const ForceSample& s : grid) {
    if (!s.force) {
      ++out.failedPoints;
      if (!out.firstFailure) {
        out.firstFailure = s.value;
      }
    } else if (!out.largestForce || *s.force > *out.largestForce) {
      out.largestForce = *s.force;
    }
  }
  const std::vector<long double> values = ForceCrossings(force, grid, out.weight, search.threads);
  out.balances.resize(values.size());
  // A tenth of a grid step: a range of 0.01 m in 1000 steps gives h = 1e-6 m.
  const long double h = (search.to - search.from) / static_cast<long double>(search.steps) / 10;
  // Each pass writes only its own slot of the vector sized above, so the threads need no lock.
  core::ParallelFor(
      values.size(),
      [&](std::size_t i) {
        Balance& b = out.balances[i];
        const core::Configuration c = AtDistance(base, search.variable, values[i]);
        model::MagnetSystem m = c.m;
        core::calculation::StoreDistance(m, c.mode,
                                         c.entered);  // derived before, at the same value
        b.value = values[i];
        b.other = core::calculation::OtherDistance(m, c.mode);
        b.force = *ForceOf(c, physics);
        b.stiffness =
            HasStiffness(physics) ? StiffnessBy(physics, m) : CentralStiffness(force, values[i], h);
        // For example, k = 100 N/m and 0.25 kg give sqrt(400) / (2 pi), about 3.18 Hz.
        if (b.stiffness && *b.stiffness > 0 && out.mass > 0) {
          const long double f =
              std::sqrt(*b.stiffness / out.mass) / (2 * std::numbers::pi_v<long double>);
          if (std::isfinite(f)) {
            b.frequency = f;
          }
        }
      },
      search.threads);
  return out;
}

}  // namespace studies
