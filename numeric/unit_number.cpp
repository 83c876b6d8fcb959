#include "numeric/unit_number.h"

#include <cstdint>
#include <optional>

#include "numeric/echo_text.h"
#include "numeric/number_text.h"

namespace numeric {
namespace {

// A unit as a decimal factor: the value is multiplied by `digits` x 10^exponent.
struct Unit {
  std::string_view name;
  Quantity quantity;
  std::uint32_t digits;
  int exponent;
};

constexpr Unit kUnits[] = {
    {"m", Quantity::kLength, 1, 0},        {"cm", Quantity::kLength, 1, -2},
    {"mm", Quantity::kLength, 1, -3},      {"um", Quantity::kLength, 1, -6},
    {"\u00B5m", Quantity::kLength, 1, -6}, {"\u03BCm", Quantity::kLength, 1, -6},
    {"in", Quantity::kLength, 254, -4},    {"T", Quantity::kInduction, 1, 0},
    {"mT", Quantity::kInduction, 1, -3},   {"G", Quantity::kInduction, 1, -4},
    {"kG", Quantity::kInduction, 1, -1},   {"N", Quantity::kForce, 1, 0},
    {"kN", Quantity::kForce, 1, 3},        {"g", Quantity::kMass, 1, -3},
    {"kg", Quantity::kMass, 1, 0},
};

// digits × factor, exactly, on decimal digit strings.
std::string Multiply(const std::string& digits, std::uint32_t factor) {
  std::string product(digits.size(), '0');
  std::uint64_t carry = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    const std::uint64_t v = static_cast<std::uint64_t>(digits[i] - '0') * factor + carry;
    product[i] = static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  while (carry > 0) {
    product.insert(product.begin(), static_cast<char>('0' + carry % 10));
    carry /= 10;
  }
  return product;
}

bool IsUnitByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

std::string InvalidNumber(std::string_view text) {
  return "'" + EchoText(text) + "' is not a valid floating point value";
}

}  // namespace

const char* UnitList(Quantity q) {
  switch (q) {
    case Quantity::kLength:
      return "m, cm, mm, um, in";
    case Quantity::kInduction:
      return "T, mT, G, kG";
    case Quantity::kForce:
      return "N, kN";
    case Quantity::kMass:
      return "g, kg";
    default:
      return "none";
  }
}

long double ReadNumberWithUnit(std::string_view text, Quantity q) {
  const std::string trimmed = TrimFieldText(text);
  std::size_t unitStart = trimmed.size();
  while (unitStart > 0 && IsUnitByte(trimmed[unitStart - 1])) {
    --unitStart;
  }
  const auto find = [q](std::string_view name) -> const Unit* {
    for (const Unit& u : kUnits) {
      if (u.name == name && u.quantity == q) {
        return &u;
      }
    }
    return nullptr;
  };
  std::string_view unitName = std::string_view(trimmed).substr(unitStart);
  const Unit* unit = find(unitName);
  // "1emm" is "1e" (a bare exponent letter, read like "1") and "mm", as "1e mm" is.
  if (unit == nullptr && unitName.size() > 1 && (unitName[0] == 'e' || unitName[0] == 'E') &&
      find(unitName.substr(1)) != nullptr) {
    ++unitStart;
    unitName.remove_prefix(1);
    unit = find(unitName);
  }
  if (unit == nullptr) {
    try {
      return ParseFieldNumber(trimmed, ".");  // no unit: the window's rules, "1e" included
    } catch (const InvalidNumberError&) {
      const std::string number = TrimFieldText(trimmed.substr(0, unitStart));
      if (!unitName.empty() && !number.empty() && ScanFieldNumber(number, ".")) {
        throw NumberTextError("'" + EchoText(trimmed) + "': unknown unit '" + EchoText(unitName) +
                              "', use " + UnitList(q));
      }
      throw NumberTextError(InvalidNumber(trimmed));
    }
  }

  const std::string number = TrimFieldText(trimmed.substr(0, unitStart));
  std::optional<ScannedNumber> scanned = ScanFieldNumber(number, ".");
  if (!scanned) {
    throw NumberTextError(InvalidNumber(trimmed));
  }
  // digits × 10^exponent times the unit's digits × 10^its exponent, rounded once.
  scanned->digits = Multiply(scanned->digits, unit->digits);
  scanned->exponent += unit->exponent;
  const std::optional<long double> value = RoundScannedNumber(*scanned);
  if (!value) {
    throw NumberTextError(InvalidNumber(trimmed));  // beyond the range
  }
  return *value;
}

}  // namespace numeric
