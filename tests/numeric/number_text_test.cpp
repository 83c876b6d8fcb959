// Reading and writing of number texts.
#include "numeric/number_text.h"
#include "numeric/decimal_separator.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Limits = std::numeric_limits<long double>;

// Equal as stored: same value and, for zeros, same sign.
::testing::AssertionResult SameValue(long double actual, long double expected) {
  if (actual == expected && std::signbit(actual) == std::signbit(expected)) {
    return ::testing::AssertionSuccess();
  }
  char a[64], e[64];
  std::snprintf(a, sizeof a, "%.25Le", actual);
  std::snprintf(e, sizeof e, "%.25Le", expected);
  return ::testing::AssertionFailure() << "got " << a << ", expected " << e;
}

// Replaces every "." of a text written for the separator "." by `separator`.
std::string WithSeparator(const std::string& text, std::string_view separator) {
  std::string result;
  for (char c : text) {
    result += c == '.' ? std::string(separator) : std::string(1, c);
  }
  return result;
}

std::string InvalidMessage(const std::string& text) {
  return "'" + text + "' is not a valid floating point value";
}

// The message of the InvalidNumberError that reading `text` raises, or "accepted".
std::string ReadingError(const std::string& text, std::string_view separator = ".") {
  try {
    numeric::ParseFieldNumber(text, separator);
  } catch (const numeric::InvalidNumberError& error) {
    return error.what();
  }
  return "accepted";
}

// Each test reads and writes with the decimal separator of its parameter, passed explicitly.
class NumberTextTest : public ::testing::TestWithParam<std::string_view> {
 protected:
  static std::string_view Separator() { return GetParam(); }
  // A text written for the separator "." with the parameter's separator instead.
  static std::string Local(const std::string& text) { return WithSeparator(text, Separator()); }
  static long double Parse(const std::string& text) {
    return numeric::ParseFieldNumber(text, Separator());
  }
  static std::string Rejection(const std::string& text) { return ReadingError(text, Separator()); }
};

INSTANTIATE_TEST_SUITE_P(Separators, NumberTextTest,
                         ::testing::Values(".", ",", "\u066B"),  // U+066B: 2 UTF-8 bytes
                         [](const auto& info) {
                           return info.param == "."   ? std::string("Point")
                                  : info.param == "," ? std::string("Comma")
                                                      : std::string("ArabicSeparator");
                         });

TEST_P(NumberTextTest, ReadsValidTexts) {
  const std::string zeros(5000, '0');
  const struct {
    std::string text;  // with "." standing for the separator
    long double value;
  } cases[] = {
      {"5.", 5},
      {".5", 0.5},
      {".", 0},
      {".e5", 0},
      {"+.5", 0.5},
      {"-.5e1", -5},
      {"1e", 1},
      {"1E+", 1},
      {"1e-", 1},
      {"1e-2", 0.01L},
      {"1e+05", 1e5},
      {"0.02", 0.02L},
      {"0.1", 0.1L},
      {"007.50", 7.5},
      {"-0", -0.0L},
      {"-0.000e7", -0.0L},
      {"-.", -0.0L},
      {"1e0500", 1e500L},
      {"1E499", 1e499L},
      {"-1e-0499", -1e-499L},
      {"1.18973149535723176502e4932", Limits::max()},
      {"3.3621031431120935063e-4932", Limits::min()},
      {"1e-4940", 1e-4940L},  // subnormal
      {"3.6e-4951", Limits::denorm_min()},
      {"1e-4952", 0},  // below half the smallest subnormal
      // 2^64 + 1 and 2^64 + 3 lie halfway between neighbours 2 apart: ties go to even.
      {"18446744073709551617", 18446744073709551616.0L},
      {"18446744073709551619", 18446744073709551620.0L},
      {"18446744073709551617.000000000000000000001", 18446744073709551618.0L},
      // Long digit strings: the exponent counts every digit.
      {"0." + zeros + "1e499", 1e-4502L},
      {"1" + zeros + "e-4990", 1e10L},
      {"0." + zeros + "1e-1", 0},
  };
  for (const auto& c : cases) {
    const std::string text = Local(c.text);
    SCOPED_TRACE(c.text.substr(0, 40));
    long double value = 0;
    ASSERT_NO_THROW(value = Parse(text));
    EXPECT_TRUE(SameValue(value, c.value));
  }
}

TEST_P(NumberTextTest, RejectsInvalidTexts) {
  const char* texts[] = {
      "",    "-",      "+",        "E5",     "e",      "1 e5",     "1e 5", "- 5",
      "--5", "+-5",    "1e+-5",    "1.2.3",  "5e5e5",  "0x10",     "INF",  "inf",
      "NAN", "1e5000", "1e0500 0", "1e4999", "2e4932", "1.2e4932", "5 5",  "5'000",
  };
  for (const std::string raw : texts) {
    const std::string text = Local(raw);
    EXPECT_EQ(Rejection(text), InvalidMessage(text)) << raw;
  }
  // A digit string beyond the extended range.
  const std::string huge = "1" + std::string(5000, '0');
  EXPECT_EQ(Rejection(huge), InvalidMessage(huge));
}

