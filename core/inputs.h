// The thirteen inputs of one configuration, named like the window's quantities, and their reading
// by the window's rules: the same order, the same number syntax, the same initial values.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/calculation.h"
#include "core/materials.h"
#include "model/model.h"
#include "numeric/reason_error.h"

namespace core {

enum class Input { kD11, kD12, kH1, kBr1, kOrient1, kD21, kD22, kH2, kBr2, kS, kDZ, kX, kZ };
inline constexpr std::size_t kInputCount = 13;

// What an input holds: a length and a remanence take a number with a unit (a remanence also a
// grade), the orientation "up" or "down".
enum class InputKind { kLength, kRemanence, kOrientation };

struct InputInfo {
  const char* name;         // option name without "--", batch column name, Python keyword
  const char* defaultText;  // the window's initial field text; nullptr: none (dZ)
  InputKind kind;
};

// In the window's reading order, s and dZ sharing the separation field's place.
inline constexpr std::array<InputInfo, kInputCount> kInputInfo = {{
    {"D11", calculation::kInitialInputs.D11, InputKind::kLength},
    {"D12", calculation::kInitialInputs.D12, InputKind::kLength},
    {"h1", calculation::kInitialInputs.h1, InputKind::kLength},
    {"Br1", calculation::kInitialInputs.Br1, InputKind::kRemanence},
    {"orient1", "up", InputKind::kOrientation},
    {"D21", calculation::kInitialInputs.D21, InputKind::kLength},
    {"D22", calculation::kInitialInputs.D22, InputKind::kLength},
    {"h2", calculation::kInitialInputs.h2, InputKind::kLength},
    {"Br2", calculation::kInitialInputs.Br2, InputKind::kRemanence},
    {"s", calculation::kInitialInputs.separation, InputKind::kLength},
    {"dZ", nullptr, InputKind::kLength},
    {"x", calculation::kInitialInputs.x0, InputKind::kLength},
    {"z", calculation::kInitialInputs.z0, InputKind::kLength},
}};

inline const char* InputName(Input input) {
  return kInputInfo[static_cast<std::size_t>(input)].name;
}
std::optional<Input> FindInput(std::string_view name);

// The input that `name` most likely misspells: one whose name is one edit away (a character
// inserted, deleted or replaced, or two neighbours swapped), compared without regard to letter
// case; nothing for an input's own name or a name that resembles none.
std::optional<Input> LikelyTypo(std::string_view name);

// The columns of a table of configurations (a batch file, a Python table) beside the inputs:
// each magnet's material and temperature, and, as the options --material and --T, one of each
// for both magnets.
inline constexpr std::array<const char*, 6> kMaterialColumns = {"material1", "material2", "T1",
                                                                "T2",        "material",  "T"};
// The input or material column that a table's column `name` most likely misspells, by
// LikelyTypo's rule; nothing for the name of one.
std::optional<std::string_view> LikelyColumnTypo(std::string_view name);

// One input as a front end gives it: not given (the initial value), a number taken as it is (the
// orientation as +1 or -1), or a text read like the window's field.
using InputValue = std::variant<std::monostate, long double, std::string>;
using InputTexts = std::array<InputValue, kInputCount>;

inline bool IsGiven(const InputValue& value) {
  return !std::holds_alternative<std::monostate>(value);
}

// What the window's Calculate command has read before it derives the second distance: every
// member of the system but that one, the distance mode, and the separation entered.
struct Configuration {
  model::MagnetSystem m;
  calculation::DistanceMode mode = calculation::DistanceMode::kGap;
  long double entered = 0;
  // What each magnet is made of: a grade's facts or a user material; nothing when its remanence
  // is a bare number. The remanences in `m` are the materials' at these temperatures (degC).
  std::optional<Material> material1, material2;
  long double T1 = kReferenceTemperature, T2 = kReferenceTemperature;
  // What the reading wants the user to know: the remanence taken for a grade or material.
  std::vector<std::string> notes;
  // What the user should heed: a temperature above a material's maximum working temperature, or
  // below the coldest its coefficients are quoted for.
  std::vector<std::string> warnings;
  // The grades named for Br1 and Br2 (or as a material), for the charts' titles; empty for a
  // number or a user material.
  std::string grade1, grade2;
};

// A magnet's material as a front end gives it: not given, a text ("Br=1.25T,Hcj=900kA/m" or a
// grade's name; core::ReadMaterial), or its facts one by one.
using MaterialValue = std::variant<std::monostate, std::string, std::vector<MaterialFact>>;

// The inputs beside the thirteen, named material1, material2, T1 and T2: each magnet's material
// and temperature (a text with its unit, core::ReadTemperature, or a number in degC).
struct MaterialInputs {
  MaterialValue material1 = {}, material2 = {};
  InputValue T1 = {}, T2 = {};
  // How messages name them, after the prefix: a front end that sets both magnets' from one
  // input ("--T") names that one.
  std::string material1Name = "material1", material2Name = "material2";
  std::string T1Name = "T1", T2Name = "T2";
};

// A text that cannot be read: the message names its input, written as `prefix` + name (the
// command line names options "--D11", a batch file names columns "D11"). Made from a subject and
// a reason, what() is "subject: reason", and the front end may name the subject its own way.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  InputError(const std::string& subject, const std::string& reason)
      : std::runtime_error(subject + ": " + reason), subject_(subject), reason_(reason) {}
  // Empty for an error made from a whole message.
  const std::string& Subject() const { return subject_; }
  const std::string& Reason() const { return reason_; }
  // The same reason for another name of the subject ("--T1" for "T1").
  InputError Relabelled(const std::string& subject) const {
    return reason_.empty() ? *this : InputError(subject, reason_);
  }

 private:
  std::string subject_, reason_;
};

// `read()`'s value, or its reason (numeric::ReasonError) as an Error (InputError or one derived
// from it) naming `subject`.
template <class Error = InputError, class Read>
decltype(auto) Labelled(const std::string& subject, Read&& read) {
  try {
    return read();
  } catch (const numeric::ReasonError& error) {
    throw Error(subject, error.what());
  }
}

// Reads the values in the window's order (D11, D12, h1, Br1, orient1, D21, D22, h2, Br2, s or dZ,
// x, z): texts with the fields' number rules, a unit allowed after each number
// (numeric/unit_number.h) and a grade in place of a remanence (core/grades.h); orient1 is "up" or
// "down" (+1 or -1 as a number). The first value that cannot be read throws InputError; so does a
// value for both s and dZ, before any is read. Every front end reads its inputs through this.
//
// A magnet's material is its material input or, when its remanence names a grade, the grade's;
// giving both a material and a remanence throws, before any is read. Its remanence is then
// RemanenceAt(material, T), and a note says so ("--Br1 N42 at 80 C: remanence 1.2064 T"); a
// temperature without a material throws, as does one the material cannot take
// (core::TemperatureRefusal); one below the coldest temperature of its coefficients or above its
// maximum working temperature adds a warning. Without temperatures and materials the result keeps
// every bit it had.
Configuration ReadConfiguration(const InputTexts& texts, std::string_view prefix,
                                const MaterialInputs& materials = {});

// One length or remanence text read as ReadConfiguration reads it; a grade's note is appended to
// `notes`. Throws InputError naming prefix + the input's name.
long double ReadInputNumber(Input input, const std::string& text, std::string_view prefix,
                            std::vector<std::string>& notes);

}  // namespace core
