/*
 * Turns a material's text or facts into a checked Material and derives its remanence and
 * coercivity at a temperature. A text is first tried as a grade name; otherwise it is split at
 * commas into pairs for the ReadMaterial that takes facts. That one finds each key in kKeys, lets
 * ReadFact choose the reader for a text value, and tests the values against each other once all
 * are read. Text that cannot be read ends in MaterialTextError, a fact missing from a calculation
 * in MaterialError.
 */
#include "core/materials.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>

#include "core/grades.h"
#include "core/name_match.h"
#include "numeric/echo_text.h"
#include "numeric/number_text.h"
#include "numeric/unit_number.h"

namespace core {
namespace {

// Kelvin minus this, in hundredths, is degrees Celsius.
constexpr std::string_view kZeroCelsiusInKelvinCentis = "27315";

std::string Quote(std::string_view text) {
  return "'" + numeric::EchoText(text) + "'";
}

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// `a` - `b` on decimal digit strings of the same length, a >= b.
std::string SubtractDigits(const std::string& a, const std::string& b) {
  // Works column by column from the right, as on paper: 35315 - 27315 gives 08000, whose leading
  // zero is cut. In the column 5 - 7 the result is -2, so 8 is written and 1 is borrowed. Equal
  // inputs give an empty string, which is how a scanned zero looks here.
  std::string difference(a.size(), '0');
  int borrow = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    int d = (a[i] - '0') - (b[i] - '0') - borrow;
    borrow = d < 0 ? 1 : 0;
    difference[i] = static_cast<char>('0' + d + 10 * borrow);
  }
  const std::size_t first = difference.find_first_not_of('0');
  return first == std::string::npos ? std::string() : difference.substr(first);
}

// A scanned number x 10^shift, rounded once; nothing beyond the range.
std::optional<long double> Scaled(numeric::ScannedNumber number, int shift) {
  // Only the exponent moves, so 7.5 with a shift of 3 is rounded once, as 7500, and not a second
  // time after a product.
  number.exponent += shift;
  return numeric::RoundScannedNumber(number);
}

struct Unit {
  std::string_view name;
  int shift;  // the value is the number x 10^shift in SI units
};

// A number followed by one of `units` (blanks between allowed); a bare number when
// `unitRequired` is false. `units` are tried longest first by the caller's order.
long double ReadWithUnit(std::string_view key, std::string_view text,
                         std::initializer_list<Unit> units, bool unitRequired,
                         std::string_view unitNames) {
  const std::string trimmed = numeric::TrimFieldText(text);
  // The first ending that fits decides. 900kA/m ends with A/m too, so kA/m must be tried first, or
  // 900k would be left as the number.
  for (const Unit& unit : units) {
    if (EndsWith(trimmed, unit.name)) {
      const std::string number =
          numeric::TrimFieldText(trimmed.substr(0, trimmed.size() - unit.name.size()));
      const std::optional<numeric::ScannedNumber> scanned = numeric::ScanFieldNumber(number, ".");
      const std::optional<long double> value =
          scanned ? Scaled(*scanned, unit.shift) : std::nullopt;
      if (!value) {
        throw MaterialTextError(std::string(key) + ": " + Quote(trimmed) +
                                " is not a number with a unit");
      }
      return *value;
    }
  }
  if (const std::optional<numeric::ScannedNumber> scanned =
          numeric::ScanFieldNumber(trimmed, ".")) {
    if (unitRequired) {
      throw MaterialTextError(std::string(key) + ": " + Quote(trimmed) +
                              " needs a unit: " + std::string(unitNames));
    }
    // With an optional unit the number is taken as it stands, with no shift. One beyond the range
    // falls to the throw below.
    if (const std::optional<long double> value = numeric::RoundScannedNumber(*scanned)) {
      return *value;
    }
  }
  throw MaterialTextError(std::string(key) + ": " + Quote(trimmed) +
                          " is not a number with a unit of " + std::string(unitNames));
}

long double ReadInduction(std::string_view key, std::string_view text) {
  const std::string trimmed = numeric::TrimFieldText(text);
  // A bare number is caught first so that the message can list the units.
  if (numeric::ScanFieldNumber(trimmed, ".")) {
    throw MaterialTextError(std::string(key) + ": " + Quote(trimmed) +
                            " needs a unit: " + numeric::UnitList(numeric::Quantity::kInduction));
  }
  try {
    return numeric::ReadNumberWithUnit(trimmed, numeric::Quantity::kInduction);
  } catch (const numeric::NumberTextError& error) {
    throw MaterialTextError(std::string(key) + ": " + error.what());
  }
}

long double ReadCoercivity(std::string_view key, std::string_view text) {
  const std::string trimmed = numeric::TrimFieldText(text);
  if (EndsWith(trimmed, "kOe")) {
    // The factor holds pi, so it cannot be a decimal shift: the number is read unscaled and then
    // multiplied, 12 kOe giving 12 * 79577.47 = 954929.7 A/m.
    const long double kOe = ReadWithUnit(key, trimmed, {{"kOe", 0}}, true, "kOe");
    return kOe * (1e6L / (4 * std::numbers::pi_v<long double>));  // 1 kOe = 1e6 / (4 pi) A/m
  }
  return ReadWithUnit(key, trimmed, {{"kA/m", 3}, {"A/m", 0}}, true, "kA/m, A/m, kOe");
}

// The order must stay that of kKeys: ReadMaterial writes a value at the key's place in kKeys and
// reads it back at the enumerator's number. Hcj, for one, is at 3 in both.
enum class Key { kBr, kBrMin, kBrMax, kHcj, kABr, kAHcj, kTmax, kTc, kTmin, kMur, kRho };
constexpr std::pair<std::string_view, Key> kKeys[] = {
    {"Br", Key::kBr},     {"Brmin", Key::kBrMin}, {"Brmax", Key::kBrMax}, {"Hcj", Key::kHcj},
    {"aBr", Key::kABr},   {"aHcj", Key::kAHcj},   {"Tmax", Key::kTmax},   {"Tc", Key::kTc},
    {"Tmin", Key::kTmin}, {"mur", Key::kMur},     {"rho", Key::kRho},
};
// Shown when a key is unknown; a change in kKeys must be repeated here by hand.
constexpr std::string_view kKeyList = "Br, Brmin, Brmax, Hcj, aBr, aHcj, Tmax, Tc, Tmin, mur, rho";

long double ReadFact(Key key, std::string_view name, const std::string& text) {
  switch (key) {
    case Key::kBr:
    case Key::kBrMin:
    case Key::kBrMax:
      return ReadInduction(name, text);
    case Key::kHcj:
      return ReadCoercivity(name, text);
    case Key::kABr:
    case Key::kAHcj:
      return ReadWithUnit(name, text, {{"%/K", 0}}, false, "%/K");
    case Key::kTmax:
    case Key::kTc:
    case Key::kTmin:
      // ReadTemperature does not know which key it serves, so the name is added here.
      try {
        return ReadTemperature(text);
      } catch (const MaterialTextError& error) {
        throw MaterialTextError(std::string(name) + ": " + error.what());
      }
    case Key::kMur:
      if (const std::optional<numeric::ScannedNumber> scanned =
              numeric::ScanFieldNumber(numeric::TrimFieldText(text), ".")) {
        if (const std::optional<long double> value = numeric::RoundScannedNumber(*scanned)) {
          return *value;
        }
      }
      throw MaterialTextError(std::string(name) + ": " + Quote(numeric::TrimFieldText(text)) +
                              " is not a number: mur is a plain ratio, without a unit");
    case Key::kRho:
      // A further prefix is not understood: 7.5kg/cm3 matches g/cm3 and leaves 7.5k, which is
      // refused.
      return ReadWithUnit(name, text, {{"g/cm3", 3}, {"g/cm^3", 3}, {"kg/m3", 0}, {"kg/m^3", 0}},
                          true, "g/cm3, kg/m3");
  }
  return 0;
}

}  // namespace

