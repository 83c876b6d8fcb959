// The demagnetisation check of a configuration: each magnet against its grade's or material's
// Hcj at its temperature, through the exact library, and the warning where volume is past Hcj.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/calculation.h"
#include "core/inputs.h"
#include "studies/demagnetisation_check.h"

namespace studies {
namespace {

// The window's rings with the given remanences 0.5 mm apart, orient1 "down" for like poles
// facing, both at temperature T; both distances derived.
struct Pair {
  core::Configuration c;
  model::MagnetSystem m;
};
Pair ReadPair(const std::string& Br, const std::string& orient1, const core::InputValue& T = {},
              const core::MaterialValue& material2 = {}) {
  core::InputTexts texts;
  texts[static_cast<std::size_t>(core::Input::kBr1)] = Br;
  if (std::holds_alternative<std::monostate>(material2)) {
    texts[static_cast<std::size_t>(core::Input::kBr2)] = Br;
  }
  texts[static_cast<std::size_t>(core::Input::kOrient1)] = orient1;
  texts[static_cast<std::size_t>(core::Input::kS)] = "0.5mm";
  Pair pair{core::ReadConfiguration(texts, "--", {.material2 = material2, .T1 = T, .T2 = T}), {}};
  pair.m = pair.c.m;
  core::calculation::StoreDistance(pair.m, pair.c.mode, pair.c.entered);
  return pair;
}

// Repelling N42 magnets this close lose part of their volume at 80 C; attracting, or of N42SH at
// 20 C, they keep all of it. The values are the exact library's against the grade's Hcj at the
// temperature, computed here from the datasheet figures: 955 kA/m at 20 C, -0.6 %/K.
TEST(DemagnetisationCheck, TheClassicPairAgainstHcjAtItsTemperature) {
  struct Case {
    const char* grade;
    const char* orient1;
    const char* T;
    long double Hcj;
    bool past;
  };
  const Case cases[] = {
      {"N42", "down", "80C", 955e3L * (1 + -0.6L / 100 * (80 - 20)), true},
      {"N42", "up", "80C", 955e3L * (1 + -0.6L / 100 * (80 - 20)), false},
      {"N42SH", "down", "20C", 1592e3L, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.grade) + " " + k.orient1 + " " + k.T);
    const Pair pair = ReadPair(k.grade, k.orient1, std::string(k.T));
    const PairDemagnetisationCheck d = CheckDemagnetisation(pair.c, pair.m);
    const exact::PairDemagnetisation e = exact::CheckPairDemagnetisation(pair.m, k.Hcj, k.Hcj);
    int magnet = 1;
    for (const auto& [got, want] : {std::pair{d.magnet1, e.magnet1}, {d.magnet2, e.magnet2}}) {
      ASSERT_TRUE(got.Hcj && got.check);
      EXPECT_EQ(*got.Hcj, k.Hcj);
      EXPECT_EQ(got.check->worstH, want.worstH);
      EXPECT_EQ(got.check->worstX, want.worstX);
      EXPECT_EQ(got.check->worstZ, want.worstZ);
      EXPECT_EQ(got.check->sharePastHcj, want.sharePastHcj);
      EXPECT_EQ(got.check->margin, want.margin);
      EXPECT_EQ(got.check->permeance, want.permeance);
      EXPECT_EQ(got.check->sharePastHcj > 0, k.past);
      const std::optional<std::string> warning = DemagnetisationWarning(magnet, got);
      EXPECT_EQ(warning.has_value(), k.past);
      if (warning) {
        EXPECT_EQ(*warning, "magnet " + std::to_string(magnet) + ": " +
                                SharePercentText(got.check->sharePastHcj) +
                                " % of its volume is past Hcj at 80 C: it will be partly "
                                "demagnetised");
      }
      ++magnet;
    }
    // Equal magnets facing each other: mirror images.
    EXPECT_EQ(d.magnet1.check->worstH, d.magnet2.check->worstH);
    EXPECT_EQ(d.magnet1.check->worstZ, -d.magnet2.check->worstZ);
  }
}

// Without Hcj the worst field and the permeance are still known, and the reason is given; an
// unmagnetised magnet is not checked.
TEST(DemagnetisationCheck, SaysWhyHcjIsUnknown) {
  const Pair bare = ReadPair("1.2", "up");
  const PairDemagnetisationCheck d = CheckDemagnetisation(bare.c, bare.m);
  EXPECT_FALSE(d.magnet1.Hcj);
  EXPECT_EQ(d.magnet1.hcjUnknown, "Br1 is a number: give a grade or a material for Hcj");
  ASSERT_TRUE(d.magnet1.check);
  EXPECT_EQ(d.magnet1.check->worstH,
            exact::CheckDemagnetisation(bare.m, exact::WhichMagnet::kMagnet1, 1e9L).worstH);
  EXPECT_FALSE(DemagnetisationWarning(1, d.magnet1));

  const Pair noHcj = ReadPair("1.2", "down", {}, std::string("Br=1.2T"));
  const PairDemagnetisationCheck m = CheckDemagnetisation(noHcj.c, noHcj.m);
  EXPECT_FALSE(m.magnet2.Hcj);
  EXPECT_NE(m.magnet2.hcjUnknown.find("Hcj"), std::string::npos) << m.magnet2.hcjUnknown;

  const Pair unmagnetised = ReadPair("0", "up");
  EXPECT_FALSE(CheckDemagnetisation(unmagnetised.c, unmagnetised.m).magnet1.check);
}

// Past about 187 C the linear coefficient leaves an N42 magnet no coercivity: every part of it that
// is opposed at all counts as past Hcj, and the margin has no percent.
// The reading refuses a temperature where Hcj would be 0 or less (N42 at 200 C); a
// configuration built past it still gets no margin from the check.
TEST(DemagnetisationCheck, NoCoercivityLeft) {
  EXPECT_THROW(ReadPair("N42", "up", std::string("200C")), core::InputError);
  Pair hot = ReadPair("N42", "up", std::string("186C"));
  hot.c.T1 = hot.c.T2 = 200;
  const PairDemagnetisationCheck d = CheckDemagnetisation(hot.c, hot.m);
  ASSERT_TRUE(d.magnet1.Hcj && d.magnet1.check);
  EXPECT_LT(*d.magnet1.Hcj, 0);
  EXPECT_GT(d.magnet1.check->sharePastHcj, 0.5L);
  EXPECT_EQ(d.magnet1.check->margin, *d.magnet1.Hcj - d.magnet1.check->worstH);
  EXPECT_TRUE(std::isnan(d.magnet1.check->marginPercent));
  EXPECT_TRUE(DemagnetisationWarning(1, d.magnet1));
}

TEST(DemagnetisationCheck, SharesInPercent) {
  const std::pair<long double, const char*> cases[] = {
      {0.123456L, "12.3"}, {0.0041L, "0.41"}, {1, "100"}, {0.5L, "50"}, {1e-7L, "1E-5"}};
  for (const auto& [share, text] : cases) {
    EXPECT_EQ(SharePercentText(share), text);
  }
}

}  // namespace
}  // namespace studies
