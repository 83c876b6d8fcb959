#include "cli/inputs.h"

#include <cctype>

#include "cli/echo_text.h"
#include "cli/grades.h"
#include "cli/unit_number.h"
#include "core/number_text.h"

namespace cli {
namespace {

// Letters, then a digit: "N60", "YXG40".
bool LooksLikeGrade(std::string_view text) {
  const std::string trimmed = TrimFieldText(text);
  std::size_t letters = 0;
  while (letters < trimmed.size() && std::isalpha(static_cast<unsigned char>(trimmed[letters]))) {
    ++letters;
  }
  return letters > 0 && letters < trimmed.size() &&
         std::isdigit(static_cast<unsigned char>(trimmed[letters]));
}

}  // namespace

std::optional<Input> FindInput(std::string_view name) {
  for (std::size_t i = 0; i < kInputCount; ++i) {
    if (name == kInputInfo[i].name) {
      return static_cast<Input>(i);
    }
  }
  return std::nullopt;
}

Configuration ReadConfiguration(const InputTexts& texts, std::string_view prefix) {
  const auto given = [&](Input input) -> const std::optional<std::string>& {
    return texts[static_cast<std::size_t>(input)];
  };
  const auto label = [&](Input input) { return std::string(prefix) + InputName(input); };
  // A NUL byte would end the text for the C library, and the trimming would drop one at an end.
  for (std::size_t i = 0; i < kInputCount; ++i) {
    const std::optional<std::string>& text = texts[i];
    if (text && text->find('\0') != std::string::npos) {
      throw InputError(label(static_cast<Input>(i)) + ": '" + EchoText(*text) +
                       "' holds a NUL byte");
    }
  }
  if (given(Input::kS) && given(Input::kDZ)) {
    throw InputError(label(Input::kS) + " and " + label(Input::kDZ) +
                     " exclude each other: give one of them");
  }
  Configuration c;
  const auto number = [&](Input input) {
    const std::optional<std::string>& text = given(input);
    if (!text) {
      return ParseFieldNumber(kInputInfo[static_cast<std::size_t>(input)].defaultText, ".");
    }
    const bool remanence = input == Input::kBr1 || input == Input::kBr2;
    if (const auto grade = remanence ? FindGrade(*text) : std::nullopt) {
      c.notes.push_back(label(input) + " " + grade->grade + ": typical remanence " +
                        grade->remanence + " T");
      (input == Input::kBr1 ? c.grade1 : c.grade2) = grade->grade;
      return ParseFieldNumber(grade->remanence, ".");
    }
    try {
      return ReadNumberWithUnit(*text, remanence ? Quantity::kInduction : Quantity::kLength);
    } catch (const NumberTextError& error) {
      if (remanence && LooksLikeGrade(*text)) {
        throw InputError(label(input) + ": '" + EchoText(TrimFieldText(*text)) +
                         "' is neither a number nor a known grade (see --help for the grades)");
      }
      throw InputError(label(input) + ": " + error.what());
    }
  };

  model::MagnetSystem& m = c.m;
  m.D11 = number(Input::kD11);
  m.D12 = number(Input::kD12);
  m.h1 = number(Input::kH1);
  m.Br1 = number(Input::kBr1);
  const std::string orientation =
      given(Input::kOrient1) ? TrimFieldText(*given(Input::kOrient1)) : "up";
  if (orientation == "up") {
    m.Orient1 = 1;
  } else if (orientation == "down") {
    m.Orient1 = -1;
  } else {
    throw InputError(label(Input::kOrient1) + ": '" + EchoText(orientation) +
                     "' is neither up nor down");
  }
  m.D21 = number(Input::kD21);
  m.D22 = number(Input::kD22);
  m.h2 = number(Input::kH2);
  m.Br2 = number(Input::kBr2);
  if (given(Input::kDZ)) {
    c.mode = calculation::DistanceMode::kCentreDistance;
    c.entered = number(Input::kDZ);
  } else {
    c.mode = calculation::DistanceMode::kGap;
    c.entered = number(Input::kS);
  }
  m.x0 = number(Input::kX);
  m.z0 = number(Input::kZ);
  return c;
}

}  // namespace cli
