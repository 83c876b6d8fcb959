#include "studies/physics.h"

#include <cmath>

#include "core/result_values.h"
#include "studies/exact_values.h"

namespace studies {
namespace {

std::optional<long double> NumberOrNothing(std::optional<long double> value) {
  return value && !std::isnan(*value) ? value : std::nullopt;
}

}  // namespace

std::optional<long double> ForceBy(Physics physics, const model::MagnetSystem& m) {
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
  }
  return std::nullopt;
}

bool HasStiffness(Physics physics) {
  return physics == Physics::kExact;
}

std::optional<long double> StiffnessBy(Physics physics, const model::MagnetSystem& m) {
  switch (physics) {
    case Physics::kFixedRules:
      return std::nullopt;
    case Physics::kExact:
      return NumberOrNothing(ExactStiffness(m));
  }
  return std::nullopt;
}

}  // namespace studies