long double RemanenceAt(const Material& material, long double T) {
  if (T == kReferenceTemperature) {
    return material.Br;
  }
  if (!material.aBr) {
    throw MaterialError(MaterialName(material) +
                        " gives no aBr, needed for a temperature other than 20 C");
  }
  // With Br 1.25, aBr -0.11 and T 80 the factor is 1 - 0.0011 * 60 = 0.934, giving 1.1675 T. T is
  // not compared with Tmax, Tc or Tmin here.
  return material.Br * (1 + *material.aBr / 100 * (T - kReferenceTemperature));
}

long double CoercivityAt(const Material& material, long double T) {
  // Tested before the temperature, because even at 20 C there is no value to return without it.
  if (!material.Hcj) {
    throw MaterialError(MaterialName(material) + " gives no Hcj");
  }
  if (T == kReferenceTemperature) {
    return *material.Hcj;
  }
  if (!material.aHcj) {
    throw MaterialError(MaterialName(material) +
                        " gives no aHcj, needed for a temperature other than 20 C");
  }
  // 900000 A/m with aHcj -0.6 at 80 C gives 900000 * (1 - 0.36) = 576000 A/m.
  return *material.Hcj * (1 + *material.aHcj / 100 * (T - kReferenceTemperature));
}

long double Density(const Material& material) {
  if (!material.density) {
    throw MaterialError(MaterialName(material) + " gives no density (rho)");
  }
  return *material.density;
}

