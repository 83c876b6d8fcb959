// Materials: the grades' datasheet facts, user materials and temperatures as texts, and the
// remanence and coercivity at a temperature, checked against values computed by hand from the
// tables' figures.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/grades.h"
#include "core/inputs.h"
#include "core/materials.h"
#include "core/temperature_range.h"
#include "numeric/number_text.h"
#include "tests/support/same_bits.h"

namespace core {
namespace {

// Expected values written as texts go through the program's own number reader, with a point as the
// separator whatever the locale. SameBits can then demand identical bits from the material
// readers.
long double Decimal(const char* text) {
  return numeric::ParseFieldNumber(text, ".");
}

// Spot checks across the families, with the figures typed in again here instead of being taken
// from the table under test.
TEST(GradeFacts, AFewGradesAsTheDatasheetsGiveThem) {
  struct Row {
    const char* grade;
    // Br is in tesla, the two coefficients in percent per kelvin, Tmax in degrees Celsius and the
    // density in kg/m3. Hcj is in kA/m, as its name says, and is scaled where it is compared.
    long double BrMin, BrMax, HcjKiloAmperesPerMetre, aBr, aHcj, Tmax, mur, density;
  };
  const Row rows[] = {
      {"N42", 1.28L, 1.32L, 955, -0.12L, -0.6L, 80, 1.05L, 7500},
      {"N42SH", 1.28L, 1.32L, 1592, -0.12L, -0.55L, 150, 1.05L, 7500},
      {"N35EH", 1.17L, 1.22L, 2387, -0.12L, -0.48L, 200, 1.05L, 7500},
      {"N45UH", 1.32L, 1.37L, 1989, -0.12L, -0.51L, 180, 1.05L, 7500},
      {"N52", 1.43L, 1.48L, 876, -0.12L, -0.6L, 80, 1.05L, 7500},
      {"N52M", 1.43L, 1.48L, 1114, -0.12L, -0.6L, 100, 1.05L, 7500},
      {"N50H", 1.40L, 1.45L, 1353, -0.12L, -0.6L, 120, 1.05L, 7500},
      {"YX20", 0.89L, 0.94L, 1194, -0.04L, -0.3L, 250, 1.05L, 8300},
      {"YX20H", 0.89L, 0.94L, 1592, -0.04L, -0.3L, 250, 1.05L, 8300},
      {"YXG26", 1.02L, 1.05L, 1433, -0.03L, -0.2L, 300, 1.03L, 8400},
      {"YXG26H", 1.02L, 1.05L, 1990, -0.03L, -0.2L, 350, 1.03L, 8400},
      {"C8", 0.38L, 0.40L, 243, -0.2L, 0.3L, 250, 1.1L, 4900},
      {"Y10T", 0.2L, 0.236L, 210, -0.2L, 0.3L, 250, 1.1L, 4900},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.grade);
    const auto grade = FindGrade(row.grade);
    // The lines below dereference the grade, so an unknown name has to end the test here.
    ASSERT_TRUE(grade);
    const Material& m = grade->material;
    EXPECT_EQ(m.grade, row.grade);
    EXPECT_EQ(m.BrMin, row.BrMin);
    EXPECT_EQ(m.BrMax, row.BrMax);
    // Material holds Hcj in A/m: 955 kA/m for N42 is 955000. Whole numbers of this size are exact
    // in a long double, so plain equality is enough.
    EXPECT_EQ(*m.Hcj, row.HcjKiloAmperesPerMetre * 1000);
    EXPECT_EQ(*m.aBr, row.aBr);
    EXPECT_EQ(*m.aHcj, row.aHcj);
    EXPECT_EQ(*m.Tmax, row.Tmax);
    EXPECT_EQ(*m.mur, row.mur);
    EXPECT_EQ(Density(m), row.density);
  }
}

// Walks the whole table, so a grade added later is checked without a new row here.
TEST(GradeFacts, EveryGradeIsCompleteAndItsTypicalBrIsTheMiddleOfItsRange) {
  for (const GradeRemanence& grade : Grades()) {
    SCOPED_TRACE(grade.grade);
    const Material& m = grade.material;
    EXPECT_EQ(m.grade, grade.grade);
    // The remanence is stored twice, as the text that notes show and as the number used in
    // calculations. Identical bits keep the two from drifting apart.
    EXPECT_TRUE(SameBits(m.Br, Decimal(grade.remanence.c_str())));
    // In tenths of a millitesla, where the tables' decimals are exact.
    EXPECT_EQ(std::llround(m.BrMin * 10000) + std::llround(m.BrMax * 10000),
              2 * std::llround(m.Br * 10000));
    // Strictly less: a grade covers a real range, unlike a user material given by Br alone, where
    // both ends equal Br.
    EXPECT_LT(m.BrMin, m.BrMax);
    // These facts are optional in Material because a user's text may leave them out. A grade has
    // to give them, and the checks below read several of them directly.
    EXPECT_TRUE(m.Hcj && m.aBr && m.aHcj && m.Tmax && m.mur && m.density && m.Tc && m.Tmin);
    // The coefficients start from 20 C, so the coldest quoted temperature has to lie below it.
    EXPECT_LT(*m.Tmin, kReferenceTemperature);
    // A magnet cannot be rated for work at its Curie temperature: N42 has 80 C against 310 C.
    EXPECT_LT(*m.Tmax, *m.Tc);
    EXPECT_GT(*m.Hcj, 0);
    // Ferrites alone gain coercivity with temperature.
    const bool ferrite = !grade.grade.starts_with("N") && !grade.grade.starts_with("YX");
    // The comparison works both ways: C8 with +0.3 has to count as a ferrite and N42 with -0.6
    // must not. Ferrites are found by exclusion, so a new family whose name starts with neither N
    // nor YX would be taken for one.
    EXPECT_EQ(*m.aHcj > 0, ferrite);
  }
}

// One Curie temperature per family (typical of manufacturers' datasheets) and the coldest
// temperature the coefficients are quoted for, -40 C for each.
TEST(GradeFacts, CurieAndColdestTemperatureByFamily) {
  const std::pair<const char*, long double> cases[] = {
      {"N35", 310},   {"N42EH", 310},  {"N55", 310}, {"YX16", 750}, {"YX24H", 750},
      {"YXG22", 825}, {"YXG32H", 825}, {"C1", 450},  {"C8B", 450},  {"Y35", 450},
  };
  for (const auto& [grade, Tc] : cases) {
    const Material m = FindGrade(grade)->material;
    // Comparing the optional itself with a number also fails when the fact is absent, so no
    // separate check is needed.
    EXPECT_EQ(m.Tc, Tc) << grade;
    EXPECT_EQ(m.Tmin, -40) << grade;
  }
}

// Refused where the material is no magnet: at or above its Curie temperature, or where the
// linear coefficients take Br or Hcj to 0 or below; just inside, a temperature is taken.
TEST(MaterialTemperature, RefusedOutsideTheRangeTheLawsHoldIn) {
  // The pairs of rows close in on the limit from both sides. For N42 the factor on Hcj is 1 -
  // 0.006 x 166 = 0.004 at 186 C, still positive, and 1 - 0.006 x 167 = -0.002 at 187 C, which
  // gives -1.91 kA/m. At 310 C the coercivity would be negative too, but the message is about the
  // Curie temperature, so that test has to come first. C8 gains coercivity with heat and keeps a
  // positive remanence at 449 C, so its Curie temperature is what stops it.
  const struct {
    const char* material;
    long double T;
    const char* refusal;  // nullptr: taken
  } cases[] = {
      {"N42", 186, nullptr},  // Hcj 955 kA/m x 0.004
      {"N42", 187,
       "at 187 C the linear temperature coefficient takes N42's coercivity Hcj to -1.91 kA/m: "
       "no magnet keeps its magnetisation there"},
      {"N42", 200,
       "at 200 C the linear temperature coefficient takes N42's coercivity Hcj to -76.4 kA/m: "
       "no magnet keeps its magnetisation there"},
      // The higher classes' smaller coefficients keep them to their rated temperatures.
      {"N42SH", 150, nullptr},
      {"N42SH", 201, nullptr},
      {"N42UH", 180, nullptr},
      {"N42EH", 200, nullptr},
      {"N42EH", 229,
       "at 229 C the linear temperature coefficient takes N42EH's coercivity Hcj to -7.6384 "
       "kA/m: no magnet keeps its magnetisation there"},
      {"N42", 310, "310 C is at or above N42's Curie temperature, 310 C: it is no magnet there"},
      {"N42", -273.14L, nullptr},
      {"YX20", 353, nullptr},
      {"YX20", 354,
       "at 354 C the linear temperature coefficient takes YX20's coercivity Hcj to -2.388 kA/m: "
       "no magnet keeps its magnetisation there"},
      {"YXG26", 519, nullptr},
      {"C8", 449, nullptr},
      {"C8", 450, "450 C is at or above C8's Curie temperature, 450 C: it is no magnet there"},
      {"Br=1.2T,aBr=-0.1,Tc=100C", 99, nullptr},
      {"Br=1.2T,aBr=-0.1,Tc=100C", 100,
       "100 C is at or above the material's Curie temperature, 100 C: it is no magnet there"},
      {"Br=1.2T,aBr=-0.1", 1100,
       "at 1100 C the linear temperature coefficient takes the material's remanence to -0.096 "
       "T, which no magnet has"},
      {"Br=1.2T,aBr=-0.1,Hcj=900kA/m", 500, nullptr},  // no aHcj: no law for Hcj to judge
  };
  for (const auto& c : cases) {
    // The material and temperature go into the trace because several rows share a material.
    SCOPED_TRACE(std::string(c.material) + " at " + std::to_string(static_cast<double>(c.T)));
    const std::optional<std::string> refusal = TemperatureRefusal(ReadMaterial(c.material), c.T);
    if (c.refusal == nullptr) {
      // The text is dereferenced only when the expectation fails, which is when a refusal exists.
      EXPECT_FALSE(refusal) << *refusal;
    } else {
      // A temperature wrongly accepted shows up as "taken" in the mismatch.
      EXPECT_EQ(refusal.value_or("taken"), c.refusal);
    }
  }
}

// Both laws are linear from 20 C: the value there times 1 plus the coefficient in percent, divided
// by 100, times the difference from 20 C.
TEST(MaterialTemperature, RemanenceAndCoercivityByHand) {
  const Material n42 = FindGrade("N42")->material;
  // 1.30 T x (1 - 0.12 % x 60 K) = 1.30 x 0.928; 955 kA/m x (1 - 0.6 % x 60) = 955 x 0.64.
  EXPECT_NEAR(RemanenceAt(n42, 80), 1.2064L, 1e-18L);
  // The tolerance is some 18 units in the last place of a long double at this size. It leaves room
  // for the rounding of the percentages but not for a wrong coefficient or reference temperature.
  EXPECT_NEAR(CoercivityAt(n42, 80), 611200.0L, 1e-12L);
  // A ferrite gains coercivity when warm and loses it when cold: 243 kA/m x (1 +- 0.3 % x 60).
  const Material c8 = FindGrade("C8")->material;
  // 243 x 1.18 = 286.74 kA/m when warm and 243 x 0.82 = 199.26 kA/m when cold. A sign error in the
  // coefficient would swap the two.
  EXPECT_NEAR(CoercivityAt(c8, 80), 286740.0L, 1e-12L);
  EXPECT_NEAR(CoercivityAt(c8, -40), 199260.0L, 1e-12L);
  // Remanence moves the other way from a ferrite's coercivity: with -0.2 % per kelvin, 60 K of
  // cooling raises it by 12 %.
  EXPECT_NEAR(RemanenceAt(c8, -40), 0.39L * 1.12L, 1e-18L);
  // At 20 C every grade's values keep their bits.
  for (const GradeRemanence& grade : Grades()) {
    // Nearly equal is not enough here. A grade given with 20 C has to calculate exactly as the
    // same grade without a temperature, so the law's factor must be exactly 1 there.
    EXPECT_TRUE(SameBits(RemanenceAt(grade.material, 20), grade.material.Br)) << grade.grade;
    EXPECT_TRUE(SameBits(CoercivityAt(grade.material, 20), *grade.material.Hcj)) << grade.grade;
  }
  // A user material that lacks a fact says which.
  const Material bare = ReadMaterial("Br=1.2T");
  // At 20 C no coefficient is needed, so its absence is no error; at 80 C below the same material
  // is refused.
  EXPECT_TRUE(SameBits(RemanenceAt(bare, 20), Decimal("1.2")));
  // Runs a call and returns the text of its MaterialError. An exception of another type passes
  // through and fails the test, and a call that succeeds gives "no error", which matches none of
  // the expected messages.
  const auto message = [](auto call) {
    try {
      call();
    } catch (const MaterialError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { RemanenceAt(bare, 80); }),
            "the material gives no aBr, needed for a temperature other than 20 C");
  // Unlike the remanence, the coercivity fails even at 20 C, because the material has no value to
  // start from.
  EXPECT_EQ(message([&] { CoercivityAt(bare, 20); }), "the material gives no Hcj");
  EXPECT_EQ(message([&] { Density(bare); }), "the material gives no density (rho)");
}

TEST(MaterialTexts, TemperaturesWithTheirUnits) {
  // Kelvins have to give the bits of the Celsius decimal. Subtracting 273.15 in binary would not
  // do: for 273.16K the difference carries rounding errors of the size of the last place of 273,
  // far coarser than that of 0.01.
  const std::pair<const char*, const char*> same[] = {
      {"80C", "80"},
      {" 80 C ", "80"},
      {"80\u00B0C", "80"},
      {"353.15K", "80"},
      {"-40C", "-40"},
      {"233.15K", "-40"},
      {"0.15K", "-273"},
      {"293.15 K", "20"},
      {"1e2C", "100"},
      {"0C", "0"},
      {"273.16K", "0.01"},
      {"300K", "26.85"},
      // The unit's letter in either case, as grades' names are read.
      {"80c", "80"},
      {"80 \u00B0c", "80"},
      {"353.15k", "80"},
      {"-40 c", "-40"},
  };
  for (const auto& [text, celsius] : same) {
    EXPECT_TRUE(SameBits(ReadTemperature(text), Decimal(celsius))) << text;
  }
  // A bare number is refused because 80 could mean either scale. Absolute zero itself is excluded,
  // in both units, and a number beyond the range is reported as no temperature at all.
  const std::pair<const char*, const char*> bad[] = {
      {"80", "'80' needs a unit: C (degrees Celsius) or K"},
      {"80F", "'80F' is not a temperature, as in 80C or 353.15K"},
      {"C", "'C' is not a temperature, as in 80C or 353.15K"},
      {"0K", "'0K' is at or below absolute zero"},
      {"-1K", "'-1K' is at or below absolute zero"},
      {"-273.15C", "'-273.15C' is at or below absolute zero"},
      {"1e5000C", "'1e5000C' is not a temperature, as in 80C or 353.15K"},
  };
  for (const auto& [text, why] : bad) {
    try {
      ReadTemperature(text);
      // Reached when a bad text was read without an error.
      ADD_FAILURE() << text;
    } catch (const MaterialTextError& error) {
      EXPECT_STREQ(error.what(), why);
    }
  }
}

// The first text takes the plain path; the second uses the other units, mixed letter case, spaces
// around keys and values, and a range in place of Br.
TEST(MaterialTexts, UserMaterialKeysAndUnits) {
  const Material m = ReadMaterial("Br=1.25T,Hcj=900kA/m,aBr=-0.11,aHcj=-0.6,rho=7.5g/cm3");
  EXPECT_TRUE(m.grade.empty());
  EXPECT_TRUE(SameBits(m.Br, Decimal("1.25")));
  // With Br alone, the range shrinks to that one value, so code that reads BrMin and BrMax needs
  // no special case.
  EXPECT_EQ(m.BrMin, m.Br);
  EXPECT_EQ(m.BrMax, m.Br);
  EXPECT_TRUE(SameBits(*m.Hcj, Decimal("900000")));
  EXPECT_TRUE(SameBits(*m.aBr, Decimal("-0.11")));
  EXPECT_TRUE(SameBits(*m.aHcj, Decimal("-0.6")));
  EXPECT_TRUE(SameBits(*m.density, Decimal("7500")));
  // A fact that was not given stays empty; no typical value is filled in.
  EXPECT_FALSE(m.Tmax || m.mur);

  const Material other = ReadMaterial(
      " brmin = 1200mT , BRMAX=13kG, Hcj=12kOe, aBr=-0.11%/K, Tmax=353.15K, mur=1.05, "
      "rho=7600kg/m3");
  // Without Br the middle of the range stands in for it: (1.2 + 1.3) / 2 = 1.25 T.
  EXPECT_TRUE(SameBits(other.Br, (Decimal("1.2") + Decimal("1.3")) / 2));
  // One oersted is 1000 / (4 pi) A/m, so 12 kOe is about 954930 A/m. The factor is no finite
  // decimal, which is why this value is compared with a tolerance and the others by their bits.
  EXPECT_NEAR(*other.Hcj, 12e6L / (4 * 3.14159265358979323846L), 1e-9L);
  // The coefficient may carry %/K or stand bare; both mean percent per kelvin, so this equals the
  // first material's aBr.
  EXPECT_TRUE(SameBits(*other.aBr, Decimal("-0.11")));
  EXPECT_TRUE(SameBits(*other.Tmax, Decimal("80")));
  EXPECT_TRUE(SameBits(*other.mur, Decimal("1.05")));
  EXPECT_TRUE(SameBits(*other.density, Decimal("7600")));
  const Material range = ReadMaterial("Br=1.2T,Tc=583.15K,tmin=-40C");
  EXPECT_TRUE(SameBits(*range.Tc, Decimal("310")));
  EXPECT_TRUE(SameBits(*range.Tmin, Decimal("-40")));
  EXPECT_FALSE(m.Tc || m.Tmin);
  // A grade's name gives its facts; numbers are taken in SI units.
  EXPECT_EQ(ReadMaterial("n42sh").grade, "N42SH");
  // Facts can also come as a list whose values are numbers or texts. A number is already in SI
  // units, so 9e5 is in A/m, while a text still needs its unit and is converted: 7.5g/cm3 becomes
  // 7500.
  const Material numbers = ReadMaterial(
      std::vector<MaterialFact>{{"Br", 1.25L}, {"Hcj", 9e5L}, {"rho", std::string("7.5g/cm3")}});
  EXPECT_EQ(numbers.Br, 1.25L);
  EXPECT_EQ(*numbers.Hcj, 9e5L);
  EXPECT_EQ(*numbers.density, 7500);
  // The middle of a range near the top of the extended range does not overflow.
  EXPECT_TRUE(std::isfinite(ReadMaterial("Brmin=1e4932T,Brmax=1.1e4932T").Br));

  // Errors within a value start with its key, and the order of the checks shows where two could
  // apply: Br=1.3T with Brmin above Brmax reports the reversed range, not Br's place in it.
  // Hcj=9e9999kA/m cannot be read as a number, while 1e4930kOe can, but leaves the range once
  // multiplied by about 8e4 and gets a message of its own.
  const std::pair<const char*, const char*> bad[] = {
      {"Br=1.25", "Br: '1.25' needs a unit: T, mT, G, kG"},
      {"Br=1.25T,Hcj=900", "Hcj: '900' needs a unit: kA/m, A/m, kOe"},
      {"Br=1.25T,rho=7.5", "rho: '7.5' needs a unit: g/cm3, kg/m3"},
      {"Br=1.25T,Tmax=150", "Tmax: '150' needs a unit: C (degrees Celsius) or K"},
      {"Br=1.25mm", "Br: '1.25mm': unknown unit 'mm', use T, mT, G, kG"},
      {"Br=1.25T,Hcj=x kA/m", "Hcj: 'x kA/m' is not a number with a unit"},
      {"Br=1.25T,Hcj=9e9999kA/m", "Hcj: '9e9999kA/m' is not a number with a unit"},
      {"Br=1.25T,aBr=-0.1%", "aBr: '-0.1%' is not a number with a unit of %/K"},
      {"Br=1.25T,Hc=900kA/m",
       "unknown key 'Hc', use Br, Brmin, Brmax, Hcj, aBr, aHcj, Tmax, Tc, Tmin, mur, rho"},
      {"Br=1.25T,br=1.2T", "Br is given twice"},
      {"Brmin=1.2T", "Brmin and Brmax come together"},
      {"Hcj=900kA/m", "the material needs Br (or Brmin and Brmax), as in Br=1.25T"},
      {"Br=1.4T,Brmin=1.2T,Brmax=1.3T", "Br must lie from Brmin to Brmax"},
      {"Brmin=1.32T,Brmax=1.28T", "Brmin must not exceed Brmax"},
      {"Br=1.3T,Brmin=1.32T,Brmax=1.28T", "Brmin must not exceed Brmax"},
      {"Br=1.2T,mur=1.05x", "mur: '1.05x' is not a number: mur is a plain ratio, without a unit"},
      {"Br=1.2T,mur=1.05 T", "mur: '1.05 T' is not a number: mur is a plain ratio, without a unit"},
      {"Br=1.2T,Tc=310", "Tc: '310' needs a unit: C (degrees Celsius) or K"},
      {"Br=1.2T,Tc=20C", "Tc must be above 20 C, where the datasheet values hold"},
      {"Br=1.2T,Tmax=320C,Tc=310C",
       "Tmax must be below Tc: no magnet works at its Curie temperature"},
      {"Br=1.2T,Tmin=30C",
       "Tmin must lie above absolute zero and at most 20 C, where the coefficients start"},
      {"Br=0T", "Br must be greater than 0"},
      {"Br=1.2T,Hcj=-1A/m", "Hcj must be greater than 0"},
      {"Br=1.2T,mur=0", "mur must be greater than 0"},
      {"Br=1.2T,Hcj=1e4930kOe", "Hcj is not a finite number"},
      {"N60", "'N60' is not KEY=VALUE, nor a known grade"},
      {"Br=1.2T,",
       "give the material as KEY=VALUE pairs, as in "
       "Br=1.25T,Hcj=900kA/m,aBr=-0.11,aHcj=-0.6,rho=7.5g/cm3"},
      {"",
       "give the material as KEY=VALUE pairs, as in "
       "Br=1.25T,Hcj=900kA/m,aBr=-0.11,aHcj=-0.6,rho=7.5g/cm3"},
  };
  for (const auto& [text, why] : bad) {
    try {
      ReadMaterial(text);
      ADD_FAILURE() << text;
    } catch (const MaterialTextError& error) {
      EXPECT_STREQ(error.what(), why);
    }
  }
}

// The configuration's materials, temperatures, notes and warnings, as every front end reads them.
TEST(MaterialConfiguration, GradesMaterialsAndTemperatures) {
  // The texts are indexed by Input; the entries not set here stand for inputs the user left out.
  InputTexts texts;
  texts[static_cast<std::size_t>(Input::kBr1)] = std::string("N42");
  // A grade at no temperature: the note and bits of before.
  Configuration plain = ReadConfiguration(texts, "--");
  // The "--" passed above is put before input names in notes, warnings and errors, so one reader
  // serves a command line and front ends that use bare names.
  EXPECT_TRUE(SameBits(plain.m.Br1, Decimal("1.30")));
  EXPECT_EQ(plain.notes, std::vector<std::string>{"--Br1 N42: typical remanence 1.30 T"});
  ASSERT_TRUE(plain.material1);
  EXPECT_EQ(plain.material1->grade, "N42");
  EXPECT_FALSE(plain.material2);  // Br2 is a bare number
  // Without a temperature the configuration reports 20 C, the one the datasheet values hold for.
  EXPECT_EQ(plain.T1, 20);

  // At 20 C given: the same bits.
  Configuration at20 = ReadConfiguration(texts, "--", {.T1 = std::string("293.15K")});
  // The temperature was given in kelvins, so this also relies on 293.15K reading as exactly 20.
  EXPECT_TRUE(SameBits(at20.m.Br1, plain.m.Br1));

  Configuration hot = ReadConfiguration(texts, "--", {.T1 = std::string("80C")});
  // 1.30 x (1 - 0.0012 x 60) = 1.2064 T. The note changes with it, from the typical remanence to
  // the one at 80 C, and 80 C is still within N42's rating.
  EXPECT_NEAR(hot.m.Br1, 1.2064L, 1e-18L);
  EXPECT_EQ(hot.T1, 80);
  EXPECT_EQ(hot.notes, std::vector<std::string>{"--Br1 N42 at 80 C: remanence 1.2064 T"});
  EXPECT_TRUE(hot.warnings.empty());

  // A temperature given as a number is in degrees Celsius. At 100 C N42 is past its rated 80 C,
  // but its coercivity is still 0.52 of the value at 20 C, so the result is a warning and not a
  // refusal. The prefix is empty here, so the warning says T1.
  Configuration hotter = ReadConfiguration(texts, "", {.T1 = 100.0L});
  EXPECT_EQ(hotter.warnings,
            std::vector<std::string>{"T1 100 C is above N42's maximum working temperature, 80 C: "
                                     "the magnet may lose part of its magnetisation for good"});

  // A user material for magnet 2, given as facts (Python's dict) and as a text.
  InputTexts none;
  const MaterialInputs user = {
      .material2 = std::vector<MaterialFact>{{"Br", std::string("1.25T")}, {"aBr", -0.11L}},
      .T2 = std::string("80C")};
  Configuration c = ReadConfiguration(none, "", user);
  EXPECT_FALSE(c.material1);
  ASSERT_TRUE(c.material2);
  // 0.11 % over 60 K is 6.6 %, so 1.25 x 0.934 = 1.1675 T, the figure in the note.
  EXPECT_NEAR(c.m.Br2, 1.25L * (1 - 0.0011L * 60), 1e-18L);
  EXPECT_EQ(c.notes, std::vector<std::string>{"material2 at 80 C: remanence 1.1675 T"});
  Configuration text = ReadConfiguration(
      none, "", {.material2 = std::string("Br=1.25T,aBr=-0.11"), .T2 = std::string("80C")});
  // The same material as facts and as one text must not differ in a single bit, or two front ends
  // would give different results for the same magnet.
  EXPECT_TRUE(SameBits(text.m.Br2, c.m.Br2));
  Configuration grade = ReadConfiguration(none, "--", {.material1 = std::string("N42")});
  // A grade named as the material gives the same remanence as when it is named in Br1; the note
  // differs, since it speaks of material1 and states the temperature.
  EXPECT_TRUE(SameBits(grade.m.Br1, plain.m.Br1));
  EXPECT_EQ(grade.notes, std::vector<std::string>{"--material1 N42 at 20 C: remanence 1.3 T"});
}

// Below the coldest temperature of the coefficients and above the working temperature a magnet
// is calculated with a warning naming its input; from -40 C to Tmax without one.
TEST(MaterialConfiguration, TemperaturesOutsideTheDatasheetsRangeWarn) {
  InputTexts n42;
  n42[static_cast<std::size_t>(Input::kBr1)] = std::string("N42");
  // Both ends of the range belong to it, as the empty lists at -40 C and 80 C show. 0.01K checks
  // that warnings state the temperature in Celsius, -273.14, whatever unit it was typed in.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"-40C", {}},
      {"80C", {}},
      {"-40.5C",
       {"--T1 -40.5 C is below -40 C, the coldest temperature N42's temperature coefficients are "
        "quoted for: its remanence and coercivity there are extrapolated"}},
      {"0.01K",
       {"--T1 -273.14 C is below -40 C, the coldest temperature N42's temperature coefficients "
        "are quoted for: its remanence and coercivity there are extrapolated"}},
      {"100C",
       {"--T1 100 C is above N42's maximum working temperature, 80 C: the magnet may lose part "
        "of its magnetisation for good"}},
  };
  for (const auto& [T, warnings] : cases) {
    // The whole list is compared, so an additional warning fails the row just as a missing one
    // does.
    EXPECT_EQ(ReadConfiguration(n42, "--", {.T1 = std::string(T)}).warnings, warnings) << T;
  }
}

