// pull, sweep gap, point --exact's stiffnesses, point --offset and sweep offset, and --units in:
// the values the exact physics gives (checked against independent computations in
// tests/exact/side_forces_test.cpp) reach each output whole, and what does not fit is refused.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "exact/exact.h"
#include "exact/offset_force.h"
#include "exact/plate_pull.h"
#include "tests/cli/cli_harness.h"

namespace {

using cli_test::Full;
using cli_test::ParseCsv;
using cli_test::RunInProcess;

// A value of a one-line JSON member: the number after `"key": {"value": ` or after `"key": `.
long double JsonValue(const std::string& json, const std::string& key) {
  // Takes the first place where the quoted key is followed by a colon and a space, so a key that
  // occurs in several members yields the earliest one. A caller that wants a later one has to cut
  // the string first, as the real pull test does with F12.
  std::size_t at = json.find("\"" + key + "\": ");
  EXPECT_NE(at, std::string::npos) << key;
  // The 4 covers the two quotes, the colon and the space: for gap, 3 + 4 = 7 characters lead to
  // the start of its value.
  at += key.size() + 4;
  // The opening brace, the quoted word value, the colon and the space are 10 characters, so both
  // shapes of member end up with `at` on the first digit or sign.
  if (json.compare(at, 10, "{\"value\": ") == 0) {
    at += 10;
  }
  return Full(json.substr(at, json.find_first_of(",}", at) - at));
}

// The same disc in metres that the runs below give as 20mm, 10mm and 1.3. The L suffixes matter:
// results are compared for equality, and a double 0.02 is a different number from the long double
// one.
model::MagnetSystem Disc() {
  model::MagnetSystem m;
  m.D12 = 0.02L;
  m.h1 = 0.01L;
  m.Br1 = 1.3L;
  m.Orient1 = 1;
  return m;
}

TEST(Pull, WritesTheExactPullOfTheImagePairInTextJsonAndSweeps) {
  // The expected value comes from the library call itself, and EXPECT_EQ allows no tolerance, so
  // the command must neither round the gap on the way in nor drop digits of the pull on the way
  // out.
  const long double pull = exact::ExactPlatePull(Disc(), 0.001L);
  const auto json = RunInProcess({"pull", "--D11", "0", "--D12", "20mm", "--h1", "10mm", "--Br1",
                                  "1.3", "--gap", "1mm", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(JsonValue(json.out, "pull"), pull);
  EXPECT_EQ(JsonValue(json.out, "gap"), 0.001L);
  EXPECT_NE(json.out.find("\"plate\": \"ideal"), std::string::npos);

  const auto text = RunInProcess(
      {"pull", "--D11", "0", "--D12", "20mm", "--h1", "10mm", "--Br1", "1.3", "--gap", "1mm"});
  // Text output is matched by its leading digits only; the equality checks are left to JSON and
  // CSV.
  EXPECT_NE(text.out.find("pull = 75.99608"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("a real plate pulls less"), std::string::npos);

  // Three points from 0 to 2 mm are 0, 1 and 2 mm, so row 1 repeats the gap of the JSON run and
  // row 0 is the disc touching the plate.
  const auto sweep = RunInProcess({"sweep", "gap", "0", "2mm", "3", "--D11", "0", "--D12", "20mm",
                                   "--h1", "10mm", "--Br1", "1.3"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const cli_test::Table table = ParseCsv(sweep.out);
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(Full(table.rows[1].at("pull [N]")), pull);
  EXPECT_EQ(Full(table.rows[0].at("pull [N]")), exact::ExactPlatePull(Disc(), 0));
}

// The real pull is minus the real force of the explicit image pair (point --real: two equal
// magnets at s = 2 gap, attracting), mu_r on both; with mu_r 1 it is the ideal pull's bits, and
// with mu_r > 1 below it (each magnet's own field weakens it more than the other's strengthens it).
TEST(Pull, RealIsMinusTheRealForceOfTheImagePair) {
  const std::vector<std::string> disc{"--D11", "0", "--D12", "20mm", "--h1", "10mm"};
  // Br and gap vary between the runs; the shape is appended last from `disc`, so each run here
  // describes the same magnet.
  const auto pull = [&](const std::string& br, const std::string& gap) {
    std::vector<std::string> args{"pull", "--Br1", br, "--gap", gap, "--real", "--format", "json"};
    args.insert(args.end(), disc.begin(), disc.end());
    return RunInProcess(args);
  };
  const auto n42 = pull("N42", "1mm");
  ASSERT_EQ(n42.status, 0) << n42.err;
  // No mu_r is passed: the grade name N42 alone brings 1.05 with it.
  EXPECT_EQ(JsonValue(n42.out, "mur"), 1.05L);
  // The explicit pair repeats magnet 1 as magnet 2, and its 2mm distance is twice the 1mm gap,
  // since the image lies as far behind the plate's face as the magnet is in front of it.
  const auto pair =
      RunInProcess({"point", "--D11", "0",   "--D12",  "20mm",     "--h1", "10mm", "--Br1",
                    "N42",   "--D21", "0",   "--D22",  "20mm",     "--h2", "10mm", "--Br2",
                    "N42",   "--s",   "2mm", "--real", "--format", "json"});
  ASSERT_EQ(pair.status, 0) << pair.err;
  // point's F12 member: its field members carry a "real" of their own.
  EXPECT_EQ(JsonValue(n42.out, "real"),
            -JsonValue(pair.out.substr(pair.out.find("\"F12\"")), "real"));
  EXPECT_LT(JsonValue(n42.out, "real"), JsonValue(n42.out, "pull"));
  EXPECT_EQ(n42.err.find("magnet 2"), std::string::npos) << n42.err;  // the plate has no mu_r

  // A bare number for Br names no material, so mu_r falls back to 1 and a note on stderr says so
  // for magnet 1 alone.
  const auto ideal = pull("1.3", "1mm");
  ASSERT_EQ(ideal.status, 0) << ideal.err;
  EXPECT_EQ(JsonValue(ideal.out, "real"), exact::ExactPlatePull(Disc(), 0.001L));
  EXPECT_EQ(JsonValue(ideal.out, "mur"), 1);
  EXPECT_NE(ideal.err.find("magnet 1 has no material"), std::string::npos) << ideal.err;
  EXPECT_EQ(ideal.err.find("magnet 2"), std::string::npos) << ideal.err;

  std::vector<std::string> args{"pull", "--Br1", "N42", "--gap", "0", "--real"};
  args.insert(args.end(), disc.begin(), disc.end());
  const auto text = RunInProcess(args);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("real pull = "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("(mu_r = 1.05), -"), std::string::npos) << text.out;

  // No --gap here, as the sweep sets it. Its middle row is the 1 mm gap of the JSON run and must
  // give the same real pull.
  args = {"sweep", "gap", "0", "2mm", "3", "--Br1", "N42", "--real"};
  args.insert(args.end(), disc.begin(), disc.end());
  const auto sweep = RunInProcess(args);
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const cli_test::Table table = ParseCsv(sweep.out);
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(Full(table.rows[1].at("real pull [N]")), JsonValue(n42.out, "real"));
  for (const auto& row : table.rows) {
    EXPECT_LT(Full(row.at("real pull [N]")), Full(row.at("pull [N]")));
    EXPECT_EQ(row.at("error"), "");
  }
  // Without --real the column is left out of the table altogether, not written empty.
  args = {"sweep", "gap", "0", "2mm", "3"};
  args.insert(args.end(), disc.begin(), disc.end());
  EXPECT_EQ(ParseCsv(RunInProcess(args).out).rows[0].count("real pull [N]"), 0u);
}

TEST(Pull, RefusesWhatDoesNotApplyToAPlate) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each message is a fragment looked for in stderr, and each run must end with status 2. The
  // cases cover a bad value, options that belong to another command, and a hole wider than the
  // magnet.
  for (const Case& c : std::vector<Case>{
           {{"pull", "--gap", "-1mm"}, "not a length from 0 up"},
           {{"pull", "--gap", "1mm", "--D22", "0.02"}, "does not apply to pull"},
           {{"pull", "--gap", "1mm", "--format", "csv"}, "tolerance and pull write text or json"},
           {{"pull", "--gap", "1mm", "--threads", "2"}, "--threads"},
           {{"pull", "--gap", "1mm", "--D11", "0.04"}, "D12"},
           {{"point", "--gap", "1mm"}, "applies to pull only"},
           {{"sweep", "gap", "0", "1mm", "3", "--Br2", "1"}, "does not apply to sweep gap"},
           {{"sweep", "gap", "-1mm", "1mm", "3"}, "gaps from 0 up"},
       }) {
    SCOPED_TRACE(c.args[1]);
    const auto outcome = RunInProcess(c.args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
  }
}

// The window's rings, 2 mm apart: magnet 2 offset 1 mm.
TEST(Offset, PointAndSweepWriteTheExactOffsetForcesAndEarnshawsStiffness) {
  // The runs below pass only the distance and the offset, so these numbers have to equal the
  // program's default inputs.
  model::MagnetSystem m;
  m.D11 = 0.01L, m.D12 = 0.03L, m.h1 = 0.02L, m.Br1 = 0.9L, m.Orient1 = 1;
  m.D21 = 0.01L, m.D22 = 0.03L, m.h2 = 0.02L, m.Br2 = 0.9L, m.s = 0.002L;
  // 0.01 + 0.002 + 0.01 = 0.022 m between the centres. Floating-point addition depends on its
  // grouping, so another order could change the last bit and break the equalities below.
  m.dZ = (m.h1 / 2 + m.s) + m.h2 / 2;
  const exact::OffsetForces f = exact::ExactOffsetForces(m, 0.001L);
  const auto json =
      RunInProcess({"point", "--s", "2mm", "--offset", "1mm", "--exact", "--format", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(JsonValue(json.out, "Fx"), f.Fx);
  EXPECT_EQ(JsonValue(json.out, "Fz"), f.Fz);
  EXPECT_EQ(JsonValue(json.out, "torque"), f.torque);
  const long double k = exact::ExactK12(m);
  EXPECT_EQ(JsonValue(json.out, "k_axial"), k);
  // The axial stiffness and the two equal radial ones sum to zero: an axial 100 N/m goes with -50
  // N/m in each radial direction.
  EXPECT_EQ(JsonValue(json.out, "k_radial"), -k / 2);
  EXPECT_LT(f.Fx, 0);  // an attracting pair pulls magnet 2 back to the axis

  // Two points are just the ends of the range: row 0 is coaxial, where symmetry leaves no side
  // force or torque, and row 1 is the 1 mm offset computed above.
  const auto sweep = RunInProcess({"sweep", "offset", "0", "1mm", "2", "--s", "2mm"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const cli_test::Table table = ParseCsv(sweep.out);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(Full(table.rows[0].at("Fx [N]")), 0);
  EXPECT_EQ(Full(table.rows[0].at("torque [N m]")), 0);
  EXPECT_EQ(Full(table.rows[1].at("Fx [N]")), f.Fx);
  EXPECT_EQ(Full(table.rows[1].at("Fz [N]")), f.Fz);

  const auto text = RunInProcess({"point", "--s", "2mm", "--exact"});
  EXPECT_NE(text.out.find("exact k_radial = "), std::string::npos);
  EXPECT_NE(text.out.find("Earnshaw"), std::string::npos);
}

TEST(Offset, RefusesMagnetsThatWouldShareVolume) {
  // A ring in the other's hole with 1 mm to spare on each side.
  const std::vector<std::string> nested{"--D11", "20mm",  "--D12", "40mm", "--h1", "10mm", "--D21",
                                        "8mm",   "--D22", "18mm",  "--h2", "10mm", "--dZ", "0"};
  // The hole's radius is 10 mm and the inner ring's outer radius 9 mm, at the same height. An
  // offset of 1.5 mm exceeds the 1 mm to spare and is refused; 0.5 mm further down stays within it
  // and runs.
  auto args = nested;
  args.insert(args.begin(), {"point", "--offset", "1.5mm"});
  auto outcome = RunInProcess(args);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("would share volume"), std::string::npos) << outcome.err;
  args = nested;
  args.insert(args.begin(), {"point", "--offset", "0.5mm"});
  EXPECT_EQ(RunInProcess(args).status, 0);
  outcome = RunInProcess({"sweep", "offset", "0", "1mm", "3", "--x", "0.01"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("does not apply to sweep offset"), std::string::npos);
}

TEST(ImperialUnits, WriteInchesPoundsForceAndGauss) {
  const auto si = RunInProcess({"point", "--format", "json"});
  const auto in = RunInProcess({"point", "--format", "json", "--units", "in"});
  ASSERT_EQ(in.status, 0) << in.err;
  // An inch is 0.0254 m and a pound-force 4.4482216152605 N, both exact by definition. Equality
  // holds only if the output is the SI result divided once by that factor in long double.
  EXPECT_EQ(JsonValue(in.out, "dZ"), JsonValue(si.out, "dZ") / 0.0254L);
  EXPECT_EQ(JsonValue(in.out, "F12"), JsonValue(si.out, "F12") / 4.4482216152605L);
  // One tesla is 10000 gauss. This check allows a relative 1e-15, as scaling may round differently
  // from the product formed here.
  EXPECT_NEAR(JsonValue(in.out, "B12z"), JsonValue(si.out, "B12z") * 1e4L,
              1e-15L * std::fabs(JsonValue(in.out, "B12z")));
  EXPECT_NE(in.out.find("\"unit\": \"lbf\""), std::string::npos);
  EXPECT_NE(in.out.find("\"unit\": \"G\""), std::string::npos);
  const auto sweep = RunInProcess({"sweep", "s", "0", "0.1in", "2", "--units", "in"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  EXPECT_NE(sweep.out.find("s [in],dZ [in]"), std::string::npos);
  EXPECT_NE(sweep.out.find("grid k [lbf/in]"), std::string::npos);
  // The end of the range goes from inches to metres and back, so it may miss 0.1 by a rounding
  // error.
  EXPECT_NEAR(Full(ParseCsv(sweep.out).rows[1].at("s [in]")), 0.1L, 1e-18L);
}

}  // namespace
