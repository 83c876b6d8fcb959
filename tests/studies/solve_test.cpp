// Solving for a force and floating a magnet share the grid, the force law of each physics and the
// bisection: where the weight to carry is the target, the solutions and the balances agree to
// the last bit, their stiffness included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/inputs.h"
#include "numeric/fp_environment.h"
#include "studies/levitation.h"
#include "studies/solve.h"
#include "tests/support/same_bits.h"

namespace {

// A small solid magnet inside a ring's hole: three equilibria as it moves along the axis.
core::Configuration Nested() {
  core::InputTexts texts;
  const auto set = [&](core::Input input, const char* text) {
    texts[static_cast<std::size_t>(input)] = std::string(text);
  };
  set(core::Input::kD11, "0.02");
  set(core::Input::kD12, "0.04");
  set(core::Input::kH1, "0.01");
  set(core::Input::kD21, "0");
  set(core::Input::kD22, "0.01");
  set(core::Input::kH2, "0.01");
  return core::ReadConfiguration(texts, "--");
}

TEST(Solve, RootsAreTheBalancesOfTheSameForce) {
  numeric::InitFloatingPointEnvironment();
  const core::Configuration base = Nested();
  const auto dZ = core::calculation::DistanceMode::kCentreDistance;
  struct Case {
    studies::Physics physics;
    long double target;
    std::size_t roots;
  };
  for (const Case& c :
       {Case{studies::Physics::kFixedRules, 0, 3}, Case{studies::Physics::kFixedRules, 5, 2},
        Case{studies::Physics::kExact, 0, 3}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.physics)) + ", " +
                 std::to_string(static_cast<double>(c.target)) + " N");
    const studies::SolveOutcome solved = studies::SolveForForce(
        base, {dZ, -0.03L, 0.03L, 200, 2}, c.target, c.physics, core::MessageStyle{});
    // A massless magnet 2 carrying a force: the weight is the target itself.
    const studies::Balances floated = studies::FloatingBalances(
        base, 0, {dZ, -0.03L, 0.03L, 200, studies::Load{0, c.target}, 2}, c.physics);
    ASSERT_EQ(solved.solutions.size(), c.roots);
    ASSERT_EQ(floated.balances.size(), c.roots);
    for (std::size_t i = 0; i < c.roots; ++i) {
      SCOPED_TRACE(i);
      const studies::Solution& s = solved.solutions[i];
      const studies::Balance& b = floated.balances[i];
      EXPECT_TRUE(SameBits(s.value, b.value));
      const std::optional<long double> force = c.physics == studies::Physics::kExact
                                                   ? s.point.Exact(core::Result::kF12)
                                                   : s.point.Value(core::Result::kF12);
      ASSERT_TRUE(force);
      EXPECT_TRUE(SameBits(*force, b.force));
      ASSERT_TRUE(s.stiffness && b.stiffness);
      EXPECT_TRUE(SameBits(*s.stiffness, *b.stiffness));
    }
  }
}

}  // namespace
