// map --real: the real magnets' field at each point of the grid, the bits of point --real there
// whatever the number of threads, and the exact field's bits for ideal magnets.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// Two cylinders 20 mm across and high, 2 mm apart: a 3 x 3 grid reaching into magnet 1 (below
// z = -1 mm) and into magnet 2, away from the rims. In metres, which the point's --x and --z
// read back to the bit.
const std::vector<std::string> kReferenceCylinders = {"--D11", "0",     "--D12", "20mm",  "--h1",
                                                      "20mm",  "--D21", "0",     "--D22", "20mm",
                                                      "--h2",  "20mm",  "--s",   "2mm"};
const std::vector<std::string> kGrid = {"map", "0", "0.008", "3", "-0.006", "0.006", "3", "--real"};
const char* const kRealColumns[] = {"real B12x [T]", "real B12z [T]", "real B12 [T]",
                                    "real Fi12 [deg]"};

TEST(MapReal, EachPointHasTheRealFieldOfPointRealAtAnyThreads) {
  // N42 (mu_r 1.05) under a user material of mur 1.1.
  const std::vector<std::string> materials = {"--Br1", "N42", "--material2", "Br=1.2T,mur=1.1"};
  const Outcome one =
      RunInProcess(With(With(kGrid, kReferenceCylinders), With(materials, {"--threads", "1"})));
  ASSERT_EQ(one.status, 0) << one.err;
  const Outcome three =
      RunInProcess(With(With(kGrid, kReferenceCylinders), With(materials, {"--threads", "3"})));
  ASSERT_EQ(three.status, 0) << three.err;
  EXPECT_EQ(one.out, three.out);

  const Table t = ParseCsv(one.out);
  ASSERT_EQ(t.rows.size(), 9u);
  EXPECT_EQ(t.header.back(), "error");
  EXPECT_EQ(t.header.at(t.header.size() - 5), kRealColumns[0]);
  for (const auto& row : t.rows) {
    SCOPED_TRACE(row.at("x [m]") + ", " + row.at("z [m]"));
    EXPECT_EQ(row.at("error"), "");
    const Outcome point = RunInProcess(With(
        With({"point", "--real", "--format", "csv", "--x", row.at("x [m]"), "--z", row.at("z [m]")},
             kReferenceCylinders),
        materials));
    ASSERT_EQ(point.status, 0) << point.err;
    const auto single = ParseCsv(point.out).rows.at(0);
    for (const char* column : kRealColumns) {
      EXPECT_EQ(row.at(column), single.at(column)) << column;
    }
    EXPECT_EQ(row.at("exact B12 [T]"), single.at("exact B12 [T]"));
    EXPECT_NE(row.at("real B12 [T]"), row.at("exact B12 [T]"));  // the magnets are not ideal
  }
}

TEST(MapReal, IdealMagnetsGiveTheExactField) {
  // Bare remanences: mu_r 1 on both magnets, and a note that says so.
  const Outcome o = RunInProcess(With(kGrid, kReferenceCylinders));
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("ideal magnet"), std::string::npos) << o.err;
  for (const auto& row : ParseCsv(o.out).rows) {
    SCOPED_TRACE(row.at("x [m]") + ", " + row.at("z [m]"));
    for (const char* column : kRealColumns) {
      EXPECT_EQ(row.at(column), row.at("exact" + std::string(column).substr(4))) << column;
    }
  }
}

}  // namespace
}  // namespace cli_test
