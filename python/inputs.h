// The inputs of one calculation as Python gives them: numbers as they are, texts read by the
// command line's reader (core/inputs.h: the window's number rules with "." as the decimal
// separator, units, grades), missing ones at the window's initial values.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/calculation.h"
#include "core/failure.h"
#include "core/inputs.h"
#include "core/mass.h"
#include "core/messages.h"
#include "model/model.h"

namespace package {

// The core's inputs up to dZ (a system without its field point), in the window's reading order.
inline constexpr std::size_t kInputCount = static_cast<std::size_t>(core::Input::kDZ) + 1;
inline const char* InputName(std::size_t i) {
  return core::kInputInfo[i].name;
}

// One input's value: not given, a number, or a text.
using Given = core::InputValue;
using GivenInputs = std::array<Given, kInputCount>;

// A system that passed the checks, with both distances derived; the field point is (0, 0).
struct CheckedSystem {
  model::MagnetSystem m;
  core::calculation::DistanceMode mode = core::calculation::DistanceMode::kGap;
  std::vector<std::string> notes;  // the remanence taken for a grade or material
  // Each magnet's material and temperature (degC), and the warnings of the reading (a
  // temperature above a material's maximum working temperature).
  std::optional<core::Material> material1, material2;
  long double T1 = core::kReferenceTemperature, T2 = core::kReferenceTemperature;
  std::vector<std::string> warnings;
  core::MagnetMasses masses;  // where the materials give densities
};

// Why a configuration or a point cannot be calculated: the window's message, or a fault.
using Refusal = core::Failure;

// Reads the inputs like the command line (core::ReadConfiguration with the magnets' materials and
// temperatures; orient1 also +1 or -1), derives
// the other distance and runs the window's checks. Fills `system` and returns nothing, or returns
// the first refusal, its check message in `style`. Runs in the calling thread's floating-point
// environment, which must be the calculation's.
std::optional<Refusal> ReadSystem(const GivenInputs& given, CheckedSystem& system,
                                  const core::MessageStyle& style,
                                  const core::MaterialInputs& materials = {});

// The system whose eleven stored members (D11 .. Br2, s, dZ, as System keeps them) are `v`, with
// the field point (x, z).
model::MagnetSystem SystemOfMembers(const long double* v, long double x, long double z);

}  // namespace package
