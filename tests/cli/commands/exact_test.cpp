// --exact against published forces and the fixed rules' known errors, and the notices that tell
// where the fixed rules are not to be trusted.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/calculation/evaluation.h"
#include "exact/exact.h"
#include "model/model.h"
#include "tests/cli/cli_harness.h"
#include "tests/support/magnet_systems.h"
#include "tests/support/published_values.h"

namespace cli_test {
namespace {

// Two solid cylinders with like poles facing (magnet 1 below, north pole down), as published:
// radius and height of each, in metres.
std::vector<std::string> RepellingCylinders(long double R1, long double h1, long double R2,
                                            long double h2) {
  // std::to_string writes six decimals, enough for every published length.
  const auto text = [](long double v) { return std::to_string(static_cast<double>(v)); };
  const std::string Br = text(test_systems::kPublishedRemanence);
  std::vector<std::string> args{"point", "--orient1", "down", "--exact", "--format", "csv"};
  for (const auto& [option, value] : std::vector<std::pair<std::string, std::string>>{
           {"--D11", "0"},
           {"--D12", text(2 * R1)},
           {"--h1", text(h1)},
           {"--Br1", Br},
           {"--D21", "0"},
           {"--D22", text(2 * R2)},
           {"--h2", text(h2)},
           {"--Br2", Br},
           {"--dZ", text(test_systems::kPublishedCentreDistance)}}) {
    args.insert(args.end(), {option, value});
  }
  return args;
}

TEST(Exact, ReproducesPublishedForcesToEveryDigitGiven) {
  for (const test_systems::PublishedCylinderForce& c : test_systems::kPublishedCylinderForces) {
    SCOPED_TRACE(static_cast<double>(c.force));
    const Outcome o = RunInProcess(RepellingCylinders(c.R1, c.h1, c.R2, c.h2));
    ASSERT_EQ(o.status, 0) << o.err;
    const auto row = ParseCsv(o.out).rows.at(0);
    const long double exact = Full(row.at("exact F12 [N]"));
    EXPECT_EQ(std::round(exact * 1000), std::round(c.force * 1000));
    // The relative difference is the fixed rules' own force measured against the exact one.
    const long double fixed = Full(row.at("F12 [N]"));
    EXPECT_EQ(Full(row.at("F12 relative difference")), (fixed - exact) / exact);
  }
}

TEST(Exact, MeasuresTheFixedRulesKnownErrors) {
  const Outcome published = RunInProcess(RepellingCylinders(0.02L, 0.04L, 0.02L, 0.04L));
  const auto row = ParseCsv(published.out).rows.at(0);
  EXPECT_NEAR(Full(row.at("F12 relative difference")), -2.1e-4L, 0.05e-4L);

  // The window's initial case, two touching rings: -149.93 N against an exact -155.81 N.
  const Outcome touching = RunInProcess({"point", "--exact", "--format", "json"});
  EXPECT_NE(touching.out.find("\"F12\": {\"value\": -1.4993"), std::string::npos) << touching.out;
  EXPECT_NE(touching.out.find("\"exact\": -1.5581"), std::string::npos) << touching.out;
  EXPECT_NE(touching.out.find("\"relative_difference\": -3.77"), std::string::npos);
}

// Where the exact value is 0 the difference is absolute and says so; infinite and not-a-number
// values are JSON strings; the angle has its exact value and a difference in degrees.
TEST(Exact, SaysWhichDifferenceItGivesAndWritesEveryValue) {
  // Magnet 1 unmagnetised: on the axis the exact B12x is 0, the fixed rules' 2.745e-9 T.
  const Outcome text = RunInProcess({"point", "--exact", "--Br1", "0"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("exact B12x = 0 T, fixed rules' absolute difference -2.75E-9 T (the "
                          "exact value is 0)\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("exact Fi12 = -180 deg, fixed rules' absolute difference 2.05E-6 deg"),
            std::string::npos)
      << text.out;
  const auto row =
      ParseCsv(RunInProcess({"point", "--exact", "--Br1", "0", "--format", "csv"}).out).rows.at(0);
  EXPECT_EQ(row.at("B12x relative difference"), "");
  EXPECT_EQ(row.at("B12x difference [T]"), row.at("B12x [T]"));
  EXPECT_EQ(Full(row.at("Fi12 difference [deg]")),
            Full(row.at("Fi12 [deg]")) - Full(row.at("exact Fi12 [deg]")));

  // Angles differ the shorter way round; a field of 0 has no direction (NaN) to compare.
  constexpr long double kNoDirection = std::numeric_limits<long double>::quiet_NaN();
  struct AngleCase {
    long double fixed, exact, difference;
  };
  for (const AngleCase& c :
       {AngleCase{179, -179, -2}, AngleCase{-179.5L, 179.5L, 1}, AngleCase{-180, 180, 0},
        AngleCase{-90, kNoDirection, kNoDirection}, AngleCase{kNoDirection, 90, kNoDirection},
        AngleCase{kNoDirection, kNoDirection, 0}, AngleCase{45.25L, 45, 0.25L}}) {
    const cli::Difference d = cli::FixedRulesDifference(cli::Result::kFi12, c.fixed, c.exact);
    EXPECT_FALSE(d.relative);
    if (std::isnan(c.difference)) {
      EXPECT_TRUE(std::isnan(d.value)) << static_cast<double>(c.fixed);  // none to state
    } else {
      EXPECT_EQ(d.value, c.difference) << static_cast<double>(c.fixed);
    }
  }

  EXPECT_NE(RunInProcess({"point", "--exact", "--x", "0.015", "--z", "0.02"})
                .out.find("exact B12x = inf T (infinite on a magnet's rim), fixed rules' relative "
                          "difference -1\n"),
            std::string::npos);

  // Unlike poles meeting at the shared rim: the exact radial field is infinite there.
  const Outcome json = RunInProcess(
      {"point", "--exact", "--x", "0.015", "--z", "0", "--orient1", "down", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"exact\": \"-inf\", \"relative_difference\": -1.0000"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("\"exact\": \"inf\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"absolute_difference\": 0.0000"), std::string::npos) << json.out;
  EXPECT_EQ(json.out.find("null"), std::string::npos) << json.out;
}

// Unlike poles facing, on the axis in the gap's middle plane: the exact field is 0 and has no
// direction, so there is no angle difference to state in any format, nor a relative one in the
// note.
TEST(Exact, NoDifferenceIsStatedBesideAnExactFieldOfZero) {
  const std::vector<std::string> args = {"point", "--exact", "--orient1", "down", "--s",
                                         "1mm",   "--x",     "0",         "--z",  "0"};
  const Outcome text = RunInProcess(args);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("exact Fi12 = none (no field): no exact direction, so no difference "
                          "from the fixed rules' to state\n"),
            std::string::npos)
      << text.out;
  EXPECT_EQ(text.out.find("180"), std::string::npos) << text.out;
  EXPECT_EQ(text.err.find("INF"), std::string::npos) << text.err;
  EXPECT_NE(text.err.find("B12x (its exact value 0: no relative difference)"), std::string::npos)
      << text.err;
  std::vector<std::string> json = args;
  json.insert(json.end(), {"--format", "json"});
  const Outcome j = RunInProcess(json);
  EXPECT_NE(j.out.find("\"exact\": null, \"absolute_difference\": null}"), std::string::npos)
      << j.out;
  std::vector<std::string> csv = args;
  csv.insert(csv.end(), {"--format", "csv"});
  const auto row = ParseCsv(RunInProcess(csv).out).rows.at(0);
  EXPECT_EQ(row.at("exact Fi12 [deg]"), "");
  EXPECT_EQ(row.at("Fi12 difference [deg]"), "");
}

TEST(Exact, SharedRimsGiveTheFiniteField) {
  for (const char* x : {"0.015", "0.005"}) {
    SCOPED_TRACE(x);
    const Outcome o = RunInProcess({"point", "--exact", "--x", x, "--z", "0", "--format", "csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    const auto row = ParseCsv(o.out).rows.at(0);
    EXPECT_EQ(Full(row.at("exact B12x [T]")), 0);
    EXPECT_TRUE(std::isfinite(Full(row.at("exact B12 [T]"))));
  }
  const auto row =
      ParseCsv(
          RunInProcess({"point", "--exact", "--x", "0.015", "--z", "0", "--format", "csv"}).out)
          .rows.at(0);
  EXPECT_NEAR(Full(row.at("exact B12 [T]")), 0.3423681638639L, 1e-13L);
}

// The exact k is the exact force's derivative at each point: the same whatever the grid. The
// fixed rules' k, named for it, is the grid's difference quotient.
TEST(Exact, StiffnessDoesNotDependOnTheGrid) {
  const auto lastRow = [](const char* count) {
    const Outcome o = RunInProcess({"sweep", "s", "0.004", "0.006", count, "--exact"});
    EXPECT_EQ(o.status, 0) << o.err;
    return ParseCsv(o.out).rows.back();
  };
  const auto coarse = lastRow("3");
  const auto fine = lastRow("1001");
  EXPECT_EQ(coarse.at("exact k [N/m]"), fine.at("exact k [N/m]"));
  EXPECT_GT(std::fabs(Full(coarse.at("grid k [N/m]")) - Full(fine.at("grid k [N/m]"))), 500);
  // Against the exact force's central difference over +-1 um: -6742 N/m.
  const Outcome close = RunInProcess({"sweep", "s", "0.005999", "0.006001", "3", "--exact"});
  const Table t = ParseCsv(close.out);
  const long double slope =
      (Full(t.rows[2].at("exact F12 [N]")) - Full(t.rows[0].at("exact F12 [N]"))) /
      (Full(t.rows[2].at("s [m]")) - Full(t.rows[0].at("s [m]")));
  EXPECT_NEAR(Full(fine.at("exact k [N/m]")), -slope, 1e-6L * std::fabs(slope));
}

// The force is warned exactly where it is more than 1 % off the exact one, with the measured
// error and the estimates' reason: touching rings and rings 20 m apart (1.14 %), not rings 2 mm
// apart (0.041 %, within 16 slices of the rims, which the geometric estimate warned of) nor
// 5 m apart, nor a cylinder under a wide ring, 7.9 % off its force but 0.42 % of a tenth of the
// force scale.
TEST(Exact, WarnsExactlyWhereTheForceIsOff) {
  const std::string sheetsNear =
      "a current sheet of magnet 2 passes within a node spacing (2 pi R / 60) of one of magnet 1, "
      "or within 16 slice heights (h2 / 50) of one of its rims: ";
  const std::string measured =
      " (relative, measured against the exact force); --exact gives the "
      "exact force\n";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"point"},
       "tovirel-cli: warning: " + sheetsNear + "the fixed-rule force is off by 0.0377" + measured},
      {{"point", "--exact"},
       "tovirel-cli: note: " + sheetsNear +
           "the fixed-rule force differs from the exact force by -0.0377 (relative)\n"},
      {{"point", "--s", "20"},
       "tovirel-cli: warning: the magnets are far apart for the fixed rules, whose 60 nodes with "
       "pi = 3.1415926 leave magnet 1 a radial field falling only with the square of the "
       "distance: the fixed-rule force is off by 0.0114" +
           measured},
      {{"sweep", "s", "0", "0.004", "5"},
       "tovirel-cli: warning: at 1 of 5 points " + sheetsNear +
           "the fixed-rule force is off by up to 0.0377" + measured},
      // Points sharing one force, judged once.
      {{"sweep", "z", "0.1", "0.2", "3"},
       "tovirel-cli: warning: at 3 of 3 points " + sheetsNear +
           "the fixed-rule force is off by up to 0.0377" + measured},
      {{"point", "--s", "0.002"}, ""},
      {{"point", "--s", "5"}, ""},
      {{"batch", "-"}, ""},
      {{"point", "--D11", "0", "--D12", "32.7mm", "--h1", "11.2mm", "--D21", "22mm", "--D22",
        "80mm", "--h2", "129mm", "--s", "0", "--Br1", "1.2", "--Br2", "1.2"},
       ""},
  };
  for (const Case& c : cases) {
    const Outcome o = RunInProcess(c.args, "s\n0.002\n0.003\n");  // read by the batch only
    EXPECT_EQ(o.status, 0) << c.args[0];
    EXPECT_EQ(o.err, c.err) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
  }
  EXPECT_NE(RunInProcess({"point", "--exact"}).out.find("exact F12 = -155.81"), std::string::npos);
  // A float's balance: 4.2 mm apart, within 16 slices (6.4 mm) of the rims but 0.02 % off,
  // silent (the geometric estimate warned of it); 30 kg pressed to 0.2 mm, 1.24 % off, warned.
  const auto floating = [](const char* load) {
    const Outcome o = RunInProcess({"solve", "s", "--float", "--from", "0", "--to", "0.1", "--Br1",
                                    "N42", "--Br2", "N42", "--orient1", "down", "--load", load});
    EXPECT_EQ(o.status, 0) << o.err;
    return o.err;
  };
  EXPECT_EQ(floating("14kg").find("warning"), std::string::npos);
  EXPECT_NE(floating("30kg").find("warning: " + sheetsNear +
                                  "the fixed-rule force is off by 0.0124" + measured),
            std::string::npos);
}

TEST(Exact, WarnsOfTheFieldBesideASheet) {
  // Apart by more than 16 slices, with the field point right on magnet 2's outer sheet.
  const Outcome onSheet =
      RunInProcess({"sweep", "x", "0.0149", "0.0151", "3", "--s", "0.01", "--z", "0.015"});
  EXPECT_EQ(
      onSheet.err.rfind("tovirel-cli: warning: at 3 of 3 points the field point lies within a few "
                        "node spacings (2 pi R / 60) of a magnet's current sheet",
                        0),
      0u)
      << onSheet.err;
  EXPECT_EQ(RunInProcess({"point", "--s", "0.01", "--x", "0.002"}).err, "");
}

}  // namespace
}  // namespace cli_test
