// The one evaluation every front end calls: the force law of each physics, the exact values with
// no angle where there is no field, and a point's exact values only with the exact physics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/inputs.h"
#include "exact/exact.h"
#include "numeric/fp_environment.h"
#include "studies/evaluation.h"
#include "studies/exact_values.h"
#include "studies/physics.h"
#include "tests/support/magnet_systems.h"
#include "tests/support/same_bits.h"

namespace {

struct SystemCase {
  const char* name;
  model::MagnetSystem m;
};

std::vector<SystemCase> Systems() {
  model::MagnetSystem apart = test_systems::TouchingRings(0.005L);
  apart.x0 = 0.012L;
  apart.z0 = 0.004L;
  model::MagnetSystem opposed = test_systems::TouchingRings(0.001L);
  opposed.Orient1 = -1;
  return {{"touching", test_systems::TouchingRings()},
          {"5 mm apart, off the axis", apart},
          {"opposed", opposed},
          {"centred in the hole", test_systems::CentredInHole()}};
}

model::MagnetSystem Derived(model::MagnetSystem m) {
  core::calculation::StoreDistance(m, core::calculation::DistanceMode::kGap, m.s);
  return m;
}

// Each physics' force and stiffness are the functions it names, to the last bit.
TEST(Physics, ForceAndStiffnessAreThoseOfThePhysicsNamed) {
  numeric::InitFloatingPointEnvironment();
  for (const SystemCase& c : Systems()) {
    SCOPED_TRACE(c.name);
    const model::MagnetSystem m = Derived(c.m);
    const std::optional<long double> fixed = studies::ForceBy(studies::Physics::kFixedRules, m);
    ASSERT_TRUE(fixed);
    EXPECT_TRUE(SameBits(*fixed, numeric::CalculationStep([&] { return model::F12(m); })));
    const std::optional<long double> exact = studies::ForceBy(studies::Physics::kExact, m);
    ASSERT_TRUE(exact);
    EXPECT_TRUE(SameBits(*exact, exact::ExactF12(m)));
    EXPECT_FALSE(studies::HasStiffness(studies::Physics::kFixedRules));
    EXPECT_FALSE(studies::StiffnessBy(studies::Physics::kFixedRules, m));
    EXPECT_TRUE(studies::HasStiffness(studies::Physics::kExact));
    const std::optional<long double> k = studies::StiffnessBy(studies::Physics::kExact, m);
    ASSERT_TRUE(k);
    EXPECT_TRUE(SameBits(*k, exact::ExactK12(m)));
  }
}

// A configuration that fails a check has no force by any physics.
TEST(Physics, NoForceWhereACheckFails) {
  numeric::InitFloatingPointEnvironment();
  core::Configuration c;
  c.m = test_systems::TouchingRings();
  c.mode = core::calculation::DistanceMode::kGap;
  c.entered = -0.001L;  // the magnets overlap
  for (const studies::Physics physics : {studies::Physics::kFixedRules, studies::Physics::kExact}) {
    EXPECT_FALSE(studies::ForceOf(c, physics));
    EXPECT_FALSE(studies::StiffnessOf(c, physics));
  }
  c.entered = 0.002L;
  EXPECT_TRUE(studies::ForceOf(c, studies::Physics::kFixedRules));
  EXPECT_TRUE(studies::StiffnessOf(c, studies::Physics::kExact));
}

// Between two equal magnets facing each other with like poles the field is 0 on the axis: it
// has no direction, so no angle (ExactFi12 would give 360), while a field beside it has one.
TEST(ExactValues, NoAngleWhereThereIsNoField) {
  model::MagnetSystem m = Derived(test_systems::TouchingRings(0.001L));
  m.Orient1 = -1;
  const std::optional<studies::ExactField> none = studies::ExactFieldAt(m, 0, 0);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->B12x, 0);
  EXPECT_EQ(none->B12z, 0);
  EXPECT_EQ(none->B12, 0);
  EXPECT_TRUE(std::isnan(none->Fi12));
  const std::optional<studies::ExactField> some = studies::ExactFieldAt(m, 0.012L, 0.003L);
  ASSERT_TRUE(some);
  EXPECT_TRUE(SameBits(some->B12x, exact::ExactB12x(m, 0.012L, 0.003L)));
  EXPECT_TRUE(SameBits(some->B12z, exact::ExactB12z(m, 0.012L, 0.003L)));
  EXPECT_TRUE(SameBits(some->B12, std::hypot(some->B12x, some->B12z)));
  EXPECT_TRUE(SameBits(some->Fi12, exact::ExactFi12(some->B12x, some->B12z)));
}

// The exact values come with the exact physics only, are those of studies/exact_values.h, and
// keep their bits when the force is shared between points; the fixed rules' results are the
// same with either physics.
TEST(Evaluation, ExactValuesOnlyWithTheExactPhysics) {
  numeric::InitFloatingPointEnvironment();
  for (const SystemCase& s : Systems()) {
    SCOPED_TRACE(s.name);
    core::Configuration c;
    c.m = s.m;
    c.mode = core::calculation::DistanceMode::kGap;
    c.entered = s.m.s;
    const studies::PointResult fixed = studies::Evaluate(c, studies::Physics::kFixedRules, {});
    ASSERT_FALSE(fixed.failure);
    EXPECT_FALSE(fixed.exact);
    const studies::PointResult both = studies::Evaluate(c, studies::Physics::kExact, {});
    ASSERT_TRUE(both.exact);
    for (const studies::ResultInfo& info : studies::kResultInfo) {
      EXPECT_TRUE(SameBits(fixed.Value(info.which), both.Value(info.which))) << info.name;
    }
    const model::MagnetSystem& m = both.m;
    const studies::ExactField field = *studies::ExactFieldAt(m, m.x0, m.z0);
    EXPECT_TRUE(SameBits(both.exact->B12x, field.B12x));
    EXPECT_TRUE(SameBits(both.exact->B12z, field.B12z));
    EXPECT_TRUE(SameBits(both.exact->B12, field.B12));
    EXPECT_TRUE(std::isnan(field.Fi12) ? std::isnan(both.exact->Fi12)
                                       : SameBits(both.exact->Fi12, field.Fi12));
    EXPECT_TRUE(SameBits(both.exact->F12, *studies::ExactForce(m)));
    ASSERT_TRUE(both.exact->K12);
    EXPECT_TRUE(SameBits(*both.exact->K12, *studies::ExactStiffness(m)));

    studies::SharedForce shared;
    const studies::PointResult sharing =
        studies::Evaluate(c, studies::Physics::kExact, {}, &shared);
    ASSERT_TRUE(sharing.exact);
    EXPECT_TRUE(SameBits(sharing.exact->F12, both.exact->F12));
    EXPECT_TRUE(SameBits(sharing.Value(core::Result::kF12), both.Value(core::Result::kF12)));
    EXPECT_FALSE(sharing.exact->K12);  // the points of a field sweep share one force, no k
  }
}

}  // namespace
