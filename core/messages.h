// The messages of the checks and the verdict in the front ends' languages: Russian, the window's
// own texts byte for byte; English, the command line's and the Python package's default, with
// lengths in the units the user chose.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/checks.h"

namespace core {

enum class Language { kEnglish, kRussian };

// "en" or "ru"; nothing for another name.
std::optional<Language> FindLanguage(std::string_view name);

// The language named by the environment variable TOVIREL_LANG, English when it is unset or
// empty. Throws std::invalid_argument, naming the variable, for an unknown language.
Language LanguageFromEnvironment();

struct MessageStyle {
  Language language = Language::kEnglish;
  // A length in English messages, "10 mm"; empty: metres, "0.01 m". Russian messages write SI
  // numbers without units, as the window does.
  std::function<std::string(long double si)> length;
};

// The window's message, numbers with `separator` as the decimal separator.
std::string RussianCheckMessage(const FailedCheck& failed, std::string_view separator);
// In the style's language, numbers with "." and 15 digits.
std::string CheckMessage(const FailedCheck& failed, const MessageStyle& style);

// Whether the magnets attract, repel or do not interact, judged by the force on magnet 2 and the
// centre distance.
std::string VerdictText(long double force, long double dZ, Language language);

// The remanence a material gives at a temperature, in English: "<label> N42 at 80 C: remanence
// 1.2064 T" (label names the input that gave the material, name the grade: empty for a user
// material).
std::string RemanenceNote(std::string_view label, std::string_view name, long double T,
                          long double Br);
// A temperature above the material's maximum working temperature, in English.
std::string WorkingTemperatureWarning(std::string_view label, std::string_view name, long double T,
                                      long double Tmax);

// The style of the command line's and the Python package's messages, process-wide: set it before
// any calculation starts (at start-up, or under the Python lock between calls).
void SetFrontEndStyle(MessageStyle style);
const MessageStyle& FrontEndStyle();

// The message of the first failed check in the front ends' style, or nothing.
std::optional<std::string> FailedCheckMessage(const model::MagnetSystem& m,
                                              calculation::DistanceMode mode);
// The verdict in the front ends' language.
std::string FrontEndVerdict(long double force, long double dZ);

}  // namespace core
