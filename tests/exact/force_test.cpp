// Exact force against published values, the 50-digit reference and the fixed rules.
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "exact/exact.h"
#include "model/model.h"
#include "reference.h"
#include "tests/support/magnet_systems.h"
#include "tests/support/published_values.h"

namespace exact {
namespace {

// Two solid cylinders of remanence 1.3 T, like poles facing, centres 50 mm apart, in the
// model's frame: magnet 1 below with Orient1 = -1 (north pole down, so its top face is a south
// pole like magnet 2's bottom face), magnet 2 above, and the gap s = (dZ - h1/2) - h2/2 as the
// model derives it. Repulsion then pushes magnet 2 up: F12 > 0.
model::MagnetSystem RepellingCylinders(long double R1, long double h1, long double R2,
                                       long double h2) {
  model::MagnetSystem m{.D11 = 0,
                        .D12 = 2 * R1,
                        .h1 = h1,
                        .Br1 = test_systems::kPublishedRemanence,
                        .Orient1 = -1,
                        .D21 = 0,
                        .D22 = 2 * R2,
                        .h2 = h2,
                        .Br2 = test_systems::kPublishedRemanence,
                        .dZ = test_systems::kPublishedCentreDistance};
  m.s = (m.dZ - m.h1 / 2) - m.h2 / 2;
  return m;
}

// The model's default case: two equal rings touching (s = 0), both north pole up: attraction.
const model::MagnetSystem kTouchingRings = test_systems::TouchingRings();

TEST(ExactForce, ReproducesPublishedForcesBetweenCylinders) {
  for (const test_systems::PublishedCylinderForce& c : test_systems::kPublishedCylinderForces) {
    SCOPED_TRACE(static_cast<double>(c.force));
    // Either cylinder may be the lower magnet: by Newton's third law the force is the same,
    // though the two integrands (over different heights and radii) share nothing.
    const long double force = ExactF12(RepellingCylinders(c.R1, c.h1, c.R2, c.h2));
    const long double swapped = ExactF12(RepellingCylinders(c.R2, c.h2, c.R1, c.h1));
    EXPECT_GT(force, 0);
    EXPECT_EQ(std::round(force * 1000), std::round(c.force * 1000));  // to the 3 decimals given
    EXPECT_NEAR(swapped, force, 1e-12L * force);
  }
}

TEST(ExactForce, MatchesHighPrecisionReference) {
  const std::vector<std::pair<std::string, model::MagnetSystem>> cases = {
      // Rims of equal radius touch: log-singular integrand at the end of magnet 2's height.
      {"touching equal rings", kTouchingRings},
      {"magnet 1 above, touching", test_systems::TouchingRings(-0.04L)},
      {"published cylinders", RepellingCylinders(0.02L, 0.04L, 0.02L, 0.04L)},
      {"apart, unequal rings",
       {.D11 = 0.004L,
        .D12 = 0.02L,
        .h1 = 0.005L,
        .Br1 = 1.2L,
        .Orient1 = -1,
        .D21 = 0.01L,
        .D22 = 0.03L,
        .h2 = 0.012L,
        .Br2 = 0.8L,
        .s = 0.003L}},
      // Magnet 2 fits magnet 1's hole exactly and reaches past both of its faces: singularities
      // inside magnet 2's height.
      {"through a fitting hole",
       {.D11 = 0.02L,
        .D12 = 0.04L,
        .h1 = 0.01L,
        .Br1 = 1.1L,
        .Orient1 = 1,
        .D21 = 0,
        .D22 = 0.02L,
        .h2 = 0.03L,
        .Br2 = 0.9L,
        .s = -0.015L}},
  };
  for (const auto& [name, m] : cases) {
    SCOPED_TRACE(name);
    const long double reference = highprec::ReferenceF12(m);
    EXPECT_NEAR(ExactF12(m), reference, 1e-12L * std::fabs(reference));
  }
}

// How far the fixed rules (60 nodes, 50 slices, pi = 3.1415926) are from the truth.
TEST(ExactForce, ShowsTheFixedRulesKnownErrors) {
  const model::MagnetSystem published = RepellingCylinders(0.02L, 0.04L, 0.02L, 0.04L);
  const long double exact = ExactF12(published);
  EXPECT_NEAR((model::F12(published) - exact) / exact, -2.1e-4L, 0.05e-4L);

  EXPECT_NEAR(model::F12(kTouchingRings), -149.93L, 0.005L);
  EXPECT_NEAR(ExactF12(kTouchingRings), -155.81L, 0.005L);
}

TEST(ExactForce, FollowsOrientationAndSymmetry) {
  model::MagnetSystem flipped = kTouchingRings;
  flipped.Orient1 = -1;
  EXPECT_EQ(ExactF12(flipped), -ExactF12(kTouchingRings));

  model::MagnetSystem unmagnetised = kTouchingRings;
  unmagnetised.Br2 = 0;
  EXPECT_EQ(ExactF12(unmagnetised), 0);

  // Magnet 2 centred in magnet 1's hole (dZ = 0): no axial force by symmetry.
  EXPECT_NEAR(ExactF12(test_systems::CentredInHole()), 0, 1e-12L);
}

}  // namespace
}  // namespace exact
