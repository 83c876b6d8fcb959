#include "cli/unit_number.h"

#include <cstdint>
#include <optional>

#include "cli/echo_text.h"
#include "core/number_text.h"

namespace cli {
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
    {"kN", Quantity::kForce, 1, 3},
};

// Exponent digits are taken while the exponent read so far is below this, as the window does.
constexpr int kExponentDigitLimit = 500;
// Beyond this decimal exponent every value is zero or out of range, and the window's reader
// would not take the exponent.
constexpr std::int64_t kExponentReach = 4999;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number as sign, significant digits and exponent: ±digits × 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;  // without leading zeros; empty for zero
  std::int64_t exponent = 0;
};

// The window's number syntax; nothing when the text is not a number.
std::optional<Decimal> Scan(std::string_view text) {
  Decimal d;
  std::size_t pos = 0;
  const std::size_t end = text.size();
  if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
    d.negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t mantissaStart = pos;
  std::int64_t fractionDigits = 0;
  const auto takeDigits = [&](bool fraction) {
    while (pos < end && IsDigit(text[pos])) {
      if (text[pos] != '0' || !d.digits.empty()) {
        d.digits += text[pos];
      }
      fractionDigits += fraction ? 1 : 0;
      ++pos;
    }
  };
  takeDigits(false);
  if (pos < end && text[pos] == '.') {
    ++pos;
    takeDigits(true);
  }
  if (pos == mantissaStart) {
    return std::nullopt;
  }
  int exponent = 0;
  bool exponentNegative = false;
  if (pos < end && (text[pos] == 'E' || text[pos] == 'e')) {
    ++pos;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
      exponentNegative = text[pos] == '-';
      ++pos;
    }
    while (pos < end && IsDigit(text[pos]) && exponent < kExponentDigitLimit) {
      exponent = exponent * 10 + (text[pos] - '0');
      ++pos;
    }
  }
  if (pos != end) {
    return std::nullopt;
  }
  // Trailing zeros of the digits belong in the exponent, so that "0.000" is zero.
  std::int64_t trailing = 0;
  while (!d.digits.empty() && d.digits.back() == '0') {
    d.digits.pop_back();
    ++trailing;
  }
  d.exponent = (exponentNegative ? -exponent : exponent) - fractionDigits + trailing;
  return d;
}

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
  const std::string_view unitName = std::string_view(trimmed).substr(unitStart);
  const Unit* unit = nullptr;
  for (const Unit& u : kUnits) {
    if (u.name == unitName && u.quantity == q) {
      unit = &u;
    }
  }
  if (unit == nullptr) {
    try {
      return ParseFieldNumber(trimmed, ".");  // no unit: the window's rules, "1e" included
    } catch (const InvalidNumberError&) {
      const std::string number = TrimFieldText(trimmed.substr(0, unitStart));
      if (!unitName.empty() && !number.empty() && Scan(number)) {
        throw NumberTextError("'" + EchoText(trimmed) + "': unknown unit '" + EchoText(unitName) +
                              "', use " + UnitList(q));
      }
      throw NumberTextError(InvalidNumber(trimmed));
    }
  }

  const std::string number = TrimFieldText(trimmed.substr(0, unitStart));
  std::optional<Decimal> d = Scan(number);
  if (!d) {
    throw NumberTextError(InvalidNumber(trimmed));
  }
  if (d->digits.empty()) {
    return d->negative ? -0.0L : 0.0L;
  }
  const std::string digits = Multiply(d->digits, unit->digits);
  // As 0.digits × 10^point, which the window's reader takes whenever the value can be finite.
  const std::int64_t point =
      d->exponent + unit->exponent + static_cast<std::int64_t>(digits.size());
  if (point < -kExponentReach) {
    return d->negative ? -0.0L : 0.0L;  // far below the smallest subnormal
  }
  if (point > kExponentReach) {
    throw NumberTextError(InvalidNumber(trimmed));
  }
  const std::string scaled =
      std::string(d->negative ? "-" : "") + "0." + digits + "e" + std::to_string(point);
  try {
    return ParseFieldNumber(scaled, ".");
  } catch (const InvalidNumberError&) {
    throw NumberTextError(InvalidNumber(trimmed));  // beyond the range
  }
}

}  // namespace cli
