// The real magnet's pull on the ideal plate against finite elements of the image pair, and its
// bits at mu_r 1.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "exact/plate_pull.h"
#include "model/model.h"
#include "studies/real_force.h"

namespace studies {
namespace {

// A disc 20 mm across and 10 mm high, Br 1.3 T, north pole up.
model::MagnetSystem Disc() {
  model::MagnetSystem m;
  m.D11 = 0;
  m.D12 = 0.02L;
  m.h1 = 0.01L;
  m.Br1 = 1.3L;
  m.Orient1 = 1;
  return m;
}

TEST(RealPlatePull, IdealMagnetGivesTheIdealPullWithItsBits) {
  for (const long double gap : {0.0L, 0.00025L, 0.001L, 0.02L}) {
    const std::optional<long double> pull = RealPlatePull(Disc(), gap, 1);
    ASSERT_TRUE(pull);
    EXPECT_EQ(*pull, exact::ExactPlatePull(Disc(), gap));
  }
}

// The change of the pull over the ideal one (%) at mu_r 1.05, from the axisymmetric finite
// elements of tests/fem/fem_model.py (order 2, refine 2, shell 3, rim size 0.2 mm, face size
// 0.02, growth 0.12), each over the same model's mu_r 1 pull. "plate": the disc over a steel
// block modelled as a second ring, 120 mm across, 60 mm thick, Br 0, mu_r 10^4 (its mu_r 1 pull
// is 0.03 % below ExactPlatePull, the block being finite): no image in it, so it checks that
// the image carries the induced magnetisation too. "pair": the image pair itself, two such discs
// at s = 2 gap with mu_r 1.05 on both. Taking mu_r on the magnet alone would lose about half the
// change; the two models agree to 0.006 points.
TEST(RealPlatePull, AgreesWithFiniteElementsOfThePlateAndOfTheImagePair) {
  struct Case {
    const char* model;
    long double gap, percent;
  };
  for (const Case c : {Case{"plate", 0.001L, -3.328L}, Case{"plate", 0.00025L, -2.651L},
                       Case{"pair", 0.001L, -3.323L}, Case{"pair", 0.00025L, -2.645L}}) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(static_cast<double>(c.gap)));
    std::string why;
    const std::optional<long double> pull = RealPlatePull(Disc(), c.gap, 1.05L, &why);
    ASSERT_TRUE(pull) << why;
    const long double ideal = exact::ExactPlatePull(Disc(), c.gap);
    EXPECT_NEAR(100 * (*pull / ideal - 1), c.percent, 0.01L);
  }
}

}  // namespace
}  // namespace studies
