// The input language of every front end: numbers with units read as their scaled decimal texts,
// grades in place of remanences, and the input names that column names most likely misspell.
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "core/grades.h"
#include "core/inputs.h"
#include "numeric/number_text.h"
#include "numeric/unit_number.h"
#include "tests/support/same_bits.h"

namespace core {
namespace {

// Converting after parsing, such as 0.1 times 0.0254, could round twice and miss the last bit of
// 0.00254. The reader is therefore held to the bits that ParseFieldNumber gives for the decimal
// already scaled by hand.
TEST(InputUnits, ScaledTextGivesTheBitsOfThePlainOne) {
  struct Row {
    const char* withUnit;
    // The quantity decides which units are known: mm is read as a length here, while
    // BadTextsSayWhy shows it refused as an induction.
    numeric::Quantity q;
    const char* si;
  };
  // The scaled number, not the typed one, has to fit the range: 2e4932 is beyond the largest
  // 80-bit value, about 1.19e4932, yet 2e4932mm is 2e4929 m and is read.
  const Row rows[] = {
      {"30mm", numeric::Quantity::kLength, "0.03"},
      {"0.5mm", numeric::Quantity::kLength, "0.0005"},
      {" 3 cm ", numeric::Quantity::kLength, "0.03"},
      {"-2.5e-1cm", numeric::Quantity::kLength, "-0.0025"},
      {"100um", numeric::Quantity::kLength, "0.0001"},
      {"100\u00B5m", numeric::Quantity::kLength, "0.0001"},
      {"1in", numeric::Quantity::kLength, "0.0254"},
      {"1.5in", numeric::Quantity::kLength, "0.0381"},
      {"0.1in", numeric::Quantity::kLength, "0.00254"},
      {"-7.875E+1in", numeric::Quantity::kLength, "-2.00025"},
      {"1e3mm", numeric::Quantity::kLength, "1"},
      {".5mm", numeric::Quantity::kLength, "0.0005"},
      {"5.mm", numeric::Quantity::kLength, "0.005"},
      {"0.03m", numeric::Quantity::kLength, "0.03"},
      {"12345678901234567890123mm", numeric::Quantity::kLength, "12345678901234567890.123"},
      {"1e-4950mm", numeric::Quantity::kLength, "1e-4953"},
      {"2e4932mm", numeric::Quantity::kLength, "2e4929"},
      {"1300mT", numeric::Quantity::kInduction, "1.3"},
      {"13kG", numeric::Quantity::kInduction, "1.3"},
      {"13000 G", numeric::Quantity::kInduction, "1.3"},
      {"1.2T", numeric::Quantity::kInduction, "1.2"},
      // Without a unit the window's own rules, "1e" included.
      {"0.03", numeric::Quantity::kLength, "0.03"},
      {"1e", numeric::Quantity::kLength, "1"},
      // A bare exponent letter before the unit, joined or apart: "1emm" is "1e" and "mm".
      {"1emm", numeric::Quantity::kLength, "0.001"},
      {"1e mm", numeric::Quantity::kLength, "0.001"},
      {"2ein", numeric::Quantity::kLength, "0.0508"},
      {"-1.5EkG", numeric::Quantity::kInduction, "-0.15"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.withUnit);
    EXPECT_TRUE(SameBits(numeric::ReadNumberWithUnit(row.withUnit, row.q),
                         numeric::ParseFieldNumber(row.si, ".")));
  }
  // An equality test cannot tell -0 from 0, so the sign bit is checked by itself.
  EXPECT_TRUE(std::signbit(numeric::ReadNumberWithUnit("-0.000mm", numeric::Quantity::kLength)));
  // 1e-5002 m lies below the smallest 80-bit value, and such a text reads as 0 instead of being
  // refused. Too large a number is an error, as 1e5000mm shows in the next test.
  EXPECT_EQ(numeric::ReadNumberWithUnit("1e-4999mm", numeric::Quantity::kLength), 0);
}

TEST(InputUnits, BadTextsSayWhy) {
  struct Row {
    const char* text;
    numeric::Quantity q;
    const char* message;
  };
  // The message quotes the text as typed, unit and inner spaces included. The last row's 61
  // characters are cut to 37 and three dots, 40 in all. 9e4935mm is still 9e4932 m after scaling,
  // so it stays out of range.
  const Row rows[] = {
      {"30xx", numeric::Quantity::kLength, "'30xx': unknown unit 'xx', use m, cm, mm, um, in"},
      {"1.3 T", numeric::Quantity::kLength, "'1.3 T': unknown unit 'T', use m, cm, mm, um, in"},
      {"30mm", numeric::Quantity::kInduction, "'30mm': unknown unit 'mm', use T, mT, G, kG"},
      {"mm", numeric::Quantity::kLength, "'mm' is not a valid floating point value"},
      {"1.2.3mm", numeric::Quantity::kLength, "'1.2.3mm' is not a valid floating point value"},
      {"1e5000mm", numeric::Quantity::kLength, "'1e5000mm' is not a valid floating point value"},
      {"9e4935mm", numeric::Quantity::kLength, "'9e4935mm' is not a valid floating point value"},
      {"0,03", numeric::Quantity::kLength, "'0,03' is not a valid floating point value"},
      {"x123456789012345678901234567890123456789012345678901234567890", numeric::Quantity::kLength,
       "'x123456789012345678901234567890123456...' is not a valid floating point value"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    try {
      numeric::ReadNumberWithUnit(row.text, row.q);
      // Reached if the text was accepted; without this line a missing error would pass unnoticed.
      ADD_FAILURE() << "read";
    } catch (const numeric::NumberTextError& error) {
      EXPECT_STREQ(error.what(), row.message);
    }
  }
}

TEST(Grades, TypicalRemanenceByName) {
  // The lookup ignores letter case and outer spaces, as n42sh and Y30BH show. The remanence is
  // compared as text, so the last 0 of 1.30 counts.
  const std::pair<const char*, const char*> known[] = {
      {"N42", "1.30"},     {"n42sh", "1.30"}, {"N35EH", "1.195"},
      {"N52M", "1.455"},   {"N55", "1.495"},  {"YX18", "0.87"},
      {"YXG26H", "1.035"}, {"c8", "0.39"},    {" Y30BH ", "0.39"},
  };
  for (const auto& [name, remanence] : known) {
    SCOPED_TRACE(name);
    const auto grade = FindGrade(name);
    ASSERT_TRUE(grade);
    EXPECT_EQ(grade->remanence, remanence);
  }
  // A name has to match a grade as a whole: N55M does not fall back to N55, and the inner space of
  // "N 42" is not skipped.
  for (const char* name : {"N55M", "N48UH", "N45EH", "N60", "N 42", "YXG26SH", "42"}) {
    EXPECT_FALSE(FindGrade(name)) << name;
  }
}

TEST(InputNames, LikelyTypoNamesTheInputOneEditAway) {
  // An edit is a letter changed, added or dropped, or two neighbours swapped, as 1D2 for D12.
  // Where two inputs are equally near, the first is expected: h3 could be h1 or h2 and gives h1.
  const std::pair<const char*, const char*> likely[] = {
      {"D2l", "D21"},        {"Br", "Br1"},   {"h3", "h1"}, {"d12", "D12"}, {"1D2", "D12"},
      {"orient", "orient1"}, {"Br22", "Br2"}, {"dz", "dZ"}, {"S", "s"},     {"D122", "D12"},
  };
  for (const auto& [name, input] : likely) {
    const std::optional<Input> typo = LikelyTypo(name);
    ASSERT_TRUE(typo) << name;
    EXPECT_STREQ(InputName(*typo), input) << name;
  }
  // An input's own name, a one-letter input's neighbours and unrelated names are not typos.
  for (const char* name : {"D21", "s", "dZ", "x", "id", "note", "y", "", "Brr12"}) {
    // Brr12 is two edits away from both Br1 and Br2, one more than a typo may have.
    EXPECT_FALSE(LikelyTypo(name)) << name;
  }
}

// A table's columns: the inputs and the material columns, letter case before one edit.
TEST(InputNames, LikelyColumnTypoNamesTheInputOrMaterialColumn) {
  // t1 shows why the order matters: it is one changed letter from h1 too, but the match that
  // differs in case alone, T1, is taken.
  const std::pair<const char*, const char*> likely[] = {
      {"Br", "Br1"},
      {"t1", "T1"},
      {"T3", "T1"},
      {"t", "T"},

      {"t2", "T2"},
      {"materal1", "material1"},
      {"Material", "material"},
      {"material3", "material1"},
      {"D2l", "D21"},
  };
  for (const auto& [name, column] : likely) {
    // A missing suggestion becomes "none", so it fails as a readable mismatch and the loop goes
    // on.
    EXPECT_EQ(LikelyColumnTypo(name).value_or("none"), column) << name;
  }
  for (const char* name : {"T", "T1", "material", "material2", "D21", "s", "id", "note", "Temp"}) {
    EXPECT_FALSE(LikelyColumnTypo(name)) << name;
  }
}

}  // namespace
}  // namespace core
