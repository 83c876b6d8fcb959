// The thirteen inputs of one configuration, named like the window's quantities, and their reading
// by the window's rules: the same order, the same number syntax, the same initial values.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculation.h"
#include "model/model.h"

namespace cli {

enum class Input { kD11, kD12, kH1, kBr1, kOrient1, kD21, kD22, kH2, kBr2, kS, kDZ, kX, kZ };
inline constexpr std::size_t kInputCount = 13;

struct InputInfo {
  const char* name;         // option name without "--", and batch column name
  const char* defaultText;  // the window's initial field text; nullptr: none (dZ)
};

// In the window's reading order, s and dZ sharing the separation field's place.
inline constexpr std::array<InputInfo, kInputCount> kInputInfo = {{
    {"D11", calculation::kInitialInputs.D11},
    {"D12", calculation::kInitialInputs.D12},
    {"h1", calculation::kInitialInputs.h1},
    {"Br1", calculation::kInitialInputs.Br1},
    {"orient1", "up"},
    {"D21", calculation::kInitialInputs.D21},
    {"D22", calculation::kInitialInputs.D22},
    {"h2", calculation::kInitialInputs.h2},
    {"Br2", calculation::kInitialInputs.Br2},
    {"s", calculation::kInitialInputs.separation},
    {"dZ", nullptr},
    {"x", calculation::kInitialInputs.x0},
    {"z", calculation::kInitialInputs.z0},
}};

inline const char* InputName(Input input) {
  return kInputInfo[static_cast<std::size_t>(input)].name;
}
std::optional<Input> FindInput(std::string_view name);

// The texts given for some inputs; the others take their initial values.
using InputTexts = std::array<std::optional<std::string>, kInputCount>;

// What the window's Calculate command has read before it derives the second distance: every
// member of the system but that one, the distance mode, and the separation entered.
struct Configuration {
  model::MagnetSystem m;
  calculation::DistanceMode mode = calculation::DistanceMode::kGap;
  long double entered = 0;
  // What the reading wants the user to know: the remanence taken for a grade.
  std::vector<std::string> notes;
  // The grades named for Br1 and Br2, for the charts' titles; empty for a number.
  std::string grade1, grade2;
};

// A text that cannot be read: the message names its input, written as `prefix` + name (the
// command line names options "--D11", a batch file names columns "D11").
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the texts in the window's order (D11, D12, h1, Br1, orient1, D21, D22, h2, Br2, s or dZ,
// x, z) with the fields' number rules, a unit allowed after each number (cli/unit_number.h) and
// a grade in place of a remanence (cli/grades.h); orient1 is "up" or "down". The first text that
// cannot be read throws InputError; so does a text for both s and dZ, before any is read.
Configuration ReadConfiguration(const InputTexts& texts, std::string_view prefix);

}  // namespace cli
