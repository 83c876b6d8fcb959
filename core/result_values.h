// The results of Calculate as values, without their texts, each computed or lost on its own: for
// the front ends that write numbers (the command line, the Python package), where a fault in one
// result must not take the others with it. The window keeps calculation::ComputeResults, whose
// first fault ends the command.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/calculation.h"
#include "model/model.h"
#include "numeric/fp_environment.h"

namespace core {

using calculation::Result;
inline constexpr std::size_t kResultCount = 5;

struct ResultValues {
  // In calculation::Result's order. NaN where a result is lost, and for the angle of a field
  // of 0, which has no direction (the model gives 360 there, as the window shows it).
  std::array<long double, kResultCount> value{};
  // The fault that lost a result; the magnitude and the angle are lost with either component.
  std::array<std::optional<numeric::ArithmeticFault::Kind>, kResultCount> fault;

  long double operator[](Result which) const { return value[Index(which)]; }
  bool Lost(Result which) const { return fault[Index(which)].has_value(); }
  // Both components are known and 0: B12 is 0 and the angle has no direction.
  bool NoDirection() const;
  static constexpr std::size_t Index(Result which) { return static_cast<std::size_t>(which); }
};

// The results at the field point (m.x0, m.z0) with the same bits as ComputeResults gives them,
// each model call its own calculation step, and no zero rule: a field of 0 is a result. The
// force is taken from `force` (the model's F12 when empty), or not computed when `withForce` is
// false (its value is then 0 and not lost).
ResultValues ComputeResultValues(const model::MagnetSystem& m, bool withForce,
                                 const calculation::ForceSource& force = {});

// A result's text as the window shows it, zero rules included ("0" for a component below 1e-5
// of the magnitude, for an angle within 0.001 degree, and for the components of a field of 0);
// "none (no field)" for the angle of a field of 0, and "" for a lost result.
std::string ResultText(const ResultValues& values, Result which, std::string_view separator);

inline constexpr const char* kNoDirectionText = "none (no field)";

}  // namespace core