std::string MaterialName(const Material& material) {
  return material.grade.empty() ? "the material" : material.grade;
}

long double ReadTemperature(std::string_view text) {
  const std::string trimmed = numeric::TrimFieldText(text);
  const auto belowZero = [&] {
    return MaterialTextError(Quote(trimmed) + " is at or below absolute zero");
  };
  // The units with a degree sign come first: 80°C also ends with C, which would leave 80° as the
  // number.
  for (std::string_view unit : {"\u00B0C", "\u00B0c", "C", "c", "K", "k"}) {
    if (!EndsWith(trimmed, unit)) {
      continue;
    }
    const std::string number =
        numeric::TrimFieldText(trimmed.substr(0, trimmed.size() - unit.size()));
    std::optional<numeric::ScannedNumber> scanned = numeric::ScanFieldNumber(number, ".");
    if (!scanned) {
      break;
    }
    if (unit == "K" || unit == "k") {
      // x K - 273.15 K, exactly in decimal before the one rounding.
      if (scanned->negative || scanned->digits.empty()) {  // at or below 0 K
        throw belowZero();
      }
      // Refused before the exponent is written out as zeros below: 1e9999K would need thousands of
      // them.
      if (static_cast<std::int64_t>(scanned->digits.size()) + scanned->exponent > 4000) {
        break;  // beyond the range
      }
      // Both numbers are brought to one exponent, at most -2 because 273.15 has two decimals. 300
      // K becomes 30000 and is set against 27315, giving 2685 x 10^-2 = 26.85 C.
      const std::int64_t exponent = std::min<std::int64_t>(scanned->exponent, -2);
      std::string a = scanned->digits + std::string(scanned->exponent - exponent, '0');
      std::string b = std::string(kZeroCelsiusInKelvinCentis) + std::string(-2 - exponent, '0');
      // Equal widths make the text comparison a < b agree with the order of the numbers, and
      // SubtractDigits needs them.
      const std::size_t width = std::max(a.size(), b.size());
      a.insert(0, width - a.size(), '0');
      b.insert(0, width - b.size(), '0');
      // Below 273.15 K the difference is negative: -(b - a).
      scanned->negative = a < b;
      // 100 K gives 27315 - 10000 = 17315 with the minus sign, so -173.15 C.
      scanned->digits = a < b ? SubtractDigits(b, a) : SubtractDigits(a, b);
      scanned->exponent = exponent;
    }
    const std::optional<long double> value = numeric::RoundScannedNumber(*scanned);
    if (!value) {
      break;
    }
    // Refuses Celsius at or below the limit, and also a kelvin value so small that it rounds to
    // it, such as 1e-30K.
    if (*value <= -273.15L) {
      throw belowZero();
    }
    return *value;
  }
  if (numeric::ScanFieldNumber(trimmed, ".")) {
    throw MaterialTextError(Quote(trimmed) + " needs a unit: C (degrees Celsius) or K");
  }
  throw MaterialTextError(Quote(trimmed) + " is not a temperature, as in 80C or 353.15K");
}