TEST_P(NumberTextTest, AcceptsOnlyTheCurrentSeparator) {
  for (const std::string separator : {".", ",", "\u066B", "\u00B7"}) {
    const std::string text = "0" + separator + "01";
    if (separator == Separator()) {
      EXPECT_TRUE(SameValue(Parse(text), 0.01L));
    } else {
      EXPECT_EQ(Rejection(text), InvalidMessage(text));
    }
  }
  // The lead byte of a multi-byte separator alone is no separator.
  if (Separator().size() > 1) {
    const std::string text = "1" + std::string(Separator().substr(0, 1)) + "5";
    EXPECT_EQ(Rejection(text), InvalidMessage(text));
  }
}

TEST_P(NumberTextTest, WritesTheWorkedExamples) {
  const struct {
    long double value;
    const char* message;  // with "." standing for the separator
    const char* result;
  } cases[] = {
      {0, "0", "0"},
      {-0.0L, "0", "0"},
      {0.02L, "0.02", "0.02"},
      {0.5L, "0.5", "0.5"},
      {-45, "-45", "-45"},
      {1.0L / 3, "0.333333333333333", "0.3333"},
      {2.0L / 3, "0.666666666666667", "0.6667"},
      {1.0625L, "1.0625", "1.063"},
      {1234.5L, "1234.5", "1235"},
      {9999.5L, "9999.5", "1E0004"},
      {9999.4L, "9999.4", "9999"},
      {123456, "123456", "1.235E0005"},
      {0.00012345L, "0.00012345", "0.0001235"},
      {0.0001L, "0.0001", "0.0001"},
      {0.00001L, "1E-5", "1E-0005"},
      {0.00009999L, "9.999E-5", "9.999E-0005"},
      {1.5E-6L, "1.5E-6", "1.5E-0006"},
      {-0.000012345L, "-1.2345E-5", "-1.235E-0005"},
      {999999999999999.0L, "999999999999999", "1E0015"},
      {1E15L, "1E15", "1E0015"},
      {1000, "1000", "1000"},
      {10000, "10000", "1E0004"},
      {-1e-300L, "-1E-300", "-1E-0300"},
      {Limits::max(), "1.18973149535723E4932", "1.19E4932"},
      {Limits::min(), "3.36210314311209E-4932", "3.362E-4932"},
      {1e-4940L, "0", "0"},  // subnormal
      {-Limits::denorm_min(), "0", "0"},
      {Limits::infinity(), "INF", "INF"},
      {-Limits::infinity(), "-INF", "-INF"},
      {Limits::quiet_NaN(), "NAN", "NAN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(numeric::MessageNumberFormat(c.value, Separator()), Local(c.message));
    EXPECT_EQ(numeric::ResultNumberFormat(c.value, Separator()), Local(c.result));
  }
}

TEST_P(NumberTextTest, ClampsDigitsAndExponentDigits) {
  const struct {
    long double value;
    int digits;
    int exponentDigits;
    const char* text;
  } cases[] = {
      {1.0625L, 1, 0, "1.1"},  // at least 2 digits
      {1.0625L, -7, 0, "1.1"},
      {1.0L / 3, 30, 0, "0.333333333333333333"},  // at most 18 digits
      {2.0L / 3, 18, 0, "0.666666666666666667"},
      {0.00001L, 4, 3, "1E-005"},
      {0.00001L, 4, 5, "1E-5"},  // above 4 counts as 0
      {0.00001L, 4, -1, "1E-5"},
      {123456789, 2, 2, "1.2E08"},
      {1.0L - 0x1p-64L, 18, 0, "1"},  // the 18-digit rounding carries
      {99.96L, 3, 0, "100"},          // the rounding to P digits carries
      {2.675L, 3, 0, "2.68"},         // 2.67499…9957 is 2.67500… in 18 digits, then half up
      {Limits::max(), 18, 4, "1.18973149535723177E4932"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numeric::FormatGeneralNumber(c.value, c.digits, c.exponentDigits, Separator()),
              Local(c.text));
  }
}

// Texts of random long doubles, with enough digits to name each one, read back bit for bit;
// random decimal texts read as the C library reads them.
TEST_P(NumberTextTest, ReadsRandomTextsCorrectlyRounded) {
  std::mt19937_64 random(20240611);
  const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  ASSERT_NE(cLocale, static_cast<locale_t>(nullptr));

  for (int i = 0; i < 4000; ++i) {
    // Any finite bit pattern: a biased exponent of 0 gives a subnormal (or zero).
    const std::uint64_t significand = random();
    const auto biased = static_cast<std::uint16_t>(random() % 0x7FFF);
    const bool negative = random() & 1;
    unsigned char bits[sizeof(long double)] = {};
    const std::uint64_t storedSignificand =
        biased == 0 ? significand >> 1 : significand | (std::uint64_t{1} << 63);
    std::memcpy(bits, &storedSignificand, 8);
    const std::uint16_t signAndExponent = static_cast<std::uint16_t>(biased | (negative << 15));
    std::memcpy(bits + 8, &signAndExponent, 2);
    long double value;
    std::memcpy(&value, bits, sizeof value);

    char text[80];
    std::snprintf(text, sizeof text, "%.25Le", value);
    ASSERT_TRUE(SameValue(Parse(Local(text)), value)) << text;
  }

  for (int i = 0; i < 4000; ++i) {
    std::string digits;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int k = 0; k < count; ++k) {
      digits += static_cast<char>('0' + random() % 10);
    }
    const std::size_t point = random() % (digits.size() + 1);
    const long exponent = static_cast<long>(random() % 9999) - 4999;
    const std::string text = (random() & 1 ? "-" : "") + digits.substr(0, point) + "." +
                             digits.substr(point) + "e" + std::to_string(exponent);
    const long double reference = strtold_l(text.c_str(), nullptr, cLocale);
    if (std::isinf(reference)) {
      EXPECT_EQ(Rejection(Local(text)), InvalidMessage(Local(text)));
    } else {
      ASSERT_TRUE(SameValue(Parse(Local(text)), reference)) << text;
    }
  }
  freelocale(cLocale);
}

