// stack --sweep: a stack of one or two magnets gives, bit for bit, the exact field that sweep x|z
// --exact gives of the same pair, in the same columns; the field of free magnets is that of
// their balance; bad sweeps and options that do not go with it are refused by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_harness.h"

namespace {

using cli_test::kFloatingStack;
using cli_test::Outcome;
using cli_test::ParseCsv;
using cli_test::RunInProcess;
using cli_test::Table;

// The pair of point's inputs below, placed in the model's frame (midway between the facing faces
// at z = 0), every length a binary fraction so that each face is at the same height in both:
// magnet 1 from -0.01953125 to -0.00390625, magnet 2 from 0.00390625 to 0.01171875. Magnet 2 is
// listed first, as the pair sums its rims.
const char* const kUpper =
    "{\"D_in\": \"0.0078125\", \"D_out\": \"0.03125\", \"h\": \"0.0078125\", \"Br\": \"0.9\", "
    "\"z\": \"0.00390625\"}";
const char* const kLower =
    "{\"D_out\": \"0.03125\", \"h\": \"0.015625\", \"Br\": \"1.25\", \"z\": \"-0.01953125\", "
    "\"orient\": \"down\"}";
const std::vector<std::string> kPair = {"--D11",     "0",         "--D12",    "0.03125",   "--h1",
                                        "0.015625",  "--Br1",     "1.25",     "--orient1", "down",
                                        "--D21",     "0.0078125", "--D22",    "0.03125",   "--h2",
                                        "0.0078125", "--s",       "0.0078125"};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(StackSweep, OneOrTwoMagnetsGiveTheBitsOfSweepExact) {
  const struct {
    std::vector<std::string> sweep;  // VAR FROM TO N and the other coordinate
    bool oneMagnet;
    bool onRims = false;  // passes through rims, where the radial field is infinite
  } kCases[] = {
      // Along z past magnet 1's rim at x = D12 / 2: its four rims are grid points (infinite
      // radial field there).
      {{"z", "-0.03125", "0.03125", "129", "--x", "0.015625"}, false, true},
      {{"z", "-0.05", "0.05", "101", "--x", "0.004", "--units", "mm"}, false},
      {{"x", "0", "0.04", "81", "--z", "0.01"}, false},
      {{"x", "0", "0.03", "61", "--z", "-0.012"}, true},
      {{"z", "-0.2", "0.2", "41"}, true},
  };
  for (const auto& c : kCases) {
    const std::string var = c.sweep[0];
    // One magnet: the pair's magnet 2 unmagnetised, whose field is 0.
    std::vector<std::string> pair = Joined({"sweep"}, Joined(c.sweep, kPair));
    pair.push_back("--exact");
    if (c.oneMagnet) {
      pair = Joined(pair, {"--Br2", "0"});
    }
    const Outcome expected = RunInProcess(pair);
    ASSERT_EQ(expected.status, 0) << expected.err;
    const std::string file = std::string("{\"magnets\": [") +
                             (c.oneMagnet ? "" : std::string(kUpper) + ", ") + kLower + "]}";
    std::vector<std::string> args = {"stack", "-", "--sweep"};
    const Outcome got = RunInProcess(Joined(args, c.sweep), file);
    ASSERT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.err, "");
    const Table e = ParseCsv(expected.out), g = ParseCsv(got.out);
    const std::string unit = c.sweep.back() == "mm" ? "mm" : "m";
    const std::string field = unit == "mm" ? "mT" : "T";
    const std::vector<std::string> columns = {
        var + " [" + unit + "]",     "exact B12x [" + field + "]", "exact B12z [" + field + "]",
        "exact B12 [" + field + "]", "exact Fi12 [deg]",           "error"};
    EXPECT_EQ(g.header, columns);
    ASSERT_EQ(g.rows.size(), e.rows.size()) << var;
    bool infinite = false;
    for (std::size_t i = 0; i < g.rows.size(); ++i) {
      for (std::size_t k = 0; k + 1 < columns.size(); ++k) {
        EXPECT_EQ(g.rows[i].at(columns[k]), e.rows[i].at(columns[k])) << var << " row " << i;
      }
      EXPECT_EQ(g.rows[i].at("error"), "");
      infinite |= g.rows[i].at(columns[1]) == "inf" || g.rows[i].at(columns[1]) == "-inf";
    }
    EXPECT_EQ(infinite, c.onRims) << var;
  }
}

