// The inputs of one calculation as Python gives them: numbers as they are, texts read as the
// window reads its fields (with "." as the decimal separator), missing ones at the window's
// initial values.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "core/calculation.h"
#include "model/model.h"

namespace package {

// In the window's reading order, s and dZ sharing the separation field's place.
enum class Input { kD11, kD12, kH1, kBr1, kOrient1, kD21, kD22, kH2, kBr2, kS, kDZ };
inline constexpr std::size_t kInputCount = 11;
inline constexpr std::array<const char*, kInputCount> kInputNames = {
    "D11", "D12", "h1", "Br1", "orient1", "D21", "D22", "h2", "Br2", "s", "dZ"};

// One input's value: not given, a number, or a text.
using Given = std::variant<std::monostate, long double, std::string>;
using GivenInputs = std::array<Given, kInputCount>;

// A system that passed the checks, with both distances derived; the field point is (0, 0).
struct CheckedSystem {
  model::MagnetSystem m;
  calculation::DistanceMode mode = calculation::DistanceMode::kGap;
};

// Why a configuration or a point cannot be calculated.
struct Refusal {
  std::string message;  // the window's message
  bool fault = false;   // a floating-point fault, not an unreadable input or a failed check
};

// Reads the inputs in the window's order (orient1: "up", "down", +1 or -1), derives the other
// distance and runs the window's checks. Fills `system` and returns nothing, or returns the
// first refusal. Runs in the calling thread's floating-point environment, which must be the
// calculation's.
std::optional<Refusal> ReadSystem(const GivenInputs& given, CheckedSystem& system);

}  // namespace package
