// The checks' messages and the verdict in both languages: the window's Russian texts (with its
// decimal separator) and the English ones, limits in the units a front end chooses.
#include <string>

#include <gtest/gtest.h>

#include "core/calculation.h"
#include "core/messages.h"
#include "numeric/fp_environment.h"
#include "numeric/number_text.h"

namespace core {
namespace {

using core::calculation::DistanceMode;

// Checks the wording produced for invalid magnet data and for the force verdict. A valid pair of
// equal rings is the starting point; each table row spoils one field of a fresh copy, and the
// failed check found for it is rendered as Russian and as English text, in metres and in
// millimetres. The verdict table then runs through the sign combinations of force and centre
// distance, and the last test looks up languages by their short names.
model::MagnetSystem Initial() {
  model::MagnetSystem m{.D11 = 0.01L,
                        .D12 = 0.03L,
                        .h1 = 0.02L,
                        .Br1 = 0.9L,
                        .Orient1 = 1,
                        .D21 = 0.01L,
                        .D22 = 0.03L,
                        .h2 = 0.02L,
                        .Br2 = 0.9L,
                        .s = 0,
                        .dZ = 0.02L,
                        .x0 = 0,
                        .z0 = 0};
  return m;
}

TEST(CheckMessages, EnglishAndTheWindowsRussian) {
  numeric::InitFloatingPointEnvironment();
  struct Row {
    // A plain function pointer is enough because the rows' lambdas capture nothing; a capturing
    // lambda would not convert.
    void (*change)(model::MagnetSystem&);
    DistanceMode mode;
    const char* russian;  // with "," as the window's separator
    const char* english;  // SI
    const char* englishMm;
  };
  // Limits quoted in the texts come from the other fields: -0.04 is -(h1 + h2) and 0.03 is an
  // outer diameter. In the centre-distance row only s changes, while dZ keeps its valid 0.02, so
  // the overlap is still judged by s and the mode just restates the limits as dZ = ±(h1 + h2) / 2
  // = ±0.02.
  const Row rows[] = {
      {[](model::MagnetSystem& m) { m.D11 = -1; }, DistanceMode::kGap, "Введите D11 >= 0",
       "D11 must be 0 or more", "D11 must be 0 or more"},
      {[](model::MagnetSystem& m) { m.D12 = 0.01L; }, DistanceMode::kGap, "Введите D12 > 0,01",
       "D12 must be greater than D11 = 0.01 m", "D12 must be greater than D11 = 10 mm"},
      {[](model::MagnetSystem& m) { m.h1 = 0; }, DistanceMode::kGap, "Введите h1 > 0",
       "h1 must be greater than 0", "h1 must be greater than 0"},
      {[](model::MagnetSystem& m) { m.Br2 = -0.5L; }, DistanceMode::kGap, "Введите Br2 >= 0",
       "Br2 must be 0 or more", "Br2 must be 0 or more"},
      {[](model::MagnetSystem& m) { m.D22 = 0.005L; }, DistanceMode::kGap, "Введите D22 > 0,01",
       "D22 must be greater than D21 = 0.01 m", "D22 must be greater than D21 = 10 mm"},
      {[](model::MagnetSystem& m) { m.s = -0.01L; }, DistanceMode::kGap,
       "Введите s >= 0 или s <= -0,04 или D11 >= 0,03 или D21 >= 0,03",
       "the magnets overlap: give s >= 0 or s <= -0.04 m, or D11 >= 0.03 m, or D21 >= 0.03 m",
       "the magnets overlap: give s >= 0 or s <= -40 mm, or D11 >= 30 mm, or D21 >= 30 mm"},
      {[](model::MagnetSystem& m) { m.s = -0.01L; }, DistanceMode::kCentreDistance,
       "Введите dZ >= 0,02 или dZ <= -0,02 или D11 >= 0,03 или D21 >= 0,03",
       "the magnets overlap: give dZ >= 0.02 m or dZ <= -0.02 m, or D11 >= 0.03 m, or D21 >= "
       "0.03 m",
       "the magnets overlap: give dZ >= 20 mm or dZ <= -20 mm, or D11 >= 30 mm, or D21 >= 30 mm"},
      {[](model::MagnetSystem& m) { m.x0 = -1e-9L; }, DistanceMode::kGap, "Введите x >= 0",
       "x must be 0 or more", "x must be 0 or more"},
  };
  // A front end's lengths in mm, as the command line writes them with --units mm.
  const MessageStyle mm{.language = Language::kEnglish, .length = [](long double si) {
                          // The callback receives metres and returns number and unit together:
                          // 0.01 becomes "10 mm".
                          return numeric::MessageNumberFormat(si * 1000, ".") + " mm";
                        }};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.english);
    model::MagnetSystem m = Initial();
    row.change(m);
    EXPECT_EQ(core::calculation::FirstFailedCheck(m, row.mode, ","), row.russian);
    const std::optional<FailedCheck> failed = FindFailedCheck(m, row.mode);
    // Must be an ASSERT, since the optional is dereferenced below; a failure here also ends the
    // test before the remaining rows.
    ASSERT_TRUE(failed);
    EXPECT_EQ(CheckMessage(*failed, {}), row.english);
    EXPECT_EQ(CheckMessage(*failed, mm), row.englishMm);
    // The default style writes a decimal point, so the expected text is converted from the
    // window's form. This holds only while commas in these Russian texts are decimal separators;
    // one used as punctuation would be replaced too.
    std::string russian = row.russian;
    for (char& c : russian) {
      c = c == ',' ? '.' : c;
    }
    EXPECT_EQ(CheckMessage(*failed, {.language = Language::kRussian, .length = {}}), russian);
  }
  // The unchanged system passes, so each failure above is due to its row's change.
  EXPECT_FALSE(FindFailedCheck(Initial(), DistanceMode::kGap));
}

