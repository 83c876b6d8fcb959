// Published values that the exact physics reproduces, for every test that needs them.
#pragma once

#include <array>

namespace test_systems {

// Forces (N) between two coaxial solid cylinders of remanence 1.3 T with like poles facing and
// centres 50 mm apart, repelling; radii and heights in metres, forces to the three decimals given.
struct PublishedCylinderForce {
  long double R1, h1, R2, h2, force;
};
inline constexpr std::array<PublishedCylinderForce, 3> kPublishedCylinderForces = {{
    {0.02L, 0.04L, 0.02L, 0.04L, 265.537L},
    {0.02L, 0.04L, 0.015L, 0.03L, 111.490L},
    {0.02L, 0.02L, 0.02L, 0.01L, 18.953L},
}};
inline constexpr long double kPublishedRemanence = 1.3L;
inline constexpr long double kPublishedCentreDistance = 0.05L;

}  // namespace test_systems
