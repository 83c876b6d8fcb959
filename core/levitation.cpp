/*
 * Finds the distances at which a magnet's force carries its weight and load, and describes each
 * one. ReadLoad turns a text into a mass or a force. FloatingBalances samples the force over the
 * search range, asks ForceCrossings where it equals the weight, and fills one Balance per place in
 * parallel. Its force values come from ForceOf, which turns a failed computation into an empty
 * result so that the search can go on.
 */
#include "core/levitation.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "core/checks.h"
#include "core/distance_roots.h"
#include "core/echo_text.h"
#include "core/fp_environment.h"
#include "core/number_text.h"
#include "core/parallel.h"
#include "core/result_values.h"
#include "core/unit_number.h"

namespace core {
namespace {

Configuration AtValue(const Configuration& base, calculation::DistanceMode variable,
                      long double value) {
  Configuration c = base;
  c.mode = variable;
  c.entered = value;
  return c;
}

}  // namespace

Load ReadLoad(std::string_view text) {
  const std::string trimmed = TrimFieldText(text);
  // The size test refuses a unit with no number before it. Testing the last letter also covers kg
  // and kN.
  const auto endsWith = [&](std::string_view unit) {
    return trimmed.size() > unit.size() && trimmed.ends_with(unit);
  };
  if (endsWith("g")) {
    const long double mass = ReadNumberWithUnit(trimmed, Quantity::kMass);
    // Written with ! so that a NaN is refused too. No sign is demanded of a force below.
    if (!(mass >= 0)) {
      throw NumberTextError("'" + EchoText(trimmed) + "': a mass must be 0 or more");
    }
    return Load{mass, 0};
  }
  if (endsWith("N")) {
    return Load{0, ReadNumberWithUnit(trimmed, Quantity::kForce)};
  }
  throw NumberTextError("'" + EchoText(trimmed) +
                        "' is not a mass (g, kg) or a force (N, kN) with its unit");
}

std::optional<long double> ForceOf(const Configuration& c, const ForceLaw& law) {
  model::MagnetSystem m = c.m;
  try {
    calculation::StoreDistance(m, c.mode, c.entered);
  } catch (const ArithmeticFault&) {
    return std::nullopt;
  }
  if (FindFailedCheck(m, c.mode)) {
    return std::nullopt;
  }
  if (!law.force) {
    const ResultValues values = ComputeResultValues(m, true);
    if (values.Lost(Result::kF12)) {
      return std::nullopt;
    }
    return values[Result::kF12];
  }
  try {
    const long double force = law.force(m);
    return std::isnan(force) ? std::nullopt : std::optional<long double>(force);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Balances FloatingBalances(const Configuration& base, long double mass2, const BalanceSearch& search,
                          const ForceLaw& law) {
  Balances out;
  out.mass = mass2 + search.load.mass;
  // A load given as a force adds to the weight but not to out.mass, which the frequency below
  // uses.
  out.weight = out.mass * kStandardGravity + search.load.force;
  const ForceAlong force = [&](long double value) {
    return ForceOf(AtValue(base, search.variable, value), law);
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
  // Sized before the parallel loop, so that each task writes only its own element and nothing
  // moves.
  out.balances.resize(values.size());
  // A tenth of the range per step: 0.001 to 0.011 in 100 steps gives 0.01 / 100 / 10 = 0.00001.
  const long double h = (search.to - search.from) / static_cast<long double>(search.steps) / 10;
  ParallelFor(
      values.size(),
      [&](std::size_t i) {
        Balance& b = out.balances[i];
        const Configuration c = AtValue(base, search.variable, values[i]);
        model::MagnetSystem m = c.m;
        calculation::StoreDistance(m, c.mode, c.entered);  // derived before, at the same value
        b.value = values[i];
        b.other = calculation::OtherDistance(m, c.mode);
        // Dereferenced without a test, so ForceCrossings must give only values at which ForceOf
        // succeeds.
        b.force = *ForceOf(c, law);
        if (law.stiffness) {
          try {
            const long double k = law.stiffness(m);
            b.stiffness = std::isnan(k) ? std::nullopt : std::optional<long double>(k);
          } catch (const std::exception&) {
          }
        } else {
          b.stiffness = CentralStiffness(force, values[i], h);
        }
        // A negative stiffness has no real root, and a load of pure force may leave no mass to
        // divide by. A stiffness of 40 with a mass of 0.1 gives 20 / 6.283 = 3.18.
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

}  // namespace core
