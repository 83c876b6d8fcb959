// Conversions between the texts of the window's number fields and extended reals.
//
// Texts are UTF-8. Every conversion takes the decimal separator (one UTF-8 character) from its
// caller: each front end keeps its own (the window the one of the user's regional settings, the
// command line "."). None depends on the C library's locale. No thousands separator is read or
// written.
//
// The separator is expected to be neither a digit, a sign, a blank nor "E"/"e"; such a separator
// would make some texts ambiguous.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace numeric {

// A field text that is not a number. what() is "'<text>' is not a valid floating point value"
// with the trimmed text inserted unchanged.
class InvalidNumberError : public std::exception {
 public:
  explicit InvalidNumberError(const std::string& trimmedText);
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Reads the text of an input field. Characters of code 32 or less are trimmed from both ends
// (a non-breaking space is not), then the text must be, in this order: an optional "+" or "-",
// digits, optionally the decimal separator and digits (at least one digit or the separator in
// all), optionally "E"/"e" with an optional sign and exponent digits. Exponent digits are taken
// only while the exponent read so far is below 500, so "1e0500" is valid and "1e5000" is not.
// The value is rounded to the nearest extended real; "-0" gives negative zero, a value below the
// normal range becomes subnormal or zero silently, a value beyond the range is invalid.
// Throws InvalidNumberError. Runs with every floating-point condition masked and leaves the
// floating-point environment (control settings and condition flags) exactly as it found it.
long double ParseFieldNumber(const std::string& text, std::string_view separator);

// A number text read as sign, significant digits and decimal exponent, before any rounding:
// the value is ±digits × 10^exponent. No digits (all zeros) means a zero of that sign.
struct ScannedNumber {
  bool negative = false;
  std::string digits;  // without leading zeros
  std::int64_t exponent = 0;
};

// The syntax check of ParseFieldNumber on an already trimmed text: nothing when it is not a
// number. For readers that work on the decimal digits before rounding (units, for instance).
std::optional<ScannedNumber> ScanFieldNumber(std::string_view trimmedText,
                                             std::string_view separator);

// The scanned number rounded to the nearest extended real as ParseFieldNumber rounds it; nothing
// when it lies beyond the extended range. Leaves the floating-point environment as it found it.
std::optional<long double> RoundScannedNumber(const ScannedNumber& number);

// The text without the characters of code 32 or less (blanks and control characters) at its
// ends, as the fields are read; a non-breaking space stays.
std::string TrimFieldText(std::string_view text);

// Writes value with `digits` significant digits (clamped to 2..18) and exponents padded with
// leading zeros to `exponentDigits` digits (a value above 4 or below 0 counts as 0).
// The value is first rounded to 18 significant digits, then half up to `digits`, so 1.0625 with
// 4 digits gives "1.063". Zero, negative zero and subnormal values give "0"; trailing zeros are
// dropped. Rounded magnitudes from 0.0001 up to (not including) 10^digits are written in fixed
// notation, others as "1.5E-6": "E", "-" only for a negative exponent, never "+".
// Infinities give "INF" / "-INF", a not-a-number "NAN". Leaves the floating-point environment
// as it found it.
std::string FormatGeneralNumber(long double value, int digits, int exponentDigits,
                                std::string_view separator);

// Numbers inside status messages: 15 digits, exponent unpadded ("1E-5").
std::string MessageNumberFormat(long double value, std::string_view separator);

// Numbers in result fields: 4 digits, exponent padded to 4 digits ("1E-0005").
std::string ResultNumberFormat(long double value, std::string_view separator);

}  // namespace numeric