TEST(StackSweep, FreeMagnetsGiveTheFieldOfTheirBalance) {
  const Outcome o = RunInProcess({"stack", "-", "--from", "0", "--to", "0.2", "--sweep", "z", "0",
                                  "0.125", "17", "--x", "2mm"},
                                 kFloatingStack);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("tovirel-cli: magnet 2 floats with its bottom face at z = 0.05802 m\n"),
            std::string::npos)
      << o.err;
  const Table sweep = ParseCsv(o.out);
  ASSERT_EQ(sweep.rows.size(), 17u);
  // The row at z = 0.0625 m is the field at that point of the balanced stack.
  const Outcome point = RunInProcess({"stack", "-", "--from", "0", "--to", "0.2", "--x", "2mm",
                                      "--z", "0.0625", "--format", "json"},
                                     kFloatingStack);
  ASSERT_EQ(point.status, 0) << point.err;
  EXPECT_EQ(sweep.rows[8].at("z [m]"), "6.25000000000000000000e-02");
  EXPECT_NE(point.out.find("\"Bx\": " + sweep.rows[8].at("exact B12x [T]") +
                           ", \"Bz\": " + sweep.rows[8].at("exact B12z [T]")),
            std::string::npos)
      << point.out;
}

TEST(StackSweep, BadSweepsAndOptionsBesideItAreRefused) {
  const std::string pair = std::string("{\"magnets\": [") + kUpper + ", " + kLower + "]}";
  const struct {
    std::vector<std::string> args;
    std::string input, err;
  } kCases[] = {
      {{"--sweep", "y", "0", "1", "11"}, pair, "option --sweep: 'y' is not x or z"},
      {{"--sweep", "z", "0", "1", "1"},
       pair,
       "option --sweep z N: '1' is not a whole number from 2 to 100000"},
      {{"--sweep", "z", "0", "1", "100001"},
       pair,
       "option --sweep z N: '100001' is not a whole number from 2 to 100000"},
      {{"--sweep", "z", "1", "0", "11"}, pair, "option --sweep z: FROM must be below TO"},
      {{"--sweep", "z", "1", "1", "11"}, pair, "option --sweep z: FROM must be below TO"},
      {{"--sweep", "z", "0", "1e6000", "11"}, pair, "option --sweep z TO: "},
      {{"--sweep", "x", "-1mm", "1", "11"},
       pair,
       "option --sweep x: radii from the axis, FROM not negative"},
      {{"--sweep", "z", "0", "1"}, pair, "option --sweep needs x|z FROM TO N"},
      // --from and --to are the free magnets' range, not the sweep's.
      {{"--sweep", "z", "--from", "0", "--to", "0.2", "11"},
       kFloatingStack,
       "option --sweep needs x|z FROM TO N"},
      {{"--sweep", "z", "0", "1", "11", "--z", "0"},
       pair,
       "option --z cannot be given with stack --sweep z: the sweep sets it"},
      {{"--sweep", "x", "0", "1", "11", "--x", "0"},
       pair,
       "option --x cannot be given with stack --sweep x: the sweep sets it"},
      {{"--sweep", "z", "0", "1", "11", "--format", "json"},
       pair,
       "option --format does not apply to stack --sweep, which writes CSV"},
      {{"--sweep", "z", "0", "1", "11", "--demag"},
       pair,
       "option --demag does not apply to stack --sweep"},
      {{"--plot", "a.svg"}, pair, "option --plot applies to stack --sweep only"},
      {{"--threads", "2"}, pair, "option --threads applies to stack --sweep only"},
      {{"--sweep", "z", "0", "1", "11"},
       kFloatingStack,
       "standard input: free magnets float within"},
  };
  for (const auto& c : kCases) {
    const Outcome o = RunInProcess(Joined({"stack", "-"}, c.args), c.input);
    EXPECT_EQ(o.status, 2) << c.err;
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find("tovirel-cli: " + c.err), std::string::npos) << o.err;
  }
  // A range without free magnets is not the sweep's: said, and the sweep runs.
  const Outcome unused =
      RunInProcess({"stack", "-", "--sweep", "z", "0", "1", "3", "--from", "0", "--to", "1"}, pair);
  EXPECT_EQ(unused.status, 0);
  EXPECT_EQ(unused.err,
            "tovirel-cli: warning: standard input has no free magnet: --from and --to (the range "
            "of free magnets) are not used; the sweep's range is --sweep's FROM and TO\n");
}

TEST(StackSweep, PlotDrawsTheComponentsWithTheMagnetsShaded) {
  const std::string file = cli_test::ScratchDir() + "/stack_field.svg";
  const Outcome o = RunInProcess(
      {"stack", "-", "--sweep", "z", "-20mm", "40mm", "121", "--units", "mm", "--plot", file},
      std::string("{\"magnets\": [") + kUpper + ", " + kLower + "]}");
  ASSERT_EQ(o.status, 0) << o.err;
  std::ifstream in(file);
  std::stringstream svg;
  svg << in.rdbuf();
  for (const char* text : {">Bx<", ">Bz<", ">B<", ">z, mm<", ">B, mT<", ">1<", ">2<",
                           "magnet 2: D_in 0, D_out 31.25, h 15.63 mm"}) {
    EXPECT_NE(svg.str().find(text), std::string::npos) << text;
  }
}

}  // namespace