Material ReadMaterial(const std::vector<MaterialFact>& facts) {
  // One slot per key; an empty slot means not given, which is how a second use of a key is
  // noticed.
  std::optional<long double> values[std::size(kKeys)];
  for (const MaterialFact& fact : facts) {
    const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const auto& key) {
      return SameIgnoringCase(key.first, numeric::TrimFieldText(fact.first));
    });
    if (found == std::end(kKeys)) {
      throw MaterialTextError("unknown key " + Quote(numeric::TrimFieldText(fact.first)) +
                              ", use " + std::string(kKeyList));
    }
    std::optional<long double>& value = values[found - std::begin(kKeys)];
    if (value) {
      throw MaterialTextError(std::string(found->first) + " is given twice");
    }
    if (const auto* number = std::get_if<long double>(&fact.second)) {
      // A number is taken to be in SI units already and does not pass through ReadFact and its
      // tests.
      value = *number;
    } else {
      value = ReadFact(found->second, found->first, std::get<std::string>(fact.second));
    }
    if (!std::isfinite(*value)) {  // a NaN given, or a unit's product beyond the range
      throw MaterialTextError(std::string(found->first) + " is not a finite number");
    }
  }
  const auto get = [&](Key key) { return values[static_cast<std::size_t>(key)]; };
  Material m;
  const auto Br = get(Key::kBr), BrMin = get(Key::kBrMin), BrMax = get(Key::kBrMax);
  if (BrMin.has_value() != BrMax.has_value()) {
    throw MaterialTextError("Brmin and Brmax come together");
  }
  if (BrMin && *BrMin > *BrMax) {
    throw MaterialTextError("Brmin must not exceed Brmax");
  }
  if (!Br && !BrMin) {
    throw MaterialTextError("the material needs Br (or Brmin and Brmax), as in Br=1.25T");
  }
  // With Br alone the range shrinks to that one value, so the test below then only asks that Br be
  // greater than 0.
  m.BrMin = BrMin ? *BrMin : *Br;
  m.BrMax = BrMax ? *BrMax : *Br;
  // Brmin 1.28 and Brmax 1.32 give 0.64 + 0.66 = 1.30.
  m.Br = Br ? *Br : m.BrMin / 2 + m.BrMax / 2;  // (Brmin + Brmax) / 2 that cannot overflow
  if (!(m.BrMin > 0) || !(m.BrMin <= m.Br && m.Br <= m.BrMax)) {
    throw MaterialTextError(m.BrMin > 0 ? "Br must lie from Brmin to Brmax"
                                        : "Br must be greater than 0");
  }
  m.Hcj = get(Key::kHcj);
  m.aBr = get(Key::kABr);
  m.aHcj = get(Key::kAHcj);
  m.Tmax = get(Key::kTmax);
  m.Tc = get(Key::kTc);
  m.Tmin = get(Key::kTmin);
  m.mur = get(Key::kMur);
  m.density = get(Key::kRho);
  // aBr and aHcj are not in this list, since a coefficient may be negative.
  for (const auto& [fact, name] :
       {std::pair{m.Hcj, "Hcj"}, std::pair{m.mur, "mur"}, std::pair{m.density, "rho"}}) {
    if (fact && !(*fact > 0)) {
      throw MaterialTextError(std::string(name) + " must be greater than 0");
    }
  }
  // ReadTemperature has made this test for a text, but a Tmax given as a number arrives here
  // without it.
  if (m.Tmax && !(*m.Tmax > -273.15L)) {
    throw MaterialTextError("Tmax must be above absolute zero");
  }
  // The datasheet values hold at 20 C, and the coefficients from there.
  if (m.Tc && !(*m.Tc > kReferenceTemperature)) {
    throw MaterialTextError("Tc must be above 20 C, where the datasheet values hold");
  }
  // Equal temperatures are refused too; with only one of the two given there is nothing to
  // compare.
  if (m.Tc && m.Tmax && !(*m.Tmax < *m.Tc)) {
    throw MaterialTextError("Tmax must be below Tc: no magnet works at its Curie temperature");
  }
  if (m.Tmin && !(*m.Tmin <= kReferenceTemperature && *m.Tmin > -273.15L)) {
    throw MaterialTextError(
        "Tmin must lie above absolute zero and at most 20 C, where the "
        "coefficients start");
  }
  return m;
}

Material ReadMaterial(std::string_view text) {
  if (const std::optional<GradeRemanence> grade = FindGrade(text)) {
    return grade->material;
  }
  std::vector<MaterialFact> facts;
  std::string_view rest = text;
  while (true) {
    const std::size_t comma = rest.find(',');
    // For the last item comma is npos, and substr then takes all the rest. A comma at the end of
    // the text leaves an empty item, which is refused.
    const std::string item = numeric::TrimFieldText(rest.substr(0, comma));
    const std::size_t equals = item.find('=');
    if (equals == std::string::npos) {
      throw MaterialTextError(
          item.empty() ? std::string("give the material as KEY=VALUE pairs, as in "
                                     "Br=1.25T,Hcj=900kA/m,aBr=-0.11,aHcj=-0.6,rho=7.5g/cm3")
                       : Quote(item) + " is not KEY=VALUE, nor a known grade");
    }
    // Split at the first equals sign; blanks around the key and the value are trimmed later, where
    // each is read.
    facts.emplace_back(item.substr(0, equals), item.substr(equals + 1));
    if (comma == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(comma + 1);
  }
  return ReadMaterial(facts);
}

}  // namespace core
