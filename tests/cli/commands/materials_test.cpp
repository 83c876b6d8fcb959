// Materials and temperatures on the command line: the remanence taken at a temperature, the 20 C
// identity, the warnings and errors, and the temperature sweep against single points.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// Runs the command-line tool in process and compares its exit status, stderr and CSV with what a
// material at a temperature must give. Point builds a command line from kPair, two equal N42
// magnets 1 mm apart, and a case's own options; RunInProcess turns it into an Outcome, and
// ParseCsv and Full turn its output into numbers. Some expected values follow from the linear law
// Br(T) = Br(20 C) x (1 + aBr x (T - 20)); others come from a second run that must agree. Some
// tests index into the arguments by position, so the order here matters.
const std::vector<std::string> kPair = {"--D12", "30mm", "--h1",     "10mm", "--Br1", "N42",
                                        "--D22", "30mm", "--h2",     "10mm", "--Br2", "N42",
                                        "--s",   "1mm",  "--format", "csv"};

// The command name comes first, so an element of kPair sits one place later here: --Br1 N42 is at
// 5 and 6, and the value of --Br2 at 12. The case's options go last.
std::vector<std::string> Point(std::vector<std::string> more) {
  std::vector<std::string> args{"point"};
  args.insert(args.end(), kPair.begin(), kPair.end());
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The check is an EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
// With no row the result is NaN, which fails a later EXPECT_NEAR instead of reading past the end.
long double Force(const Outcome& o) {
  const Table t = ParseCsv(o.out);
  EXPECT_EQ(t.rows.size(), 1u) << o.err;
  return t.rows.empty() ? NAN : Full(t.rows[0].at("F12 [N]"));
}

TEST(CliMaterials, TwentyDegreesKeepEveryBit) {
  const Outcome plain = RunInProcess(Point({}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  // 293.15 K is 20 C, so the first two cases spell the same temperature and must leave stdout
  // identical to the run without one. The third gives magnet 1 both a remanence and a material and
  // must be refused.
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{"--T", "20C"},
        {"--T1", "293.15K", "--T2", "20 C"},
        {"--Br1", "1.30", "--material1", "N42", "--T1", "20C"}}) {
    std::vector<std::string> args = Point(more);
    if (more[0] == "--Br1") {
      // This leaves the case's own --Br1 as the only one, so the refusal can only concern its
      // clash with --material1.
      args.erase(args.begin() + 5, args.begin() + 7);  // the pair's --Br1 N42
    }
    const Outcome at20 = RunInProcess(args);
    if (more[0] == "--Br1") {
      EXPECT_EQ(at20.status, 2);  // a material and a remanence exclude each other
      EXPECT_EQ(at20.err,
                "tovirel-cli: --Br1 and --material1 exclude each other: the material gives the "
                "remanence\n");
      continue;
    }
    EXPECT_EQ(at20.out, plain.out) << more[0];
  }
}

TEST(CliMaterials, HolderAtEightyDegrees) {
  const Outcome hot = RunInProcess(Point({"--T", "80C"}));
  ASSERT_EQ(hot.status, 0) << hot.err;
  // Both notes are sought as one string, so they must be adjacent and in magnet order.
  EXPECT_NE(hot.err.find("tovirel-cli: --Br1 N42 at 80 C: remanence 1.2064 T\n"
                         "tovirel-cli: --Br2 N42 at 80 C: remanence 1.2064 T\n"),
            std::string::npos)
      << hot.err;
  // 80 C is N42's limit itself: the warning is for temperatures above it, so none may appear here.
  EXPECT_EQ(hot.err.find("warning: --T"), std::string::npos) << hot.err;
  // The force goes with Br1 Br2: by 0.928^2 from 20 C (1.30 T x (1 - 0.12 % x 60 K)).
  const long double ratio = Force(hot) / Force(RunInProcess(Point({})));
  // Both remanences fall by the same factor, so the ratio is 0.928 squared, about 0.8612, whatever
  // the geometry.
  EXPECT_NEAR(ratio, 0.928L * 0.928L, 1e-15L);
  // The same remanence given as a number gives the same force.
  std::vector<std::string> asNumbers = Point({});
  // Places 6 and 12 hold the values of --Br1 and --Br2.
  asNumbers[6] = asNumbers[12] = "1.2064";
  EXPECT_NEAR(Force(RunInProcess(asNumbers)), Force(hot), 1e-14L * std::fabs(Force(hot)));

  const Outcome hotter = RunInProcess(Point({"--T1", "100C"}));
  EXPECT_EQ(hotter.status, 0);
  EXPECT_NE(hotter.err.find("tovirel-cli: warning: --T1 100 C is above N42's maximum working "
                            "temperature, 80 C: the magnet may lose part of its magnetisation "
                            "for good\n"),
            std::string::npos)
      << hotter.err;
  const Outcome sh = RunInProcess(Point({"--Br1", "N42SH", "--T1", "100C"}));
  EXPECT_EQ(sh.err.find("warning: --T1"), std::string::npos);  // SH grades last to 150 C
}

// aBr is in percent per kelvin, and 353.15 K is 80 C, 60 K above the reference: 1.25 T x (1 -
// 0.0011 x 60) = 1.1675 T. The messages show Celsius though the input was in kelvin. 80 C also
// lies past the Tmax of 60 C, so the same run has to warn.
TEST(CliMaterials, UserMaterial) {
  const Outcome user = RunInProcess(
      {"point", "--material", "Br=1.25T,aBr=-0.11,Tmax=60C", "--T", "353.15K", "--format", "csv"});
  ASSERT_EQ(user.status, 0) << user.err;
  EXPECT_NE(user.err.find("tovirel-cli: --material at 80 C: remanence 1.1675 T\n"),
            std::string::npos)
      << user.err;
  EXPECT_NE(user.err.find("tovirel-cli: warning: --T 80 C is above the material's maximum "
                          "working temperature, 60 C"),
            std::string::npos)
      << user.err;
}

// Each refusal must end with status 2, write nothing to stdout and finish stderr with the exact
// message.
TEST(CliMaterials, ErrorsSayWhatToGive) {
  struct Row {
    std::vector<std::string> args;
    const char* err;
  };
  // Several texts follow from numbers. With aBr=-0.12 the sweep's hot end gives 1.2 T x (1 -
  // 0.0012 x 980) = -0.2112 T. A comma separates a material's keys, so Br=1,25T leaves 25T as a
  // piece of its own. The Curie limit is inclusive: 310 C is refused for a grade whose limit is
  // 310 C. --T sets both magnets, so a material for magnet 1 alone is not enough.
  const Row rows[] = {
      {{"point", "--T1", "80C"},
       "--T1: a temperature needs the magnet's material: give a grade for --Br1 or a "
       "--material1"},
      {{"point", "--Br1", "N42", "--T", "80C"},
       "--T: a temperature needs the magnet's material: give a grade for --Br2 or a --material2"},
      {{"point", "--T", "80C", "--T2", "20C"},
       "options --T and --T2 exclude each other: --T sets both magnets"},
      {{"point", "--Br1", "N42", "--T1", "80"},
       "--T1: '80' needs a unit: C (degrees Celsius) or K"},
      {{"point", "--material2", "Br=1.25T,Hcj=900"},
       "--material2: Hcj: '900' needs a unit: kA/m, A/m, kOe"},
      {{"point", "--material2", "Br=1.25T,Hc=900kA/m"},
       "--material2: unknown key 'Hc', use Br, Brmin, Brmax, Hcj, aBr, aHcj, Tmax, Tc, Tmin, mur, "
       "rho"},
      {{"point", "--material2", "Br=1,25T"},
       "--material2: '25T' is not KEY=VALUE, nor a known grade"},
      {{"point", "--Br2", "N42", "--T2", "-300C"}, "--T2: '-300C' is at or below absolute zero"},
      {{"sweep", "T2", "20C", "150C", "3"},
       "sweep T2: magnet 2 has no material: give a grade for --Br2 or a --material2"},
      {{"sweep", "T", "20C", "1000C", "3", "--material", "Br=1.2T,aBr=-0.12"},
       "sweep T: at 1000 C the linear temperature coefficient takes the material's remanence to "
       "-0.2112 T, which no magnet has"},
      {{"sweep", "T1", "20", "80C", "3"},
       "sweep FROM: '20' needs a unit: C (degrees Celsius) or K"},
      {{"sweep", "T", "20C", "80C", "3", "--T1", "20C"},
       "option --T1 cannot be given with sweep T: the sweep sets it"},
      {{"sweep", "T1", "20C", "80C", "3", "--T", "20C"},
       "option --T cannot be given with sweep T1: the sweep sets it"},
      {{"batch", "-", "--T", "20C"},
       "option --T cannot be given with batch: the file's columns give the inputs"},
      {{"solve", "T1", "--F12", "-10", "--from", "20C", "--to", "80C"},
       "solve VAR: 'T1' is not s or dZ"},
      // Temperatures the materials cannot take, whichever command reaches them.
      {{"point", "--Br1", "N42", "--Br2", "N42", "--T", "200C"},
       "--T: at 200 C the linear temperature coefficient takes N42's coercivity Hcj to -76.4 "
       "kA/m: no magnet keeps its magnetisation there"},
      {{"point", "--material", "N42", "--T", "310C"},
       "--T: 310 C is at or above N42's Curie temperature, 310 C: it is no magnet there"},
      {{"sweep", "T", "20C", "200C", "3", "--material", "N42"},
       "sweep T: at 200 C the linear temperature coefficient takes N42's coercivity Hcj to -76.4 "
       "kA/m: no magnet keeps its magnetisation there"},
      {{"tolerance", "--material", "N42", "--T-range", "20C..200C", "--samples", "10"},
       "--T-range: at 200 C the linear temperature coefficient takes N42's coercivity Hcj to "
       "-76.4 kA/m: no magnet keeps its magnetisation there"},
      {{"tolerance", "--material", "C8", "--T-range", "0C..460C", "--samples", "10"},
       "--T-range: 460 C is at or above C8's Curie temperature, 450 C: it is no magnet there"},
      {{"point", "--material", "Brmin=1.32T,Brmax=1.28T"},
       "--material: Brmin must not exceed Brmax"},
      {{"point", "--material", "Br=1.2T,mur=1.05x"},
       "--material: mur: '1.05x' is not a number: mur is a plain ratio, without a unit"},
  };
  for (const Row& row : rows) {
    const Outcome o = RunInProcess(row.args);
    EXPECT_EQ(o.status, 2) << row.err;
    const std::string last = "tovirel-cli: " + std::string(row.err) + "\n";  // after any notes
    EXPECT_TRUE(o.err.ends_with(last)) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

TEST(CliMaterials, TemperatureSweepMatchesItsPoints) {
  // 131 points from 20 to 150 C make steps of 1 degree, so row i is at 20 + i C.
  std::vector<std::string> args{"sweep", "T1", "20C", "150C", "131"};
  args.insert(args.end(), kPair.begin(), kPair.end() - 2);  // no --format
  const std::string chart = ScratchDir() + "/force_temperature.svg";
  args.insert(args.end(), {"--plot", chart, "--exact"});
  const Outcome sweep = RunInProcess(args);
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const Table t = ParseCsv(sweep.out);
  // Fatal on a mismatch, because rows[60] is indexed below.
  ASSERT_EQ(t.rows.size(), 131u);
  EXPECT_EQ(t.header[0], "T1 [C]");
  EXPECT_EQ(t.header[1], "Br1 [T]");
  EXPECT_EQ(t.header[2], "Br2 [T]");
  EXPECT_EQ(t.header.back(), "error");
  for (const std::string& name : t.header) {
    EXPECT_EQ(name.find(" k "), std::string::npos) << name;  // no stiffness against temperature
  }
  EXPECT_NE(sweep.err.find("warning: sweep T1 up to 150 C is above N42's maximum working "
                           "temperature, 80 C"),
            std::string::npos)
      << sweep.err;
  // Row 60 is 80 C: the point at 80 C, bit for bit, and Br2 stays at 20 C's.
  const auto& at80 = t.rows[60];
  EXPECT_EQ(Full(at80.at("T1 [C]")), 80);
  // EXPECT_NEAR works in double, whose spacing near 1.2 is about 2.2e-16, so this tolerance asks
  // that both values round to the same double.
  EXPECT_NEAR(Full(at80.at("Br1 [T]")), 1.2064L, 1e-18L);
  // Both magnets are N42, so magnet 1 in row 0, at 20 C, shows what the unheated magnet 2 must
  // still have.
  EXPECT_EQ(at80.at("Br2 [T]"), t.rows[0].at("Br1 [T]"));
  const Outcome point = RunInProcess(Point({"--T1", "80C", "--exact"}));
  const Table p = ParseCsv(point.out);
  EXPECT_EQ(at80.at("F12 [N]"), p.rows.at(0).at("F12 [N]"));
  EXPECT_EQ(at80.at("exact F12 [N]"), p.rows.at(0).at("exact F12 [N]"));
  EXPECT_EQ(t.rows[0].at("F12 [N]"),
            ParseCsv(RunInProcess(Point({})).out).rows.at(0).at("F12 [N]"));
  // Warmer, weaker: the attraction falls at every step.
  for (std::size_t i = 1; i < t.rows.size(); ++i) {
    // Attraction is negative, so a weaker pull is a larger number and the comparison is
    // greater-than.
    EXPECT_GT(Full(t.rows[i].at("F12 [N]")), Full(t.rows[i - 1].at("F12 [N]"))) << i;
  }
  std::ifstream svg(chart);
  std::stringstream text;
  text << svg.rdbuf();
  EXPECT_NE(text.str().find("T1, C"), std::string::npos);

  const Outcome mm = RunInProcess(
      {"sweep", "T", "-40C", "20C", "2", "--material", "Br=1.25T,aBr=-0.11", "--units", "mm"});
  ASSERT_EQ(mm.status, 0) << mm.err;
  const Table m = ParseCsv(mm.out);
  EXPECT_EQ(m.header[0], "T [C]");
  EXPECT_EQ(m.header[1], "Br1 [mT]");
  // -40 C is 60 K below 20 C, so the remanence rises: 1250 mT x (1 + 0.0011 x 60) = 1332.5 mT.
  EXPECT_NEAR(Full(m.rows.at(0).at("Br2 [mT]")), 1250 * (1 + 0.0011L * 60), 1e-15L);
  EXPECT_EQ(m.rows.at(1).at("Br2 [mT]"), "1.25000000000000000000e+03");
}

// A column T is both magnets' temperature: the force at 120 C (169.9 N), not at 20 C (219.4 N).
TEST(CliMaterials, BatchColumnTIsBothMagnetsTemperature) {
  const Outcome batch = RunInProcess(
      {"batch", "-"}, "id,material1,material2,T,s,orient1\nA,N42SH,N42SH,120C,1.5mm,down\n");
  ASSERT_EQ(batch.status, 0) << batch.err;
  const Outcome point = RunInProcess({"point", "--material", "N42SH", "--T", "120C", "--s", "1.5mm",
                                      "--orient1", "down", "--format", "csv"});
  const std::string F12 = ParseCsv(batch.out).rows.at(0).at("F12 [N]");
  EXPECT_EQ(F12, ParseCsv(point.out).rows.at(0).at("F12 [N]"));
  // Equality alone would also hold if both commands ignored the temperature; the absolute value
  // rules that out.
  EXPECT_NEAR(Full(F12), 169.9L, 0.05L);
}

// Below the coefficients' coldest temperature and past the working temperature a study warns,
// each magnet's grade once, whether the temperature is one (--T) or a range (sweep, --T-range).
TEST(CliMaterials, TemperatureRangesBeyondTheDatasheetsWarn) {
  const auto cold = [](const std::string& label) {
    return "tovirel-cli: warning: " + label +
           " -60 C is below -40 C, the coldest temperature N42's temperature coefficients are "
           "quoted for: its remanence and coercivity there are extrapolated\n";
  };
  const auto hot = [](const std::string& label) {
    return "tovirel-cli: warning: " + label +
           " 100 C is above N42's maximum working temperature, 80 C: the magnet may lose part of "
           "its magnetisation for good\n";
  };
  // The last case ends exactly on both limits, -40 C and 80 C, which still count as inside.
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> warnings;
  } cases[] = {
      {{"point", "--material", "N42", "--T", "-60C"}, {cold("--T")}},
      {{"sweep", "T", "-60C", "100C", "3", "--material", "N42"},
       {cold("sweep T down to"), hot("sweep T up to")}},
      {{"tolerance", "--material", "N42", "--T-range", "-60C..100C", "--samples", "10"},
       {cold("--T-range down to"), hot("--T-range up to")}},
      {{"tolerance", "--material", "N42", "--T-range", "-40C..80C", "--samples", "10"}, {}},
  };
  for (const auto& c : cases) {
    const Outcome o = RunInProcess(c.args);
    EXPECT_EQ(o.status, 0) << o.err;
    std::size_t at = 0;
    for (const std::string& warning : c.warnings) {
      // Searching from the previous hit checks the order as well as the presence.
      const std::size_t found = o.err.find(warning, at);
      EXPECT_NE(found, std::string::npos) << warning << " in " << o.err;
      // --material gives both magnets the same grade, yet the warning may appear only once.
      EXPECT_EQ(o.err.find(warning, found + 1), std::string::npos) << "twice: " << warning;
      // After a miss the position stays put, so that the next search does not start at npos.
      at = found == std::string::npos ? at : found;
    }
    EXPECT_EQ(c.warnings.empty(), o.err.find("temperature") == std::string::npos) << o.err;
  }
}

// Row c fails for want of a material, but its reason goes to the error column and the run still
// ends with status 0. The material in row a is quoted because it contains a comma.
TEST(CliMaterials, BatchColumnsGiveEachRowItsMaterialAndTemperature) {
  const Outcome batch = RunInProcess({"batch", "-"},
                                     "id,Br1,T1,material2,T2\n"
                                     "a,N42,80C,\"Br=1.25T,aBr=-0.11\",353.15K\n"
                                     "b,N42,,,\n"
                                     "c,1.2,80C,,\n"
                                     "d,N42,150C,N35,\n");
  ASSERT_EQ(batch.status, 0) << batch.err;
  const Table t = ParseCsv(batch.out);
  ASSERT_EQ(t.rows.size(), 4u);
  // Runs the single point that a row stands for and returns the F12 cell as text, so that the
  // comparisons cover every digit.
  const auto force = [](const std::vector<std::string>& args) {
    std::vector<std::string> point{"point", "--format", "csv"};
    point.insert(point.end(), args.begin(), args.end());
    return ParseCsv(RunInProcess(point).out).rows.at(0).at("F12 [N]");
  };
  // The table gives T2 as 353.15K and the point as 80C: the same temperature must give the same
  // force.
  EXPECT_EQ(t.rows[0].at("F12 [N]"), force({"--Br1", "N42", "--T1", "80C", "--material2",
                                            "Br=1.25T,aBr=-0.11", "--T2", "80C"}));
  EXPECT_EQ(t.rows[1].at("F12 [N]"), force({"--Br1", "N42"}));  // empty cells: none given
  EXPECT_EQ(t.rows[2].at("error"),
            "T1: a temperature needs the magnet's material: give a grade for Br1 or a material1");
  EXPECT_NE(batch.err.find("tovirel-cli: warning: T1 150 C is above N42's maximum working "
                           "temperature, 80 C"),
            std::string::npos)
      << batch.err;
  EXPECT_EQ(batch.err.find("typo"), std::string::npos) << batch.err;
}

}  // namespace
}  // namespace cli_test
