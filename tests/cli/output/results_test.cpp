// Each result kept or lost on its own, and a field of 0 as a result whose angle has no direction:
// in every output form, where the window stops at the first fault.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// Magnets so far apart that the field at (0, 0) rounds to exactly 0, the force still finite:
// the window stops at its zero rule (0 / 0); the force must survive that.
TEST(Results, FarFieldOfZeroKeepsTheForce) {
  const Outcome o = RunInProcess({"sweep", "s", "0", "1e6", "3", "--quiet"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Table t = ParseCsv(o.out);
  ASSERT_EQ(t.rows.size(), 3u);
  const auto& far = t.rows[2];
  EXPECT_EQ(far.at("error"), "");
  EXPECT_GT(Full(far.at("F12 [N]")), 0);
  EXPECT_EQ(Full(far.at("B12 [T]")), 0);
  EXPECT_EQ(far.at("Fi12 [deg]"), "");  // no direction
  // The stiffness between the last two points needs both forces.
  EXPECT_NE(t.rows[1].at("grid k [N/m]"), "");

  for (const char* s : {"1e6", "1e7", "1e9"}) {
    const Outcome point = RunInProcess({"point", "--s", s});
    EXPECT_EQ(point.status, 0) << s << point.err;
    EXPECT_NE(point.out.find("B12 = 0 T\nFi12 = none (no field)\nF12 = "), std::string::npos)
        << s << point.out;
  }
}

// Unmagnetised magnets: B = 0, F = 0 and no direction in CSV (an empty cell), JSON (null) and
// the exact values alike; the exact angle is never the model's 360.
TEST(Results, FieldOfZeroInEveryForm) {
  const std::vector<std::string> zero{"point", "--Br1", "0", "--Br2", "0", "--exact"};
  std::vector<std::string> csv = zero, json = zero;
  csv.insert(csv.end(), {"--format", "csv"});
  json.insert(json.end(), {"--format", "json"});

  const Outcome c = RunInProcess(csv);
  ASSERT_EQ(c.status, 0) << c.err;
  const Table table = ParseCsv(c.out);
  const auto& row = table.rows.at(0);
  EXPECT_EQ(Full(row.at("B12 [T]")), 0);
  EXPECT_EQ(Full(row.at("F12 [N]")), 0);
  EXPECT_EQ(row.at("Fi12 [deg]"), "");
  EXPECT_EQ(row.at("exact Fi12 [deg]"), "");
  EXPECT_EQ(Full(row.at("Fi12 difference [deg]")), 0);

  const Outcome j = RunInProcess(json);
  ASSERT_EQ(j.status, 0) << j.err;
  EXPECT_NE(j.out.find("\"Fi12\": {\"value\": null, \"unit\": \"deg\", \"text\": \"none (no "
                       "field)\", \"exact\": null, \"absolute_difference\": 0"),
            std::string::npos)
      << j.out;

  // A field sweep through the zero field: no 360 in the angle columns.
  const Outcome sweep = RunInProcess(
      {"sweep", "x", "0", "0.02", "3", "--Br1", "0", "--Br2", "0", "--exact", "--quiet"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  for (const auto& r : ParseCsv(sweep.out).rows) {
    EXPECT_EQ(r.at("Fi12 [deg]"), "");
    EXPECT_EQ(r.at("exact Fi12 [deg]"), "");
    EXPECT_EQ(r.at("error"), "");
  }
}

// Fields of 1e4000 T are finite, their squares and the force overflow: the components and the
// angle are kept, the magnitude and the force lost, and the error column names both.
TEST(Results, OneLostResultLosesOnlyItself) {
  const Outcome o =
      RunInProcess({"sweep", "x", "0", "0.01", "2", "--Br1", "1e4000", "--Br2", "1e4000"});
  ASSERT_EQ(o.status, 0) << o.err;
  for (const auto& r : ParseCsv(o.out).rows) {
    EXPECT_EQ(r.at("error"), "B12: Floating point overflow; F12: Floating point overflow");
    EXPECT_TRUE(std::isfinite(Full(r.at("B12z [T]"))));
    EXPECT_NE(r.at("Fi12 [deg]"), "");
    EXPECT_EQ(r.at("B12 [T]"), "");
    EXPECT_EQ(r.at("F12 [N]"), "");
  }

  // point writes what it kept, names each lost result, and ends with the fault's status.
  const Outcome p = RunInProcess({"point", "--x", "0.001", "--z", "1e4932", "--format", "json"});
  EXPECT_EQ(p.status, 1);
  EXPECT_NE(p.out.find("\"B12x\": {\"value\": null, \"unit\": \"T\", \"text\": null, \"error\": "
                       "\"Floating point overflow\"}"),
            std::string::npos)
      << p.out;
  EXPECT_NE(p.out.find("\"F12\": {\"value\": -1.4993"), std::string::npos) << p.out;
  EXPECT_NE(p.err.find("tovirel-cli: B12x lost: Floating point overflow\n"), std::string::npos);
}

}  // namespace
}  // namespace cli_test
