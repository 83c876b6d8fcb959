// solve: every root of F12 = TARGET in the range to the last bit, of the fixed rules' force and
// of the exact one, checked against a fine sweep and against the points beside each root; the
// peaks; and the runs without an answer.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/calculation/evaluation.h"
#include "cli/calculation/sweep.h"
#include "core/calculation.h"
#include "core/inputs.h"
#include "exact/exact.h"
#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// The magnets of the inputs with the distance `variable` at `value`, both distances derived.
core::Configuration ConfigurationAt(const std::vector<std::string>& inputs,
                                    const std::string& variable, long double value) {
  core::InputTexts texts;
  for (std::size_t i = 0; i + 1 < inputs.size(); i += 2) {
    texts[static_cast<std::size_t>(*core::FindInput(inputs[i].substr(2)))] = inputs[i + 1];
  }
  return cli::AtSweepValue(core::ReadConfiguration(texts, "--"),
                           variable == "s" ? cli::SweepVariable::kS : cli::SweepVariable::kDZ,
                           value);
}

// F12 at one value of the variable by the physics, as a point run computes it; NaN where it
// fails.
long double ForceAt(const std::vector<std::string>& inputs, const std::string& variable,
                    long double value, bool exact) {
  const cli::PointResult r =
      cli::Evaluate(ConfigurationAt(inputs, variable, value),
                    exact ? cli::Physics::kExact : cli::Physics::kFixedRules, {});
  if (r.failure) {
    return std::nanl("");
  }
  return exact ? r.exact->F12 : r.Value(cli::Result::kF12);
}

struct RootCase {
  const char* name;
  bool exact;  // the exact force's roots, else the fixed rules'
  std::vector<std::string> inputs;
  std::string variable;
  std::string from, to, target;
  std::size_t roots;
};

class Roots : public testing::TestWithParam<RootCase> {};

// The roots of either physics, each inside one crossing of a fine sweep of the same force and
// narrowed to a neighbouring extended real of the target's crossing; the force written is the
// root's own, and with the exact force its stiffness and the fixed rules' force beside it.
TEST_P(Roots, EveryCrossingOfAFineSweepNarrowedToNeighbouringValues) {
  const RootCase& c = GetParam();
  std::vector<std::string> solve = {"solve",  c.variable, "--F12", c.target,
                                    "--from", c.from,     "--to",  c.to};
  std::vector<std::string> sweep = {"sweep", c.variable, c.from, c.to, c.exact ? "1201" : "2001"};
  if (c.exact) {
    solve.push_back("--exact");
    sweep.push_back("--exact");
  }
  const Outcome o = RunInProcess(With(solve, c.inputs));
  ASSERT_EQ(o.status, 0) << o.err;
  const Table solved = ParseCsv(o.out);
  ASSERT_EQ(solved.rows.size(), c.roots) << o.out;

  const Outcome fineRun = RunInProcess(With(sweep, c.inputs));
  ASSERT_EQ(fineRun.status, 0) << fineRun.err;
  const Table fine = ParseCsv(fineRun.out);
  const long double target = Full(c.target);
  const std::string var = c.variable + " [m]";
  const std::string force = c.exact ? "exact F12 [N]" : "F12 [N]";
  const auto crossings = Crossings(fine, var, force, target);
  ASSERT_EQ(crossings.size(), c.roots);
  const auto at = [&](long double value) { return ForceAt(c.inputs, c.variable, value, c.exact); };
  for (std::size_t r = 0; r < c.roots; ++r) {
    SCOPED_TRACE(r);
    const long double root = Full(solved.rows[r].at(var));
    EXPECT_GE(root, crossings[r].first);
    EXPECT_LE(root, crossings[r].second);
    const long double here = at(root);
    EXPECT_EQ(Full(solved.rows[r].at(force)), here);
    const long double below = at(std::nextafterl(root, -INFINITY));
    const long double above = at(std::nextafterl(root, INFINITY));
    const bool crossesBelow = (below < target) != (here < target);
    const bool crossesAbove = (above < target) != (here < target);
    EXPECT_TRUE(here == target || crossesBelow || crossesAbove)
        << below << " " << here << " " << above;
    if (!c.exact) {
      EXPECT_LE(std::fabs(here - target), std::fabs((crossesBelow ? below : above) - target));
      continue;
    }
    const core::Configuration atRoot = ConfigurationAt(c.inputs, c.variable, root);
    model::MagnetSystem m = atRoot.m;
    core::calculation::StoreDistance(m, atRoot.mode, atRoot.entered);
    EXPECT_EQ(Full(solved.rows[r].at("exact k [N/m]")), exact::ExactK12(m));
    const long double fixed = Full(solved.rows[r].at("F12 [N]"));
    EXPECT_NEAR(fixed, here, 0.05L * std::fabs(here) + 1e-12L);
    EXPECT_EQ(Full(solved.rows[r].at("F12 difference [N]")), fixed - here);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Roots,
    testing::Values(
        RootCase{"WindowRingsPulledWith50N", false, {}, "s", "0", "0.02", "-50", 1},
        RootCase{"NestedMagnetsThreeEquilibria", false, kNested, "dZ", "-0.03", "0.03", "0", 3},
        RootCase{"NestedMagnetsPushedWith5NInMillimetres", false, kNested, "dZ", "-30mm", "30mm",
                 "5", 2},
        RootCase{"ExactWindowRingsPulledWith50N", true, {}, "s", "0", "0.02", "-50", 1},
        RootCase{"ExactNestedMagnetsPushedWith5N", true, kNested, "dZ", "-30mm", "30mm", "5", 2}),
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
