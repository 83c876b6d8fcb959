/*
 * Turns the values a front end supplies into one Configuration, or throws InputError naming the
 * input it refuses. ReadConfiguration runs a short-lived ConfigurationReader, which first refuses
 * NUL bytes and inputs that exclude each other, then reads the values in a fixed order, so the
 * order of the calls decides which error is reported and how notes are sorted. Lengths pass
 * through ReadInputNumber; a remanence first looks for a material and a temperature and may be
 * derived from them. Notes and warnings gather in the Configuration being built. Apart from that,
 * the name lookups match an input or column name exactly or suggest the one it probably misspells.
 */
#include "core/inputs.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "core/grades.h"
#include "core/messages.h"
#include "core/name_match.h"
#include "core/temperature_range.h"
#include "numeric/echo_text.h"
#include "numeric/number_text.h"
#include "numeric/unit_number.h"

namespace core {
namespace {

// Letters, then a digit: "N60", "YXG40".
bool LooksLikeGrade(std::string_view text) {
  const std::string trimmed = numeric::TrimFieldText(text);
  std::size_t letters = 0;
  while (letters < trimmed.size() && std::isalpha(static_cast<unsigned char>(trimmed[letters]))) {
    ++letters;
  }
  // Both bounds matter: "1.3T" has no leading letter and "abc" has no character left to test, so
  // neither counts. The answer only selects the wording of an error, never whether a text is
  // accepted.
  return letters > 0 && letters < trimmed.size() &&
         std::isdigit(static_cast<unsigned char>(trimmed[letters]));
}

// One magnet's inputs beside its remanence, and what they name in messages.
struct MagnetMaterial {
  Input remanence;
  // The references point into the caller's MaterialInputs, which must outlive this object; it is
  // built and used within a single ReadConfiguration call.
  const MaterialValue& material;
  const InputValue& temperature;
  const std::string& materialName;
  const std::string& temperatureName;
};

// The magnet's material from its material input or its remanence's grade; nothing for neither.
std::optional<Material> ReadMagnetMaterial(const MagnetMaterial& magnet,
                                           const InputValue& remanence, std::string_view prefix) {
  const std::string label = std::string(prefix) + magnet.materialName;
  // The material input is tried before the remanence. ReadConfiguration has already refused a
  // magnet with both, so the order here hides no conflict.
  if (const auto* text = std::get_if<std::string>(&magnet.material)) {
    if (text->find('\0') != std::string::npos) {
      throw InputError(label + ": '" + numeric::EchoText(*text) + "' holds a NUL byte");
    }
    return Labelled(label, [&] { return ReadMaterial(*text); });
  }
  if (const auto* facts = std::get_if<std::vector<MaterialFact>>(&magnet.material)) {
    return Labelled(label, [&] { return ReadMaterial(*facts); });
  }
  // A remanence text that is no grade, such as "1.3 T", yields no material and is read later as a
  // plain number.
  if (const auto* text = std::get_if<std::string>(&remanence)) {
    if (const std::optional<GradeRemanence> grade = FindGrade(*text)) {
      return grade->material;
    }
  }
  return std::nullopt;
}

// The magnet's temperature in degC: 20 when not given.
long double ReadMagnetTemperature(const MagnetMaterial& magnet, bool hasMaterial,
                                  std::string_view prefix) {
  const std::string label = std::string(prefix) + magnet.temperatureName;
  // This test comes before the one for a material, so a magnet with a bare remanence and no
  // temperature is accepted.
  if (!IsGiven(magnet.temperature)) {
    return kReferenceTemperature;
  }
  if (!hasMaterial) {
    throw InputError(label + ": a temperature needs the magnet's material: give a grade for " +
                     std::string(prefix) + InputName(magnet.remanence) + " or a " +
                     std::string(prefix) + magnet.materialName);
  }
  if (const auto* number = std::get_if<long double>(&magnet.temperature)) {
    // Written as a negated comparison so that NaN, which compares false, is refused along with
    // -273.15 itself and all below it; isfinite then catches positive infinity.
    if (!(*number > -273.15L) || !std::isfinite(*number)) {
      throw InputError(label + ": " + numeric::MessageNumberFormat(*number, ".") +
                       " C is not a temperature above absolute zero");
    }
    return *number;
  }
  // Neither empty nor a number at this point, so the variant must hold a string and std::get
  // cannot throw.
  const std::string& text = std::get<std::string>(magnet.temperature);
  if (text.find('\0') != std::string::npos) {
    throw InputError(label + ": '" + numeric::EchoText(text) + "' holds a NUL byte");
  }
  return Labelled(label, [&] { return ReadTemperature(text); });
}

}  // namespace

namespace {

// The first of `names` that `name` misspells: letter case alone first, then one edit from a
// name longer than one letter (one edit from "s", "x" or "T" is any short word: too weak a
// likeness).
template <class Names>
std::optional<std::size_t> LikelyTypoAmong(std::string_view name, const Names& names) {
  // A full pass for letter case comes before any edit is considered. For "d12", a single combined
  // pass would stop at D11, one edit away, before reaching D12, which differs only in case.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameIgnoringCase(name, names[i])) {
      return i;
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view candidate = names[i];
    if (candidate.size() > 1 && OneEditApart(name, candidate)) {
      return i;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Input> LikelyTypo(std::string_view name) {
  if (FindInput(name)) {
    return std::nullopt;
  }
  // Filled in the order of kInputInfo, which is also the order of the Input enumerators, so an
  // index found here converts straight to an Input.
  std::array<const char*, kInputCount> names{};
  for (std::size_t i = 0; i < kInputCount; ++i) {
    names[i] = kInputInfo[i].name;
  }
  if (const std::optional<std::size_t> i = LikelyTypoAmong(name, names)) {
    return static_cast<Input>(*i);
  }
  return std::nullopt;
}

std::optional<std::string_view> LikelyColumnTypo(std::string_view name) {
  if (std::find(kMaterialColumns.begin(), kMaterialColumns.end(), name) != kMaterialColumns.end()) {
    return std::nullopt;
  }
  if (FindInput(name)) {
    return std::nullopt;
  }
  std::array<const char*, kInputCount + kMaterialColumns.size()> names{};
  for (std::size_t i = 0; i < kInputCount; ++i) {
    names[i] = kInputInfo[i].name;
  }
  // The material columns take indices 13 to 18, after the inputs, so when an input and a material
  // column are equally likely the input wins.
  std::copy(kMaterialColumns.begin(), kMaterialColumns.end(), names.begin() + kInputCount);
  if (const std::optional<std::size_t> i = LikelyTypoAmong(name, names)) {
    // The view refers to a string literal, not to the local array of pointers, so it stays valid
    // after the return.
    return names[*i];
  }
  return std::nullopt;
}

std::optional<Input> FindInput(std::string_view name) {
  for (std::size_t i = 0; i < kInputCount; ++i) {
    if (name == kInputInfo[i].name) {
      return static_cast<Input>(i);
    }
  }
  return std::nullopt;
}

long double ReadInputNumber(Input input, const std::string& text, std::string_view prefix,
                            std::vector<std::string>& notes) {
  const std::string label = std::string(prefix) + InputName(input);
  const bool remanence = kInputInfo[static_cast<std::size_t>(input)].kind == InputKind::kRemanence;
  // Grades are tried before numbers, and only for a remanence. " n42 " for Br1 with prefix "--"
  // adds the note "--Br1 N42: typical remanence 1.30 T" and returns 1.30.
  if (const auto grade = remanence ? FindGrade(text) : std::nullopt) {
    notes.push_back(label + " " + grade->grade + ": typical remanence " + grade->remanence + " T");
    // Parses the same text with the same function as the grade table does for Material::Br, so
    // both hold identical bits.
    return numeric::ParseFieldNumber(grade->remanence, ".");
  }
  try {
    return numeric::ReadNumberWithUnit(
        text, remanence ? numeric::Quantity::kInduction : numeric::Quantity::kLength);
  } catch (const numeric::NumberTextError& error) {
    if (remanence && LooksLikeGrade(text)) {
      throw InputError(label, "'" + numeric::EchoText(numeric::TrimFieldText(text)) +
                                  "' is neither a number nor a known grade (see --help for the "
                                  "grades)");
    }
    throw InputError(label, error.what());
  }
}

namespace {

// Reads one set of input texts into a configuration, in the order the window reads its fields,
// so that notes come in that order and the first bad input is the one refused.
class ConfigurationReader {
 public:
  ConfigurationReader(const InputTexts& texts, std::string_view prefix,
                      const MaterialInputs& materials)
      : texts_(texts),
        prefix_(prefix),
        magnets_{{
            {Input::kBr1, materials.material1, materials.T1, materials.material1Name,
             materials.T1Name},
            {Input::kBr2, materials.material2, materials.T2, materials.material2Name,
             materials.T2Name},
        }} {}

  Configuration Read() {
    // Both refusals must precede the reading: a conflict or a NUL byte in a late input is then
    // reported ahead of a malformed number in an early one.
    RefuseNulBytes();
    RefuseExcludingInputs();
    model::MagnetSystem& m = c_.m;
    m.D11 = Number(Input::kD11);
    m.D12 = Number(Input::kD12);
    m.h1 = Number(Input::kH1);
    m.Br1 = Remanence(magnets_[0], c_.material1, c_.T1);
    // Must follow Remanence(), which fills in material1 and T1 through its reference parameters.
    c_.grade1 = c_.material1 ? c_.material1->grade : "";
    m.Orient1 = Orientation();
    m.D21 = Number(Input::kD21);
    m.D22 = Number(Input::kD22);
    m.h2 = Number(Input::kH2);
    m.Br2 = Remanence(magnets_[1], c_.material2, c_.T2);
    c_.grade2 = c_.material2 ? c_.material2->grade : "";
    // At most one of s and dZ is given by now. With neither, the mode is kGap and s takes its
    // initial text.
    if (IsGiven(Given(Input::kDZ))) {
      c_.mode = calculation::DistanceMode::kCentreDistance;
      c_.entered = Number(Input::kDZ);
    } else {
      c_.mode = calculation::DistanceMode::kGap;
      c_.entered = Number(Input::kS);
    }
    m.x0 = Number(Input::kX);
    m.z0 = Number(Input::kZ);
    // Moves the result out of the member, so Read() may be called only once per reader.
    return std::move(c_);
  }

 private:
  const InputValue& Given(Input input) const { return texts_[static_cast<std::size_t>(input)]; }
  std::string Label(Input input) const { return std::string(prefix_) + InputName(input); }

  // A NUL byte would end the text for the C library, and the trimming would drop one at an end.
  void RefuseNulBytes() const {
    // Covers the thirteen inputs only; material and temperature texts are checked for NUL bytes
    // where they are read.
    for (std::size_t i = 0; i < kInputCount; ++i) {
      const auto* text = std::get_if<std::string>(&texts_[i]);
      if (text && text->find('\0') != std::string::npos) {
        throw InputError(Label(static_cast<Input>(i)) + ": '" + numeric::EchoText(*text) +
                         "' holds a NUL byte");
      }
    }
  }

  void RefuseExcludingInputs() const {
    if (IsGiven(Given(Input::kS)) && IsGiven(Given(Input::kDZ))) {
      throw InputError(Label(Input::kS) + " and " + Label(Input::kDZ) +
                       " exclude each other: give one of them");
    }
    for (const MagnetMaterial& magnet : magnets_) {
      if (IsGiven(Given(magnet.remanence)) &&
          !std::holds_alternative<std::monostate>(magnet.material)) {
        throw InputError(Label(magnet.remanence) + " and " + std::string(prefix_) +
                         magnet.materialName +
                         " exclude each other: the material gives the remanence");
      }
    }
  }

  // A number given as such, a text read with its unit (or grade), or the input's initial text.
  long double Number(Input input) {
    const InputValue& value = Given(input);
    if (const auto* n = std::get_if<long double>(&value)) {
      return *n;
    }
    const auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) {
      const char* initial = kInputInfo[static_cast<std::size_t>(input)].defaultText;
      // The fallback "0" keeps a null default, which dZ has, away from the parser; Read() asks for
      // dZ only when it is given.
      return numeric::ParseFieldNumber(initial != nullptr ? initial : "0", ".");
    }
    return ReadInputNumber(input, *text, prefix_, c_.notes);
  }

  long double Orientation() const {
    const InputValue& value = Given(Input::kOrient1);
    if (const auto* n = std::get_if<long double>(&value)) {
      if (*n == 1 || *n == -1) {
        return *n;
      }
      throw InputError(Label(Input::kOrient1) + ": " + numeric::MessageNumberFormat(*n, ".") +
                       " is neither up (+1) nor down (-1)");
    }
    const auto* text = std::get_if<std::string>(&value);
    // An absent orientation counts as "up". Blanks around a text are dropped but case is
    // significant, so "Up" is refused.
    const std::string word = text != nullptr ? numeric::TrimFieldText(*text) : "up";
    if (word == "up") {
      return 1;
    }
    if (word == "down") {
      return -1;
    }
    throw InputError(Label(Input::kOrient1) + ": '" + numeric::EchoText(word) +
                     "' is neither up nor down");
  }

  // The remanence of a magnet with a material is the material's at the magnet's temperature.
  long double Remanence(const MagnetMaterial& magnet, std::optional<Material>& material,
                        long double& T) {
    material = ReadMagnetMaterial(magnet, Given(magnet.remanence), prefix_);
    T = ReadMagnetTemperature(magnet, material.has_value(), prefix_);
    // What goes on below is a material input, with or without a temperature, or a grade with a
    // temperature. N42 at 80 C starts from 1.30 T and loses 0.12 % per kelvin over 60 K: 1.30 x
    // 0.928 = 1.2064 T.
    if (!material || (!IsGiven(magnet.temperature) && IsGiven(Given(magnet.remanence)))) {
      return Number(magnet.remanence);  // a number, or a grade at 20 C with its usual note
    }
    // The note names the input the user actually wrote: the remanence when its grade supplied the
    // material, otherwise the material input.
    const std::string named = std::holds_alternative<std::monostate>(magnet.material)
                                  ? Label(magnet.remanence)
                                  : std::string(prefix_) + magnet.materialName;
    const std::string temperatureLabel = std::string(prefix_) + magnet.temperatureName;
    // Asked before RemanenceAt, so that a remanence is computed only for a temperature the
    // material can take. Labelled turns a ReasonError from either call into an InputError naming
    // the temperature.
    const std::optional<std::string> refusal =
        Labelled(temperatureLabel, [&] { return TemperatureRefusal(*material, T); });
    if (refusal) {
      throw InputError(temperatureLabel, *refusal);
    }
    const long double Br = Labelled(temperatureLabel, [&] { return RemanenceAt(*material, T); });
    TellOnce(c_.notes, RemanenceNote(named, material->grade, T, Br));
    for (const auto& warning : {BelowCoefficientsWarning(temperatureLabel, *material, T),
                                AboveWorkingWarning(temperatureLabel, *material, T)}) {
      if (warning) {
        TellOnce(c_.warnings, *warning);
      }
    }
    return Br;
  }

  // One input for both magnets (--material, --T) is told of once.
  static void TellOnce(std::vector<std::string>& told, std::string text) {
    // Comparing with the last entry is enough for notes: only lengths are read between the two
    // magnets, and they add none. Texts that differ in label, grade or temperature are both kept.
    if (told.empty() || told.back() != text) {
      told.push_back(std::move(text));
    }
  }

  const InputTexts& texts_;
  std::string_view prefix_;
  const std::array<MagnetMaterial, 2> magnets_;
  // Filled step by step while reading; when an input throws, the partial result is discarded with
  // the reader.
  Configuration c_;
};

}  // namespace

Configuration ReadConfiguration(const InputTexts& texts, std::string_view prefix,
                                const MaterialInputs& materials) {
  return ConfigurationReader(texts, prefix, materials).Read();
}

}  // namespace core