TEST(CheckMessages, VerdictsInBothLanguages) {
  struct Row {
    long double force, dZ;
    const char *russian, *english;
  };
  // Opposite signs of force and dZ mean attraction, equal signs repulsion. At dZ = 0 even a force
  // of 1e-20 counts as nonzero and selects the calculation-error text.
  const Row rows[] = {
      {-1, 1, "F < 0, dZ > 0, магниты притягиваются", "F < 0, dZ > 0: the magnets attract"},
      {1, 1, "F > 0, dZ > 0, магниты отталкиваются", "F > 0, dZ > 0: the magnets repel"},
      {1, -1, "F > 0, dZ < 0, магниты притягиваются", "F > 0, dZ < 0: the magnets attract"},
      {-1, -1, "F < 0, dZ < 0, магниты отталкиваются", "F < 0, dZ < 0: the magnets repel"},
      {1e-20L, 0, "dZ = 0, магниты не взаимодействуют, F # 0 - погрешность расчета",
       "dZ = 0: the magnets do not interact; F != 0 is the calculation's error"},
      {0, 0, "F = 0, магниты не взаимодействуют", "F = 0: the magnets do not interact"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(core::calculation::Verdict(row.force, row.dZ), row.russian);
    EXPECT_EQ(VerdictText(row.force, row.dZ, Language::kRussian), row.russian);
    EXPECT_EQ(VerdictText(row.force, row.dZ, Language::kEnglish), row.english);
  }
}

TEST(CheckMessages, LanguageNames) {
  // Lookup is case-sensitive: "ru" is found and "RU" is not.
  EXPECT_EQ(FindLanguage("en"), Language::kEnglish);
  EXPECT_EQ(FindLanguage("ru"), Language::kRussian);
  EXPECT_FALSE(FindLanguage("RU"));
  EXPECT_FALSE(FindLanguage(""));
}

}  // namespace
}  // namespace core
