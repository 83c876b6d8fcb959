// solve: every root of F12 = TARGET in the range to the last bit, checked against a fine sweep
// and against the points beside each root; the peaks; and the runs without an answer.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/calculation/evaluation.h"
#include "cli/calculation/sweep.h"
#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// A small solid magnet inside a ring's hole: three equilibria as it moves along the axis.
const std::vector<std::string> kNested = {"--D11", "0.02", "--D12", "0.04", "--h1", "0.01",
                                          "--D21", "0",    "--D22", "0.01", "--h2", "0.01"};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// F12 at one value of the variable, as a point run computes it; NaN where it fails.
long double ForceAt(const std::vector<std::string>& inputs, const std::string& variable,
                    long double value) {
  cli::CommandLine line;
  for (std::size_t i = 0; i + 1 < inputs.size(); i += 2) {
    line.inputs[static_cast<std::size_t>(*core::FindInput(inputs[i].substr(2)))] = inputs[i + 1];
  }
  const core::Configuration base = core::ReadConfiguration(line.inputs, "--");
  const cli::PointResult r = cli::Evaluate(
      cli::AtSweepValue(base, variable == "s" ? cli::SweepVariable::kS : cli::SweepVariable::kDZ,
                        value),
      cli::Physics::kFixedRules, {});
  return r.error ? std::nanl("") : r.Value(cli::Result::kF12);
}

struct RootCase {
  const char* name;
  std::vector<std::string> inputs;
  std::string variable;
  std::string from, to, target;
  std::size_t roots;
};

class Roots : public testing::TestWithParam<RootCase> {};

