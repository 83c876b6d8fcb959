/*
 * Turns failed input checks, the signs of force and distance, and material temperatures into the
 * sentences users read. A FailedCheck drives the check messages: its check picks the sentence and
 * its limit, outer1 and outer2 supply the numbers, while the style's language chooses between the
 * Russian and the English wording. FailedCheckMessage joins the search for a failed check to that
 * wording. The language can be looked up by name or read from the environment.
 */
#include "core/messages.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "numeric/number_text.h"

namespace core {
namespace {

using calculation::DistanceMode;

// The outer sizes are crossed: D11 is held against outer2 and D21 against outer1, because nesting
// needs one magnet's inner diameter to take in the other magnet.
std::string RussianOverlap(const FailedCheck& f, std::string_view separator) {
  const auto M = [separator](long double value) {
    return numeric::MessageNumberFormat(value, separator);
  };
  const std::string nesting = " или D11 >= " + M(f.outer2) + " или D21 >= " + M(f.outer1);
  // The limit reads differently in the two modes. As a gap it is the lower bound beside a fixed 0;
  // as a centre distance it is symmetric, so 0.01 gives "dZ >= 0.01 или dZ <= -0.01".
  if (f.mode == DistanceMode::kGap) {
    return "Введите s >= 0 или s <= " + M(f.limit) + nesting;
  }
  return "Введите dZ >= " + M(f.limit) + " или dZ <= " + M(-f.limit) + nesting;
}

const char* Name(Check check) {
  // Indexed by the enumerator's numeric value with no bounds check, so the order must follow Check
  // exactly; an enumerator inserted in the middle would shift the names after it.
  constexpr const char* kNames[] = {"D11", "D12", "h1", "Br1", "D21", "D22", "h2", "Br2", "", "x"};
  return kNames[static_cast<int>(check)];
}

}  // namespace

// The match is exact and case-sensitive: "EN" or "en_US" gives nothing.
std::optional<Language> FindLanguage(std::string_view name) {
  if (name == "en") {
    return Language::kEnglish;
  }
  if (name == "ru") {
    return Language::kRussian;
  }
  return std::nullopt;
}

Language LanguageFromEnvironment() {
  const char* name = std::getenv("TOVIREL_LANG");
  // The null test has to come first, since getenv returns null for an unset variable and reading
  // through it would be undefined.
  if (name == nullptr || *name == '\0') {
    return Language::kEnglish;
  }
  if (const std::optional<Language> language = FindLanguage(name)) {
    return *language;
  }
  throw std::invalid_argument("TOVIREL_LANG: unknown language '" + std::string(name) +
                              "', use en or ru");
}

std::string RussianCheckMessage(const FailedCheck& f, std::string_view separator) {
  const auto M = [separator](long double value) {
    return numeric::MessageNumberFormat(value, separator);
  };
  switch (f.check) {
    case Check::kD11:
    case Check::kD21:
    case Check::kBr1:
    case Check::kBr2:
    case Check::kX:
      return std::string("Введите ") + Name(f.check) + " >= 0";
    case Check::kH1:
    case Check::kH2:
      return std::string("Введите ") + Name(f.check) + " > 0";
    // These bounds are strict and come from f.limit, whereas the cases above compare with a fixed
    // 0 and ignore it.
    case Check::kD12:
    case Check::kD22:
      return std::string("Введите ") + Name(f.check) + " > " + M(f.limit);
    case Check::kOverlap:
      return RussianOverlap(f, separator);
  }
  // Reached when f.check holds none of the values above. With no default case, a compiler can warn
  // about an enumerator left out of the switch.
  return {};
}

std::string CheckMessage(const FailedCheck& f, const MessageStyle& style) {
  if (style.language == Language::kRussian) {
    return RussianCheckMessage(f, ".");
  }
  // Calling an empty std::function throws std::bad_function_call, so the formatter is tested
  // before use.
  const auto L = [&style](long double si) {
    return style.length ? style.length(si) : numeric::MessageNumberFormat(si, ".") + " m";
  };
  const std::string name = Name(f.check);
  switch (f.check) {
    case Check::kD11:
    case Check::kD21:
    case Check::kBr1:
    case Check::kBr2:
    case Check::kX:
      return name + " must be 0 or more";
    case Check::kH1:
    case Check::kH2:
      return name + " must be greater than 0";
    // D12 and D22 part here, unlike in the Russian text, because the sentence also names the inner
    // diameter whose value is the limit.
    case Check::kD12:
      return name + " must be greater than D11 = " + L(f.limit);
    case Check::kD22:
      return name + " must be greater than D21 = " + L(f.limit);
    case Check::kOverlap: {
      const std::string nesting = ", or D11 >= " + L(f.outer2) + ", or D21 >= " + L(f.outer1);
      if (f.mode == DistanceMode::kGap) {
        return "the magnets overlap: give s >= 0 or s <= " + L(f.limit) + nesting;
      }
      // The negated limit goes through the same formatter, so style.length must cope with negative
      // lengths.
      return "the magnets overlap: give dZ >= " + L(f.limit) + " or dZ <= " + L(-f.limit) + nesting;
    }
  }
  return {};
}

std::string VerdictText(long double force, long double dZ, Language language) {
  const bool ru = language == Language::kRussian;
  // Later rules replace earlier ones, so a zero force or distance has the last word.
  std::string verdict;
  if (force < 0 && dZ > 0)
    verdict = ru ? "F < 0, dZ > 0, магниты притягиваются" : "F < 0, dZ > 0: the magnets attract";
  if (force > 0 && dZ > 0)
    verdict = ru ? "F > 0, dZ > 0, магниты отталкиваются" : "F > 0, dZ > 0: the magnets repel";
  if (force > 0 && dZ < 0)
    verdict = ru ? "F > 0, dZ < 0, магниты притягиваются" : "F > 0, dZ < 0: the magnets attract";
  if (force < 0 && dZ < 0)
    verdict = ru ? "F < 0, dZ < 0, магниты отталкиваются" : "F < 0, dZ < 0: the magnets repel";
  if (dZ == 0)
    verdict = ru ? "dZ = 0, магниты не взаимодействуют, F # 0 - погрешность расчета"
                 : "dZ = 0: the magnets do not interact; F != 0 is the calculation's error";
  if (force == 0)
    verdict = ru ? "F = 0, магниты не взаимодействуют" : "F = 0: the magnets do not interact";
  return verdict;
}

std::string RemanenceNote(std::string_view label, std::string_view name, long double T,
                          long double Br) {
  const std::string named =
      name.empty() ? std::string(label) : std::string(label) + " " + std::string(name);
  return named + " at " + numeric::MessageNumberFormat(T, ".") + " C: remanence " +
         numeric::MessageNumberFormat(Br, ".") + " T";
}

// Makes no comparison itself: the caller must already have found T above Tmax.
std::string WorkingTemperatureWarning(std::string_view label, std::string_view name, long double T,
                                      long double Tmax) {
  return std::string(label) + " " + numeric::MessageNumberFormat(T, ".") + " C is above " +
         std::string(name) + "'s maximum working temperature, " +
         numeric::MessageNumberFormat(Tmax, ".") +
         " C: the magnet may lose part of its magnetisation for good";
}

std::optional<std::string> FailedCheckMessage(const model::MagnetSystem& m, DistanceMode mode,
                                              const MessageStyle& style) {
  if (const std::optional<FailedCheck> failed = FindFailedCheck(m, mode)) {
    return CheckMessage(*failed, style);
  }
  return std::nullopt;
}

}  // namespace core
