// Sweeps and batches: their CSV read back, their points equal to single runs, and the parallel
// calculation equal to a serial one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/calculation/evaluation.h"
#include "cli/calculation/point_stream.h"
#include "cli/calculation/sweep.h"
#include "numeric/fp_environment.h"
#include "tests/cli/cli_harness.h"
#include "tests/support/same_bits.h"

namespace cli_test {
namespace {

// The value of `column` that point writes for the same inputs.
long double PointValue(std::vector<std::string> args, const std::string& column) {
  args.insert(args.begin(), "point");
  args.insert(args.end(), {"--format", "csv"});
  const Outcome o = RunInProcess(args);
  EXPECT_EQ(o.status, 0) << o.err;
  return Full(ParseCsv(o.out).rows.at(0).at(column));
}

TEST(Sweep, CsvReadsBackAndEachPointIsASingleRun) {
  const Outcome o =
      RunInProcess({"sweep", "dZ", "-0.065", "0.065", "7", "--orient1", "down", "--x", "0.004"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Table t = ParseCsv(o.out);
  EXPECT_EQ(t.header,
            (std::vector<std::string>{"dZ [m]", "s [m]", "B12x [T]", "B12z [T]", "B12 [T]",
                                      "Fi12 [deg]", "F12 [N]", "grid k [N/m]", "error"}));
  ASSERT_EQ(t.rows.size(), 7u);
  EXPECT_EQ(Full(t.rows.front().at("dZ [m]")), -0.065L);
  EXPECT_EQ(Full(t.rows.back().at("dZ [m]")), 0.065L);
  for (const auto& row : t.rows) {
    const std::string dZ = row.at("dZ [m]");
    SCOPED_TRACE(dZ);
    // Overlapping magnets fail the nesting check; the others have every result.
    const bool overlapping = std::fabs(Full(dZ)) < 0.02L;
    EXPECT_EQ(row.at("error").empty(), !overlapping) << row.at("error");
    EXPECT_EQ(row.at("F12 [N]").empty(), overlapping);
    if (!overlapping) {
      // The printed grid value is read back exactly, so this is the very same point.
      const std::vector<std::string> same = {"--orient1", "down", "--x", "0.004", "--dZ", dZ};
      EXPECT_EQ(Full(row.at("F12 [N]")), PointValue(same, "F12 [N]"));
      EXPECT_EQ(Full(row.at("B12z [T]")), PointValue(same, "B12z [T]"));
      EXPECT_EQ(Full(row.at("s [m]")), PointValue(same, "s [m]"));
    }
  }
  // Magnet 2 above a north-down magnet 1 is repelled, and the push weakens with distance.
  EXPECT_GT(Full(t.rows.back().at("F12 [N]")), 0);
  EXPECT_GT(Full(t.rows.back().at("grid k [N/m]")), 0);
}

TEST(Sweep, FieldSweepHasNoStiffness) {
  const Outcome o = RunInProcess({"sweep", "z", "-0.03", "0.03", "4", "--x", "0.012"});
  ASSERT_EQ(o.status, 0) << o.err;
  const Table t = ParseCsv(o.out);
  ASSERT_EQ(t.rows.size(), 4u);
  for (const auto& row : t.rows) {
    EXPECT_EQ(row.at("grid k [N/m]"), "");
    EXPECT_EQ(row.at("error"), "");
    EXPECT_EQ(Full(row.at("dZ [m]")), 0.02L);
  }
}

TEST(Sweep, StiffnessIsMinusTheSlopeOnTheGrid) {
  // F = v^2: central differences are exact for it inside, one-sided ones give 2v +- step.
  std::vector<cli::ForceAt> points;
  for (const long double v : {0, 1, 2, 3, 4, 5}) {
    points.push_back({v, v * v});
  }
  points[4].force.reset();  // a point that failed
  std::vector<std::optional<long double>> k;
  for (std::size_t i = 0; i < points.size(); ++i) {
    k.push_back(cli::StiffnessAt(i > 0 ? &points[i - 1] : nullptr, points[i],
                                 i + 1 < points.size() ? &points[i + 1] : nullptr));
  }
  EXPECT_EQ(k[0], -1.0L);  // (1 - 0) / 1, forward
  EXPECT_EQ(k[1], -2.0L);  // (4 - 0) / 2
  EXPECT_EQ(k[2], -4.0L);
  EXPECT_EQ(k[3], -5.0L);  // (9 - 4) / 1, backward beside the gap
  EXPECT_FALSE(k[4]);
  EXPECT_FALSE(k[5]);  // neither neighbour has a force
}

std::vector<long double> Grid(long double from, long double to, std::size_t count) {
  std::vector<long double> grid;
  for (std::size_t i = 0; i < count; ++i) {
    grid.push_back(cli::GridValue(from, to, count, i));
  }
  return grid;
}

TEST(Sweep, GridRunsFromEndToEnd) {
  const std::vector<long double> grid = Grid(-0.05L, 0.07L, 13);
  EXPECT_EQ(grid.front(), -0.05L);
  EXPECT_EQ(grid.back(), 0.07L);
  EXPECT_NEAR(grid[6], 0.01L, 1e-18L);
  EXPECT_TRUE(std::is_sorted(grid.begin(), grid.end()));
  EXPECT_EQ(Grid(0.1L, 0.2L, 1), std::vector<long double>{0.1L});
}

// Every point of a sweep with exact values, as CalculatePoints hands them over, which must be in
// order.
std::vector<cli::PointResult> CalculateSweep(const core::Configuration& base,
                                             cli::SweepVariable variable,
                                             const std::vector<long double>& grid,
                                             unsigned threads) {
  std::vector<cli::PointResult> points;
  cli::SharedForce shared;
  cli::CalculatePoints(
      {.count = grid.size(),
       .at = [&](std::size_t i) { return cli::AtSweepValue(base, variable, grid[i]); },
       .physics = cli::Physics::kExact,
       .style = {},
       .sharedForce = variable == cli::SweepVariable::kX || variable == cli::SweepVariable::kZ
                          ? &shared
                          : nullptr,
       .use =
           [&](std::size_t i, cli::PointResult& p) {
             EXPECT_EQ(i, points.size());
             points.push_back(std::move(p));
           },
       .idle = {},
       .threads = threads});
  return points;
}

// A sweep over the gap whose points reach every path: overlapping, touching, apart, exact.
core::Configuration SweptSystem() {
  core::Configuration base;
  base.m = {.D11 = 0,
            .D12 = 0.02L,
            .h1 = 0.01L,
            .Br1 = 1.2L,
            .Orient1 = 1,
            .D21 = 0.005L,
            .D22 = 0.025L,
            .h2 = 0.015L,
            .Br2 = 1.0L,
            .x0 = 0.006L,
            .z0 = 0.003L};
  return base;
}

void ExpectSameBits(const cli::PointResult& a, const cli::PointResult& b) {
  EXPECT_EQ(a.failure, b.failure);
  EXPECT_EQ(a.values.fault, b.values.fault);
  for (const cli::ResultInfo& info : cli::kResultInfo) {
    EXPECT_EQ(a.Text(info.which), b.Text(info.which));
    EXPECT_TRUE(SameBits(a.Value(info.which), b.Value(info.which))) << info.name;
  }
  ASSERT_EQ(a.exact.has_value(), b.exact.has_value());
  if (a.exact) {
    EXPECT_TRUE(SameBits(a.exact->F12, b.exact->F12));
    EXPECT_TRUE(SameBits(a.exact->B12x, b.exact->B12x));
  }
}

TEST(Sweep, ParallelPointsEqualSerialOnes) {
  const auto grid = Grid(-0.03L, 0.02L, 40);
  const auto serial = CalculateSweep(SweptSystem(), cli::SweepVariable::kS, grid, 1);
  const auto parallel = CalculateSweep(SweptSystem(), cli::SweepVariable::kS, grid, 8);
  ASSERT_EQ(parallel.size(), grid.size());
  for (std::size_t i = 0; i < grid.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameBits(serial[i], parallel[i]);
  }
}

// A new thread starts with its creator's x87 control word. Started from a thread that rounds to
// a 53-bit significand, a worker that did not load the calculation's own settings would give
// other bits than the calculation in its own environment.
TEST(Sweep, WorkersLoadTheCalculationsFloatingPointSettings) {
  const auto grid = Grid(0, 0.01L, 6);
  numeric::InitFloatingPointEnvironment();
  std::vector<cli::PointResult> single;
  for (const long double s : grid) {
    single.push_back(cli::Evaluate(cli::AtSweepValue(SweptSystem(), cli::SweepVariable::kS, s),
                                   cli::Physics::kExact, {}));
  }
  const std::uint16_t doublePrecision = 0x027F;
  __asm__ __volatile__("fldcw %0" : : "m"(doublePrecision) : "memory");
  const auto parallel = CalculateSweep(SweptSystem(), cli::SweepVariable::kS, grid, 2);
  const std::uint16_t callersWord = numeric::X87ControlWord();
  numeric::InitFloatingPointEnvironment();
  EXPECT_EQ(callersWord, doublePrecision);  // the workers left the calling thread's own alone
  for (std::size_t i = 0; i < grid.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectSameBits(single[i], parallel[i]);
  }
}

// A field sweep computes the force once and shares it between its points and threads: each point
// must still equal the same point calculated alone, faults included.
struct FieldSweepCase {
  const char* name;
  cli::SweepVariable variable;
  long double from, to;
  long double remanence;  // of both magnets
  bool everyPointLosesItsForce;
};

class FieldSweep : public testing::TestWithParam<FieldSweepCase> {};

TEST_P(FieldSweep, SharedForceEqualsEachPointsOwn) {
  const FieldSweepCase& c = GetParam();
  core::Configuration base;
  base.m = {.D11 = 0.004L,
            .D12 = 0.02L,
            .h1 = 0.01L,
            .Br1 = c.remanence,
            .Orient1 = -1,
            .D21 = 0,
            .D22 = 0.025L,
            .h2 = 0.015L,
            .Br2 = c.remanence,
            .x0 = 0.006L,
            .z0 = 0.003L};
  base.entered = 0.002L;
  const auto grid = Grid(c.from, c.to, 24);
  const auto sweep = CalculateSweep(base, c.variable, grid, 8);
  ASSERT_EQ(sweep.size(), grid.size());
  for (std::size_t i = 0; i < grid.size(); ++i) {
    SCOPED_TRACE(i);
    const cli::PointResult alone =
        cli::Evaluate(cli::AtSweepValue(base, c.variable, grid[i]), cli::Physics::kExact, {});
    const cli::PointResult& shared = sweep[i];
    EXPECT_EQ(shared.failure, alone.failure);
    EXPECT_EQ(shared.Lost(cli::Result::kF12), c.everyPointLosesItsForce);
    EXPECT_EQ(shared.values.fault, alone.values.fault);
    for (const cli::ResultInfo& info : cli::kResultInfo) {
      EXPECT_EQ(shared.Text(info.which), alone.Text(info.which));
      EXPECT_TRUE(SameBits(shared.Value(info.which), alone.Value(info.which))) << info.name;
    }
    ASSERT_EQ(shared.exact.has_value(), alone.exact.has_value());
    if (alone.exact) {
      EXPECT_TRUE(SameBits(shared.exact->F12, alone.exact->F12));
      EXPECT_TRUE(SameBits(shared.exact->B12z, alone.exact->B12z));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldSweep,
    testing::Values(
        // Negative radii fail the last check: those points never ask for the force.
        FieldSweepCase{"RadiusAcrossTheAxisAndBothRims", cli::SweepVariable::kX, -0.004L, 0.03L,
                       1.2L, false},
        FieldSweepCase{"HeightThroughBothMagnets", cli::SweepVariable::kZ, -0.03L, 0.03L, 1.2L,
                       false},
        // Fields of 1e4000 T are finite, their force overflows: every point loses its force to
        // that fault, and keeps its field.
        FieldSweepCase{"ForceOverflowsAtEveryPoint", cli::SweepVariable::kX, 0, 0.03L, 1e4000L,
                       true}),
    [](const testing::TestParamInfo<FieldSweepCase>& info) { return info.param.name; });

TEST(Batch, OneRowOfResultsPerRowAndNeverStops) {
  // Quoted cells, CR LF line ends, blanks around cells and a byte order mark are all read; the
  // id column is no input and is carried through.
  const std::string input =
      "\xEF\xBB\xBF"
      "D22, s ,orient1,id\r\n"
      "0.03,0.001,down,a\r\n"
      "0.04,abc,up,b\r\n"
      "\r\n"
      "\"0.05\",0.03,up,\"c,d\"\r\n"
      "0.01,0,up,e\r\n"
      "0.03,,up,f\r\n"
      "0.03,0.001\r\n"
      "0.02, 0.002 ,up,g\r\n";
  const Outcome o = RunInProcess({"batch", "-"}, input);
  ASSERT_EQ(o.status, 0) << o.err;
  const Table t = ParseCsv(o.out);
  ASSERT_EQ(t.rows.size(), 7u);
  const std::vector<std::array<std::string, 3>> expected = {
      {"2", "a", ""},
      {"3", "b", "s: 'abc' is not a valid floating point value"},
      {"5", "c,d", ""},
      {"6", "e", "D22 must be greater than D21 = 0.01 m"},
      {"7", "f", "s is empty on line 7"},
      {"8", "", "the row has 2 cells, the header 4"},
      {"9", "g", ""},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i][0]);
    EXPECT_EQ(t.rows[i].at("line"), expected[i][0]);
    EXPECT_EQ(t.rows[i].at("id"), expected[i][1]);
    EXPECT_EQ(t.rows[i].at("error"), expected[i][2]);
    EXPECT_EQ(t.rows[i].at("F12 [N]").empty(), !expected[i][2].empty());
  }
  EXPECT_EQ(Full(t.rows[0].at("F12 [N]")),
            PointValue({"--D22", "0.03", "--s", "0.001", "--orient1", "down"}, "F12 [N]"));
  EXPECT_EQ(t.rows[0].at("verdict"), "F > 0, dZ > 0: the magnets repel");
  EXPECT_EQ(Full(t.rows[2].at("dZ [m]")), PointValue({"--D22", "0.05", "--s", "0.03"}, "dZ [m]"));
  EXPECT_EQ(Full(t.rows[6].at("B12z [T]")),
            PointValue({"--D22", "0.02", "--s", "0.002"}, "B12z [T]"));
}

TEST(Batch, ColumnsThatAreNotInputs) {
  // Carried through after "line" in their order; one edit from an input's name is warned about
  // once, naming the input; an empty cell is its row's error, a missing column the initial value.
  const Outcome o = RunInProcess({"batch", "-"}, "note,D2l,D21,Br,id\nn1,x,,1.3,7\nn2,y,0,N42,8\n");
  ASSERT_EQ(o.status, 0) << o.err;
  const Table t = ParseCsv(o.out);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.header.size() > 4 ? std::vector<std::string>(t.header.begin(), t.header.begin() + 5)
                                : t.header,
            (std::vector<std::string>{"line", "note", "D2l", "Br", "id"}));
  EXPECT_EQ(t.rows[0].at("error"), "D21 is empty on line 2");
  EXPECT_EQ(t.rows[1].at("note"), "n2");
  EXPECT_EQ(t.rows[1].at("id"), "8");
  EXPECT_EQ(Full(t.rows[1].at("F12 [N]")), PointValue({"--D21", "0"}, "F12 [N]"));
  for (const char* typo :
       {"'D2l' is not an input and is carried through as it is; is it a typo of D21?",
        "'Br' is not an input and is carried through as it is; is it a typo of Br1?"}) {
    const std::size_t at = o.err.find(typo);
    EXPECT_NE(at, std::string::npos) << o.err;
    EXPECT_EQ(o.err.find(typo, at + 1), std::string::npos) << o.err;
  }
  EXPECT_EQ(o.err.find("'note'"), std::string::npos) << o.err;

  const Outcome both = RunInProcess({"batch", "-"}, "s,dZ\n0.001,0.02\n");
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("columns s and dZ exclude each other"), std::string::npos) << both.err;
}

TEST(Batch, ParallelRowsEqualSingleRuns) {
  // More rows than cores, each different, calculated at once and then one by one.
  std::string input = "h1,s,x,z\n";
  std::vector<std::vector<std::string>> single;
  for (int i = 0; i < 24; ++i) {
    const std::string h1 = "0.0" + std::to_string(1 + i % 9), s = "0.00" + std::to_string(i % 7),
                      x = "0.00" + std::to_string(i % 5), z = "-0.00" + std::to_string(i % 3);
    input += h1 + "," + s + "," + x + "," + z + "\n";
    single.push_back({"--h1", h1, "--s", s, "--x", x, "--z", z, "--exact"});
  }
  const Outcome o = RunInProcess({"batch", "-", "--exact"}, input);
  ASSERT_EQ(o.status, 0) << o.err;
  const Table t = ParseCsv(o.out);
  ASSERT_EQ(t.rows.size(), single.size());
  for (std::size_t i = 0; i < single.size(); ++i) {
    SCOPED_TRACE(i);
    for (const char* column :
         {"B12x [T]", "Fi12 [deg]", "F12 [N]", "exact F12 [N]", "B12z relative difference"}) {
      EXPECT_EQ(Full(t.rows[i].at(column)), PointValue(single[i], column)) << column;
    }
  }
}

// A run whose every point or row fails ends non-zero with a one-line summary after its CSV, and
// draws no chart; one good point is enough for success.
TEST(ExitStatus, EveryPointOrRowFailing) {
  struct Row {
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string summary;  // the last line on standard error
  };
  const std::string chart = ScratchDir() + "/none.svg";
  const Row rows[] = {
      {{"sweep", "x", "-2", "-1", "3", "--plot", chart},
       "",
       2,
       "tovirel-cli: sweep: all 3 points fail, the first (x = -2 m) with: x must be 0 or more\n"},
      {{"sweep", "x", "0", "1", "2", "--h1", "1e4932", "--h2", "1e4932"},
       "",
       1,
       "tovirel-cli: sweep: all 2 points fail, the first (x = 0 m) with: Floating point "
       "overflow\n"},
      {{"batch", "-"},
       "s,h1\n-0.01,0.02\n0,x\n",
       2,
       "tovirel-cli: batch: all 2 rows fail, the first (line 2) with: the magnets overlap: give s "
       ">= 0 "
       "or s <= -0.04 m, or D11 >= 0.03 m, or D21 >= 0.03 m\n"},
      {{"batch", "-"},
       "h1\n0\n",
       2,
       "tovirel-cli: batch: its one row (line 2) fails: h1 must be greater than 0\n"},
      {{"sweep", "x", "-1", "1", "2"}, "", 0, ""},
      {{"batch", "-"}, "h1\n", 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[0] + " " + row.input);
    const Outcome o = RunInProcess(row.args, row.input);
    EXPECT_EQ(o.status, row.status) << o.err;
    EXPECT_TRUE(o.out.starts_with(row.args[0] == "sweep" ? "x [m]," : "line,")) << o.out;
    EXPECT_TRUE(o.err.ends_with(row.summary)) << o.err;
  }
  EXPECT_FALSE(std::filesystem::exists(chart));
}

}  // namespace
}  // namespace cli_test
