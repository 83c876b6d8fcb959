// point and sweep --demag: the exact check of each magnet against its Hcj at its temperature, in
// every format, with its warning.
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/input/options.h"
#include "cli/output/full_number.h"
#include "core/calculation.h"
#include "core/inputs.h"
#include "exact/demagnetisation.h"
#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// Two N42 rings (the window's sizes) 0.5 mm apart at 80 C, like poles facing with "down".
std::vector<std::string> N42Pair(const std::string& orient1, const std::string& grade = "N42",
                                 const std::string& T = "80C") {
  return {"point",     "--demag", "--Br1", grade,   "--Br2", grade,
          "--orient1", orient1,   "--s",   "0.5mm", "--T",   T};
}

// The text after "name": in the JSON object of `magnet`, up to the next comma or brace.
std::string JsonValue(const std::string& json, const std::string& magnet, const std::string& name) {
  const std::size_t object = json.find("\"" + magnet + "\": {");
  const std::size_t key = json.find("\"" + name + "\": ", object);
  if (object == std::string::npos || key == std::string::npos) {
    return "(missing)";
  }
  const std::size_t start = key + name.size() + 4;
  return json.substr(start, json.find_first_of(",}", start) - start);
}

// The classic case: repelling N42 magnets this close lose part of their volume at 80 C; the same
// pair attracting, or of N42SH at 20 C, keeps all of it.
TEST(Demagnetisation, WarnsWherePartOfAMagnetIsPastHcj) {
  struct Case {
    std::vector<std::string> args;
    bool past;
  };
  const Case cases[] = {
      {N42Pair("down"), true},
      {N42Pair("up"), false},
      {N42Pair("down", "N42SH", "20C"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[4] + " " + c.args[7] + " " + c.args[11]);
    const Outcome o = RunInProcess(With(c.args, {"--format", "csv"}));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto row = ParseCsv(o.out).rows.at(0);
    for (const std::string magnet : {"magnet1", "magnet2"}) {
      const long double share = Full(row.at(magnet + " share past Hcj"));
      const long double margin = Full(row.at(magnet + " margin [A/m]"));
      EXPECT_EQ(share > 0, c.past) << magnet;
      EXPECT_EQ(margin < 0, c.past) << magnet;
      EXPECT_GT(Full(row.at(magnet + " worst H [A/m]")), 0) << magnet;
    }
    for (const std::string magnet : {"magnet 1", "magnet 2"}) {
      const std::size_t warning = o.err.find("tovirel-cli: " + magnet + ": ");
      EXPECT_EQ(warning != std::string::npos, c.past) << o.err;
      if (c.past) {
        EXPECT_NE(o.err.find(" % of its volume is past Hcj at 80 C: it will be partly "
                             "demagnetised\n",
                             warning),
                  std::string::npos)
            << o.err;
      }
    }
  }
}

// JSON gives the exact library's values bit for bit, against Hcj at 80 C from the grade's
// datasheet figures (955 kA/m at 20 C, -0.6 %/K), places in the output units.
TEST(Demagnetisation, JsonHoldsTheExactChecksValues) {
  const Outcome o = RunInProcess(With(N42Pair("down"), {"--format", "json", "--units", "mm"}));
  ASSERT_EQ(o.status, 0) << o.err;
  const std::vector<std::string> args = N42Pair("down");
  const cli::CommandLine line = cli::ParseCommandLine({args.begin(), args.end()});
  const core::Configuration c = core::ReadConfiguration(line.inputs, "--", line.materials);
  model::MagnetSystem m = c.m;
  core::calculation::StoreDistance(m, c.mode, c.entered);
  const long double hcj = 955e3L * (1 + -0.6L / 100 * (80 - 20));
  const exact::PairDemagnetisation expected = exact::CheckPairDemagnetisation(m, hcj, hcj);
  const auto mm = [](long double si) {
    return cli::OutputUnits(cli::UnitSystem::kMm).Full(numeric::Quantity::kLength, si);
  };
  for (const auto& [magnet, e] :
       {std::pair{"magnet1", expected.magnet1}, std::pair{"magnet2", expected.magnet2}}) {
    SCOPED_TRACE(magnet);
    EXPECT_EQ(JsonValue(o.out, magnet, "T"), cli::FullNumber(80));
    EXPECT_EQ(JsonValue(o.out, magnet, "Hcj"), cli::FullNumber(hcj));
    EXPECT_EQ(JsonValue(o.out, magnet, "worst_H"), cli::FullNumber(e.worstH));
    EXPECT_EQ(JsonValue(o.out, magnet, "x"), mm(e.worstX));
    EXPECT_EQ(JsonValue(o.out, magnet, "z"), mm(e.worstZ));
    EXPECT_EQ(JsonValue(o.out, magnet, "share_past_Hcj"), cli::FullNumber(e.sharePastHcj));
    EXPECT_EQ(JsonValue(o.out, magnet, "margin"), cli::FullNumber(e.margin));
    EXPECT_EQ(JsonValue(o.out, magnet, "margin_percent"), cli::FullNumber(e.marginPercent));
    EXPECT_EQ(JsonValue(o.out, magnet, "permeance_coefficient"), cli::FullNumber(e.permeance));
  }
  // Mirror images of each other: the same field, at mirrored places.
  EXPECT_EQ(expected.magnet1.worstH, expected.magnet2.worstH);
  EXPECT_EQ(expected.magnet1.worstZ, -expected.magnet2.worstZ);
  EXPECT_NE(o.out.find("\"units\": {\"T\": \"C\", \"worst_H\": \"A/m\", \"x\": \"mm\""),
            std::string::npos)
      << o.out;
}

// A bare remanence has no material: Hcj is unknown and said so, with no margin or share; an
// unmagnetised magnet has nothing to lose.
TEST(Demagnetisation, TextSaysWhatItKnows) {
  const Outcome o = RunInProcess({"point", "--demag", "--Br1", "0"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("F = 0: the magnets do not interact\n"
                       "magnet 1: not magnetised (Br1 = 0), nothing to demagnetise\n"
                       "magnet 2 worst H = "),
            std::string::npos)
      << o.out;
  EXPECT_NE(o.out.find("magnet 2 Hcj = unknown (Br2 is a number: give a grade or a material for "
                       "Hcj)\nmagnet 2 Pc = 2.26\n"),
            std::string::npos)
      << o.out;
  EXPECT_EQ(o.out.find("margin"), std::string::npos) << o.out;

  const Outcome json = RunInProcess({"point", "--demag", "--format", "json"});
  EXPECT_EQ(JsonValue(json.out, "magnet1", "Hcj"), "null");
  EXPECT_EQ(JsonValue(json.out, "magnet1", "margin"), "null");
  EXPECT_EQ(JsonValue(json.out, "magnet1", "share_past_Hcj"), "null");
  EXPECT_NE(JsonValue(json.out, "magnet1", "worst_H"), "null");

  const Outcome past = RunInProcess(N42Pair("down"));
  EXPECT_NE(past.out.find("magnet 2 Hcj = 611.2 kA/m at 80 C\nmagnet 2 margin = -"),
            std::string::npos)
      << past.out;
  EXPECT_NE(past.out.find(" % of its volume\nmagnet 2 Pc = "), std::string::npos) << past.out;
}

// A sweep's columns hold what point gives at each of its values, for a sweep of the gap and of
// the temperature; without --demag it has none.
TEST(Demagnetisation, SweepAddsEachMagnetsColumns) {
  const std::vector<std::string> magnets{"--Br1", "N42", "--Br2", "N42", "--orient1", "down"};
  const std::vector<std::string> columns{"magnet1 worst H [A/m]",
                                         "magnet1 margin [A/m]",
                                         "magnet1 share past Hcj",
                                         "magnet2 worst H [A/m]",
                                         "magnet2 margin [A/m]",
                                         "magnet2 share past Hcj",
                                         "error"};
  struct Case {
    std::vector<std::string> sweep;
    std::vector<std::string> fixed;  // the input the sweep leaves as it is
    const char* option;              // the point's option for the swept value
    std::array<const char*, 2> ends;
    const char* mostPast;
  };
  const Case cases[] = {
      {{"sweep", "s", "0.5mm", "10mm", "3"},
       {"--T", "80C"},
       "--s",
       {"0.5mm", "10mm"},
       "(the most along the sweep, at s = 0.0005 m; past Hcj at "},
      {{"sweep", "T", "20C", "80C", "3"},
       {"--s", "0.5mm"},
       "--T",
       {"20C", "80C"},
       "(the most along the sweep, at T = 80 C; past Hcj at 3 of 3 points)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sweep[1]);
    const std::vector<std::string> inputs = With(magnets, c.fixed);
    const Outcome sweep = RunInProcess(With(With(c.sweep, {"--demag"}), inputs));
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const Table table = ParseCsv(sweep.out);
    ASSERT_GE(table.header.size(), columns.size());
    EXPECT_EQ(std::vector<std::string>(table.header.end() - 7, table.header.end()), columns);
    for (std::size_t end = 0; end < 2; ++end) {
      const Outcome point = RunInProcess(
          With({"point", "--demag", "--format", "csv", c.option, c.ends[end]}, inputs));
      const auto expected = ParseCsv(point.out).rows.at(0);
      const auto& row = table.rows.at(2 * end);
      for (std::size_t i = 0; i + 1 < columns.size(); ++i) {
        EXPECT_EQ(row.at(columns[i]), expected.at(columns[i])) << c.ends[end] << " " << columns[i];
      }
    }
    EXPECT_NE(sweep.err.find("tovirel-cli: magnet 1: "), std::string::npos) << sweep.err;
    EXPECT_NE(sweep.err.find(c.mostPast), std::string::npos) << sweep.err;

    const Outcome plain = RunInProcess(With(c.sweep, inputs));
    EXPECT_EQ(plain.out.find("magnet1"), std::string::npos);
  }
}

// The chart gets a panel of the margins under the force's, or of the worst fields where no Hcj is
// known.
TEST(Demagnetisation, SweepChartHasAPanelForIt) {
  struct Case {
    std::vector<std::string> inputs;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {{"--Br1", "N42", "--Br2", "N42", "--T", "80C"},
       {"margin to Hcj, kA/m", "margin, magnet 1", "margin, magnet 2", "F12, N"}},
      {{}, {"worst opposing H, kA/m", "worst H, magnet 1", "worst H, magnet 2"}},
  };
  for (const Case& c : cases) {
    const std::string file = ScratchDir() + "/demag.svg";
    const Outcome o =
        RunProgram(With({"sweep", "s", "0", "10mm", "5", "--demag", "--plot", file}, c.inputs));
    ASSERT_EQ(o.status, 0) << o.err;
    std::ifstream in(file);
    const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (const std::string& text : c.texts) {
      EXPECT_NE(svg.find(">" + text + "</text>"), std::string::npos) << text;
    }
  }
}

TEST(Demagnetisation, OnlyWhereTheMagnetsMayChange) {
  for (const std::vector<std::string>& args : {
           std::vector<std::string>{"sweep", "x", "0", "0.01", "3", "--demag"},
           std::vector<std::string>{"map", "0", "0.01", "2", "0", "0.01", "2", "--demag"},
           std::vector<std::string>{"solve", "s", "--F12", "0", "--from", "0", "--to", "1",
                                    "--demag"},
       }) {
    const Outcome o = RunInProcess(args);
    EXPECT_EQ(o.status, 2) << args[0];
    EXPECT_NE(o.err.find("tovirel-cli: option --demag "), std::string::npos) << o.err;
  }
}

}  // namespace
}  // namespace cli_test
