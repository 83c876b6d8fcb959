#include "numeric/number_text.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "numeric/fp_environment.h"

namespace numeric {

namespace {

// Exponent digits are taken only while the exponent read so far is below this.
constexpr int kExponentDigitLimit = 500;

// Digits of the first, correctly rounded, decimal form of a value.
constexpr int kDecimalFormDigits = 18;

// A "C" locale object of its own, so conversions never depend on the process's current locale.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The syntax check of a trimmed field text; false when it is not a number. Trimmed, the text
// has no blank at either end, so a blank can only stand inside it, where it is left over.
bool Scan(std::string_view text, std::string_view separator, ScannedNumber& number) {
  const std::size_t end = text.size();
  std::size_t pos = 0;
  // Leading zeros are dropped, so the digit string holds significant digits only.
  const auto takeDigit = [&] {
    if (text[pos] != '0' || !number.digits.empty()) {
      number.digits += text[pos];
    }
    ++pos;
  };

  if (pos < end && (text[pos] == '+' || text[pos] == '-')) {
    number.negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t mantissaStart = pos;
  while (pos < end && IsDigit(text[pos])) {
    takeDigit();
  }
  std::int64_t fractionDigits = 0;
  if (!separator.empty() && text.compare(pos, separator.size(), separator) == 0) {
    pos += separator.size();
    while (pos < end && IsDigit(text[pos])) {
      takeDigit();
      ++fractionDigits;
    }
  }
  if (pos == mantissaStart) {
    return false;  // neither a digit nor the separator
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
    return false;
  }
  number.exponent = (exponentNegative ? -exponent : exponent) - fractionDigits;
  return true;
}

// The decimal intermediate of writing: ±0.d1d2d3… × 10^exponent, the digits neither beginning
// nor ending with "0". Zero and subnormal values have no digits.
struct DecimalForm {
  std::int16_t exponent = 0;
  bool negative = false;
  std::string digits;
};

// Rounds a normal value to 18 significant digits (correctly, by the C library), then half up to
// `precision` digits, and drops trailing zeros.
DecimalForm ToDecimalForm(long double value, int precision) {
  DecimalForm form;
  form.negative = std::signbit(value);

  // "d.ddddddddddddddddde±x": 18 digits; a rounding carry shows up in the exponent already.
  // std::to_chars always writes "." whatever the C library's locale says.
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, std::fabs(value),
                                     std::chars_format::scientific, kDecimalFormDigits - 1);
  *written.ptr = '\0';
  char digits[kDecimalFormDigits];
  digits[0] = text[0];
  std::copy_n(text + 2, kDecimalFormDigits - 1, digits + 1);
  int exponent = std::atoi(text + kDecimalFormDigits + 2) + 1;

  int count = precision;
  if (precision < kDecimalFormDigits && digits[precision] >= '5') {
    int i = precision - 1;
    while (i >= 0 && digits[i] == '9') {
      digits[i] = '0';
      --i;
    }
    if (i < 0) {
      digits[0] = '1';  // 99…9 carried out: "1", one place higher
      count = 1;
      ++exponent;
    } else {
      ++digits[i];
    }
  }
  while (count > 0 && digits[count - 1] == '0') {
    --count;
  }
  form.digits.assign(digits, count);
  form.exponent = static_cast<std::int16_t>(exponent);
  return form;
}

}  // namespace

// Bytes of multi-byte UTF-8 characters are all 0x80 or above, so a non-breaking space stays.
std::string TrimFieldText(std::string_view text) {
  const auto removed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  const auto first = std::find_if_not(text.begin(), text.end(), removed);
  const auto last =
      std::find_if_not(text.rbegin(), std::string_view::const_reverse_iterator(first), removed)
          .base();
  return std::string(first, last);
}

InvalidNumberError::InvalidNumberError(const std::string& trimmedText)
    : message_("'" + trimmedText + "' is not a valid floating point value") {}

std::optional<ScannedNumber> ScanFieldNumber(std::string_view trimmedText,
                                             std::string_view separator) {
  ScannedNumber number;
  if (!Scan(trimmedText, separator, number)) {
    return std::nullopt;
  }
  return number;
}

std::optional<long double> RoundScannedNumber(const ScannedNumber& number) {
  if (number.digits.empty()) {
    return number.negative ? -0.0L : 0.0L;
  }
  const std::string plain = number.digits + "e" + std::to_string(number.exponent);
  long double value;
  bool beyondRange;
  {
    // Masked, flags cleared, round to nearest; the caller's environment comes back afterwards.
    // The test for infinity belongs inside too: comparing a subnormal sets the denormal flag.
    const MaskedFloatingPointScope masked;
    value = strtold_l(plain.c_str(), nullptr, CLocale());
    beyondRange = std::isinf(value);
    value = number.negative ? -value : value;
    FloatingPointFence(value);
    FloatingPointFence(beyondRange);
  }
  if (beyondRange) {
    return std::nullopt;
  }
  return value;
}

long double ParseFieldNumber(const std::string& text, std::string_view separator) {
  const std::string trimmed = TrimFieldText(text);
  const std::optional<ScannedNumber> number = ScanFieldNumber(trimmed, separator);
  const std::optional<long double> value = number ? RoundScannedNumber(*number) : std::nullopt;
  if (!value) {
    throw InvalidNumberError(trimmed);
  }
  return *value;
}

std::string FormatGeneralNumber(long double value, int digits, int exponentDigits,
                                std::string_view separator) {
  const int precision = std::clamp(digits, 2, kDecimalFormDigits);
  const int minExponentDigits = exponentDigits < 0 || exponentDigits > 4 ? 0 : exponentDigits;
  DecimalForm form;  // zero and subnormal values keep the empty form
  int category;
  {
    // The C library's conversion follows the current rounding mode: make it nearest. Leave no
    // flag behind, not even the denormal flag of classifying a subnormal.
    const MaskedFloatingPointScope masked;
    category = std::fpclassify(value);
    FloatingPointFence(category);
    if (category == FP_NORMAL) {
      form = ToDecimalForm(value, precision);
    }
  }
  if (category == FP_NAN) {
    return "NAN";
  }
  if (category == FP_INFINITE) {
    return std::signbit(value) ? "-INF" : "INF";
  }

  const std::string& d = form.digits;
  const int e = form.exponent;
  std::string text;
  if (form.negative) {
    text += '-';
  }
  if (e > precision || e < -3) {
    text += d[0];
    if (d.size() > 1) {
      text += separator;
      text.append(d, 1);
    }
    text += 'E';
    if (e - 1 < 0) {
      text += '-';
    }
    const std::string magnitude = std::to_string(std::abs(e - 1));
    text.append(std::max<int>(0, minExponentDigits - static_cast<int>(magnitude.size())), '0');
    text += magnitude;
  } else if (e > 0) {
    for (int i = 0; i < e; ++i) {
      text += i < static_cast<int>(d.size()) ? d[i] : '0';
    }
    if (static_cast<int>(d.size()) > e) {
      text += separator;
      text.append(d, e);
    }
  } else {
    text += '0';
    if (!d.empty()) {
      text += separator;
      text.append(-e, '0');
      text += d;
    }
  }
  return text;
}

std::string MessageNumberFormat(long double value, std::string_view separator) {
  return FormatGeneralNumber(value, 15, 0, separator);
}

std::string ResultNumberFormat(long double value, std::string_view separator) {
  return FormatGeneralNumber(value, 4, 4, separator);
}

}  // namespace numeric
