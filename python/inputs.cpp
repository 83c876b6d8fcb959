#include "python/inputs.h"

#include "core/fp_environment.h"
#include "core/number_text.h"

namespace package {
namespace {

// An input that cannot be read; the message names it.
struct Unreadable {
  std::string message;
};

const char* InitialText(Input input) {
  const calculation::InputTexts& t = calculation::kInitialInputs;
  const std::array<const char*, kInputCount> texts = {
      t.D11, t.D12, t.h1, t.Br1, "up", t.D21, t.D22, t.h2, t.Br2, t.separation, t.separation};
  return texts[static_cast<std::size_t>(input)];
}

long double Number(const GivenInputs& given, Input input) {
  const Given& value = given[static_cast<std::size_t>(input)];
  if (const auto* number = std::get_if<long double>(&value)) {
    return *number;
  }
  const auto* text = std::get_if<std::string>(&value);
  try {
    return ParseFieldNumber(text ? *text : InitialText(input), ".");
  } catch (const InvalidNumberError& error) {
    throw Unreadable{std::string(kInputNames[static_cast<std::size_t>(input)]) + ": " +
                     error.what()};
  }
}

long double Orientation(const Given& value) {
  if (std::holds_alternative<std::monostate>(value)) {
    return 1;
  }
  if (const auto* number = std::get_if<long double>(&value)) {
    if (*number == 1 || *number == -1) {
      return *number;
    }
    throw Unreadable{"orient1: " + MessageNumberFormat(*number, ".") +
                     " is neither up (+1) nor down (-1)"};
  }
  const std::string text = TrimFieldText(std::get<std::string>(value));
  if (text == "up") {
    return 1;
  }
  if (text == "down") {
    return -1;
  }
  throw Unreadable{"orient1: '" + text + "' is neither up nor down"};
}

}  // namespace

std::optional<Refusal> ReadSystem(const GivenInputs& given, CheckedSystem& system) {
  const auto isGiven = [&](Input input) {
    return !std::holds_alternative<std::monostate>(given[static_cast<std::size_t>(input)]);
  };
  if (isGiven(Input::kS) && isGiven(Input::kDZ)) {
    return Refusal{"s and dZ exclude each other: give one of them"};
  }
  model::MagnetSystem& m = system.m;
  m = model::MagnetSystem{};
  try {
    m.D11 = Number(given, Input::kD11);
    m.D12 = Number(given, Input::kD12);
    m.h1 = Number(given, Input::kH1);
    m.Br1 = Number(given, Input::kBr1);
    m.Orient1 = Orientation(given[static_cast<std::size_t>(Input::kOrient1)]);
    m.D21 = Number(given, Input::kD21);
    m.D22 = Number(given, Input::kD22);
    m.h2 = Number(given, Input::kH2);
    m.Br2 = Number(given, Input::kBr2);
    system.mode = isGiven(Input::kDZ) ? calculation::DistanceMode::kCentreDistance
                                      : calculation::DistanceMode::kGap;
    const Input separation = isGiven(Input::kDZ) ? Input::kDZ : Input::kS;
    calculation::StoreDistance(m, system.mode, Number(given, separation));
    if (auto failed = calculation::FirstFailedCheck(m, system.mode, ".")) {
      return Refusal{std::move(*failed)};
    }
  } catch (const Unreadable& error) {
    return Refusal{error.message};
  } catch (const ArithmeticFault& fault) {
    return Refusal{fault.what(), true};
  }
  return std::nullopt;
}

}  // namespace package