// Errors from the material and temperature readers have to arrive as InputError, with the input
// they belong to in front.
TEST(MaterialConfiguration, ErrorsNameTheInputs) {
  InputTexts br;
  br[static_cast<std::size_t>(Input::kBr1)] = std::string("1.2");
  InputTexts n42;
  n42[static_cast<std::size_t>(Input::kBr1)] = std::string("N42");
  struct Row {
    // A reference, so rows can share br and n42. The InputTexts{} temporaries in the table live as
    // long as rows because Row is an aggregate initialised with braces; giving Row a constructor
    // would leave those references dangling.
    const InputTexts& texts;
    MaterialInputs materials;
    const char* message;
  };
  // A temperature without a material is refused even when Br1 holds a number, since a bare
  // remanence has no coefficients. Br1 together with material1 is refused even if both name the
  // same grade. T2Name replaces the name in the message, so that row expects --T where the others
  // have --T1 or --T2. Its figure is 955 x (1 - 0.006 x 280) = -649.4 kA/m.
  const Row rows[] = {
      {br,
       {.T1 = std::string("80C")},
       "--T1: a temperature needs the magnet's material: give a grade for --Br1 or a "
       "--material1"},
      {InputTexts{},
       {.T2 = 80.0L},
       "--T2: a temperature needs the magnet's material: give a grade for --Br2 or a "
       "--material2"},
      {br,
       {.material1 = std::string("Br=1.2T")},
       "--Br1 and --material1 exclude each other: the material gives the remanence"},
      {n42,
       {.material1 = std::string("N42")},
       "--Br1 and --material1 exclude each other: the material gives the remanence"},
      {InputTexts{},
       {.material2 = std::string("Br=1.2")},
       "--material2: Br: '1.2' needs a unit: T, mT, G, kG"},
      {n42, {.T1 = std::string("80")}, "--T1: '80' needs a unit: C (degrees Celsius) or K"},
      {n42, {.T1 = -300.0L}, "--T1: -300 C is not a temperature above absolute zero"},
      {InputTexts{},
       {.material1 = std::string("Br=1.2T"), .T1 = std::string("80C")},
       "--T1: the material gives no aBr, needed for a temperature other than 20 C"},
      {InputTexts{},
       {.material1 = std::string("Br=1.2T,aBr=-0.12"), .T1 = std::string("1000C")},
       "--T1: at 1000 C the linear temperature coefficient takes the material's remanence to "
       "-0.2112 T, which no magnet has"},
      {n42,
       {.T1 = std::string("200C")},
       "--T1: at 200 C the linear temperature coefficient takes N42's coercivity Hcj to -76.4 "
       "kA/m: no magnet keeps its magnetisation there"},
      {InputTexts{},
       {.material2 = std::string("N42"), .T2 = 300.0L, .T2Name = "T"},
       "--T: at 300 C the linear temperature coefficient takes N42's coercivity Hcj to -649.4 "
       "kA/m: no magnet keeps its magnetisation there"},
      {n42,
       {.T1 = std::string("1000C")},
       "--T1: 1000 C is at or above N42's Curie temperature, 310 C: it is no magnet there"},
  };
  for (const Row& row : rows) {
    try {
      ReadConfiguration(row.texts, "--", row.materials);
      // Names the expected message, since no error text exists when the configuration is accepted.
      ADD_FAILURE() << row.message;
    } catch (const InputError& error) {
      EXPECT_STREQ(error.what(), row.message);
    }
  }
}

}  // namespace
}  // namespace core
