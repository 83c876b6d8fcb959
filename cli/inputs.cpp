#include "cli/inputs.h"

#include "core/number_text.h"

namespace cli {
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
  if (given(Input::kS) && given(Input::kDZ)) {
    throw InputError(label(Input::kS) + " and " + label(Input::kDZ) +
                     " exclude each other: give one of them");
  }
  const auto number = [&](Input input) {
    const std::optional<std::string>& text = given(input);
    try {
      return ParseFieldNumber(
          text ? *text : kInputInfo[static_cast<std::size_t>(input)].defaultText, ".");
    } catch (const InvalidNumberError& error) {
      throw InputError(label(input) + ": " + error.what());
    }
  };

  Configuration c;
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
    throw InputError(label(Input::kOrient1) + ": '" + orientation + "' is neither up nor down");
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