// Whatever the magnitude, the written text reads back within half a unit of its last digit.
TEST_P(NumberTextTest, WrittenTextsReadBackCloseToTheValue) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<long double> mantissa(1, 10);
  for (int i = 0; i < 3000; ++i) {
    const int exponent = static_cast<int>(random() % 9860) - 4930;
    const long double value =
        mantissa(random) * std::pow(10.0L, exponent) * (random() & 1 ? -1 : 1);
    if (std::fabs(value) < Limits::min() || std::fabs(value) > 1.1e4932L) {
      continue;  // subnormals are written "0"; near the top "1.19E4932" would overflow
    }
    const std::string message = numeric::MessageNumberFormat(value, Separator());
    const std::string result = numeric::ResultNumberFormat(value, Separator());
    SCOPED_TRACE(message);
    EXPECT_LE(std::fabs(Parse(message) - value), 5.001e-15L * std::fabs(value));
    EXPECT_LE(std::fabs(Parse(result) - value), 5.001e-4L * std::fabs(value));
  }
}

TEST(NumberTextReadingTest, TrimsControlCharactersAndBlanksOnly) {
  for (const std::string text :
       {" 0.02", "0.02 ", "\t0.02\t", "\r\n0.02\r\n", "\x01\x1f 0.02 \n"}) {
    EXPECT_TRUE(SameValue(numeric::ParseFieldNumber(text, "."), 0.02L)) << text;
  }
  // A non-breaking space and DEL (127) are not trimmed, and the message shows them.
  for (const std::string text : {"\u00A00.02", "0.02\u00A0",
                                 "\x7f"
                                 "0.02"}) {
    EXPECT_EQ(ReadingError(text), InvalidMessage(text));
  }
}

TEST(NumberTextReadingTest, MessageHoldsTheTrimmedTextUnchanged) {
  const struct {
    std::string field;
    std::string shown;
  } cases[] = {
      {"   ", ""},
      {"\t\r\n", ""},
      {"", ""},
      {"  50% \t", "50%"},
      {" %s%n%d ", "%s%n%d"},
      {" 1 , 5 ", "1 , 5"},
      {"\u00A0x\u00A0", "\u00A0x\u00A0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadingError(c.field), InvalidMessage(c.shown));
  }
}

TEST(Utf8TextTest, EncodesScalarValuesOnly) {
  const struct {
    char32_t c;
    std::optional<std::string> text;
  } cases[] = {
      {U',', ","},
      {U'\u066B', "\u066B"},
      {U'\u2396', "\u2396"},
      {U'\U0001F4A7', "\U0001F4A7"},
      {0xD800, std::nullopt},  // a surrogate
      {0x110000, std::nullopt},
      {0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numeric::Utf8Text(c.c), c.text);
  }
  // A four-byte separator is read and written like any other.
  const std::string drop = "\U0001F4A7";
  EXPECT_TRUE(SameValue(numeric::ParseFieldNumber("2\U0001F4A725", drop), 2.25L));
  EXPECT_EQ(numeric::ResultNumberFormat(-2.25L, drop), "-2\U0001F4A725");
  EXPECT_EQ(numeric::MessageNumberFormat(0.5L, drop), "0\U0001F4A75");
  EXPECT_EQ(numeric::FormatGeneralNumber(1.0625L, 3, 0, drop), "1\U0001F4A706");
}

}  // namespace
