/*
 * Turns a choice of physics into a force or a stiffness, with an empty optional where there is
 * none. ForceOf and StiffnessOf start from a configuration: OfCheckedSystem derives the distance
 * and runs the checks, then hands the system to ForceBy or StiffnessBy. Those two do neither, so
 * whoever calls them directly must pass a system already derived and checked.
 */
#include "studies/physics.h"

#include <cmath>

#include "core/checks.h"
#include "core/result_values.h"
#include "numeric/fp_environment.h"
#include "studies/exact_values.h"

namespace studies {
namespace {

// Without this a NaN would count as a present value, and callers test only whether there is one.
std::optional<long double> NumberOrNothing(std::optional<long double> value) {
  return value && !std::isnan(*value) ? value : std::nullopt;
}

// `value` of the system the configuration describes, once its distances are derived and its
// checks pass.
template <class Value>
std::optional<long double> OfCheckedSystem(const core::Configuration& c, Value value) {
  // A copy, because StoreDistance writes into the system while the configuration is const.
  model::MagnetSystem m = c.m;
  try {
    core::calculation::StoreDistance(m, c.mode, c.entered);
  } catch (const numeric::ArithmeticFault&) {
    return std::nullopt;
  }
  // Comes after StoreDistance, so that the checks see the derived distance.
  if (core::FindFailedCheck(m, c.mode)) {
    return std::nullopt;
  }
  return value(m);
}

}  // namespace

std::optional<long double> ForceBy(Physics physics, const model::MagnetSystem& m,
                                   const RecoilPermeabilities& mu) {
  switch (physics) {
    case Physics::kFixedRules: {
      // As Calculate gives it: a fault inside the model's steps loses the force.
      const core::ResultValues values = core::ComputeResultValues(m, true);
      if (values.Lost(core::Result::kF12)) {
        return std::nullopt;
      }
      return values[core::Result::kF12];
    }
    case Physics::kExact:
      return NumberOrNothing(ExactForce(m));
    case Physics::kReal:
      if (const std::optional<RealForceValue> real = RealForce(m, mu)) {
        return NumberOrNothing(real->F12);
      }
      return std::nullopt;
  }
  // Reached only with a value that is none of the enumerators, since every case above returns.
  return std::nullopt;
}

bool HasStiffness(Physics physics) {
  return physics == Physics::kExact;
}

std::optional<long double> StiffnessBy(Physics physics, const model::MagnetSystem& m) {
  switch (physics) {
    case Physics::kFixedRules:
    case Physics::kReal:
      return std::nullopt;
    case Physics::kExact:
      return NumberOrNothing(ExactStiffness(m));
  }
  return std::nullopt;
}

std::optional<long double> ForceOf(const core::Configuration& c, Physics physics) {
  const RecoilPermeabilities mu = RecoilOf(c);
  return OfCheckedSystem(c, [&](const model::MagnetSystem& m) { return ForceBy(physics, m, mu); });
}

std::optional<long double> StiffnessOf(const core::Configuration& c, Physics physics) {
  return OfCheckedSystem(c, [&](const model::MagnetSystem& m) { return StiffnessBy(physics, m); });
}

}  // namespace studies
