// The physical quantities that inputs and outputs carry, each with its own units.
#pragma once

namespace numeric {

enum class Quantity {
  kLength,
  kInduction,
  kAngle,
  kForce,
  kStiffness,
  kTemperature,
  kMass,
  kFrequency
};

}  // namespace numeric