TEST_P(Roots, EveryCrossingOfAFineSweepNarrowedToNeighbouringValues) {
  const RootCase& c = GetParam();
  const Outcome o = RunInProcess(
      With({"solve", c.variable, "--F12", c.target, "--from", c.from, "--to", c.to}, c.inputs));
  ASSERT_EQ(o.status, 0) << o.err;
  const Table solved = ParseCsv(o.out);
  ASSERT_EQ(solved.rows.size(), c.roots) << o.out;

  // The fine sweep's crossings: each holds exactly one root.
  const Outcome sweep = RunInProcess(With({"sweep", c.variable, c.from, c.to, "2001"}, c.inputs));
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const Table fine = ParseCsv(sweep.out);
  const long double target = Full(c.target);
  const std::string var = c.variable + " [m]";
  const auto crossings = Crossings(fine, var, "F12 [N]", target);
  ASSERT_EQ(crossings.size(), c.roots);
  for (std::size_t r = 0; r < c.roots; ++r) {
    SCOPED_TRACE(r);
    const long double root = Full(solved.rows[r].at(var));
    EXPECT_GE(root, crossings[r].first);
    EXPECT_LE(root, crossings[r].second);
    // The force written is the point's own, and one neighbouring extended real lies across the
    // target (or the root hits it exactly).
    const long double here = ForceAt(c.inputs, c.variable, root);
    EXPECT_EQ(Full(solved.rows[r].at("F12 [N]")), here);
    const long double below = ForceAt(c.inputs, c.variable, std::nextafterl(root, -INFINITY));
    const long double above = ForceAt(c.inputs, c.variable, std::nextafterl(root, INFINITY));
    const bool crossesBelow = (below < target) != (here < target);
    const bool crossesAbove = (above < target) != (here < target);
    EXPECT_TRUE(here == target || crossesBelow || crossesAbove)
        << below << " " << here << " " << above;
    EXPECT_LE(std::fabs(here - target), std::fabs((crossesBelow ? below : above) - target));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Roots,
    testing::Values(
        RootCase{"WindowRingsPulledWith50N", {}, "s", "0", "0.02", "-50", 1},
        RootCase{"NestedMagnetsThreeEquilibria", kNested, "dZ", "-0.03", "0.03", "0", 3},
        RootCase{"NestedMagnetsPushedWith5NInMillimetres", kNested, "dZ", "-30mm", "30mm", "5", 2}),
    [](const testing::TestParamInfo<RootCase>& info) { return info.param.name; });

TEST(Solve, PeaksAreAtLeastAsStrongAsAnyPointOfAFineSweep) {
  const Outcome o =
      RunInProcess(With({"solve", "dZ", "--peak", "--from", "-0.03", "--to", "0.03"}, kNested));
  ASSERT_EQ(o.status, 0) << o.err;
  const Table peaks = ParseCsv(o.out);
  ASSERT_EQ(peaks.rows.size(), 2u);
  const Outcome sweep = RunInProcess(With({"sweep", "dZ", "-0.03", "0.03", "2001"}, kNested));
  long double pull = 0, push = 0;  // the sweep's strongest
  for (const auto& row : ParseCsv(sweep.out).rows) {
    const long double f = Full(row.at("F12 [N]")), dZ = Full(row.at("dZ [m]"));
    const long double attraction = dZ > 0 ? -f : dZ < 0 ? f : 0;
    pull = std::max(pull, attraction);
    push = std::max(push, -attraction);
  }
  for (const auto& row : peaks.rows) {
    const long double f = Full(row.at("F12 [N]")), dZ = Full(row.at("dZ [m]"));
    const long double attraction = dZ > 0 ? -f : f;
    if (row.at("peak") == "attraction") {
      EXPECT_GE(attraction, pull);
      EXPECT_LT(attraction, pull * 1.001L);
    } else {
      EXPECT_EQ(row.at("peak"), "repulsion");
      EXPECT_GE(-attraction, push);
      EXPECT_LT(-attraction, push * 1.001L);
    }
  }
}

TEST(Solve, RunsWithoutAnAnswer) {
  // No root: the header alone, and a note.
  Outcome o = RunInProcess({"solve", "s", "--F12", "0", "--from", "0", "--to", "0.02"});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.out, "s [m],dZ [m],F12 [N],k [N/m]\n");
  EXPECT_NE(o.err.find("tovirel-cli: solve: F12 = 0 N nowhere in s from 0 to 0.02 m (on a grid "
                       "of 1000 steps)\n"),
            std::string::npos)
      << o.err;
  // Every grid point fails the window's check: nothing to solve, the check's status.
  o = RunInProcess({"solve", "dZ", "--F12", "0", "--from", "-0.01", "--to", "0.01"});
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_TRUE(o.err.starts_with(
      "tovirel-cli: solve: all 1001 grid points of dZ from -0.01 to 0.01 m "
      "fail, the first (dZ = -0.01 m) with: the magnets overlap: give dZ >= 0.02 m"))
      << o.err;
  // Some fail: solutions where the force is known, and a note.
  o = RunInProcess(
      {"solve", "dZ", "--F12", "-100", "--from", "-0.03", "--to", "0.03", "--units", "mm"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(ParseCsv(o.out).rows.size(), 1u) << o.out;
  EXPECT_NE(o.err.find("grid points fail, the first (dZ = -19.98 mm) with: the magnets overlap: "
                       "give dZ >= 20 mm"),
            std::string::npos)
      << o.err;
}

TEST(Solve, GoalsExcludeEachOther) {
  const struct {
    std::vector<std::string> goals;
    const char* message;
  } cases[] = {
      {{}, "solve needs one of --F12 TARGET, --peak and --float"},
      {{"--float", "--F12", "3"}, "options --F12 and --float exclude each other"},
      {{"--peak", "--F12", "3"}, "options --F12 and --peak exclude each other"},
      {{"--peak", "--float"}, "options --peak and --float exclude each other"},
      {{"--peak", "--float", "--F12", "3"},
       "options --F12 and --peak and --float exclude each other"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"solve", "s", "--from", "0", "--to", "1mm"};
    args.insert(args.end(), c.goals.begin(), c.goals.end());
    const Outcome o = RunInProcess(args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, std::string("tovirel-cli: ") + c.message +
                         (c.goals.empty() ? "" : ": solve seeks one of them at a time") + "\n");
  }
}

}  // namespace
}  // namespace cli_test
