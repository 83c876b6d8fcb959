// The exact physics' outputs for one golden case (tests/model/golden_cases.h), with the scale
// each is compared on: the table pins them to the exact physics' stated accuracy, not to their
// last bits, so that another correct evaluation (a closed form, a series) still passes.
#pragma once

#include <algorithm>
#include <array>

#include "exact/exact.h"
#include "model/model.h"

namespace exact_golden {

inline constexpr const char* kOutputNames[] = {"ExactB12x", "ExactB12z", "ExactF12", "ExactK12"};
using Outputs = std::array<long double, std::size(kOutputNames)>;

inline Outputs ExactOutputs(const model::MagnetSystem& m) {
  return {exact::ExactB12x(m, m.x0, m.z0), exact::ExactB12z(m, m.x0, m.z0), exact::ExactF12(m),
          exact::ExactK12(m)};
}

// What a value of each output is small against: the larger remanence for a field; for the
// force Br1 Br2 / mu0 times the larger outer diameter squared, and that per diameter for the
// stiffness. A difference of 1e-15 of the scale is below what the exact physics claims.
inline Outputs Scales(const model::MagnetSystem& m) {
  const long double mu0 = 4e-7L * 3.14159265358979323846264338327950288L;
  const long double D = std::max(m.D12, m.D22);
  const long double force = m.Br1 * m.Br2 / mu0 * D * D;
  return {std::max(m.Br1, m.Br2), std::max(m.Br1, m.Br2), force, force / D};
}

}  // namespace exact_golden
