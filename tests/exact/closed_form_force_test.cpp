// The closed-form force and stiffness, and the multipole series that takes over far apart,
// against the 50-digit reference and the tanh-sinh quadrature they replaced, over the shapes and
// places where their terms cancel most: touching and coplanar faces, nested magnets, near-equal
// radii, thin discs and walls, long rods, extreme scales and distances.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exact/exact.h"
#include "exact/face_pair_force.h"
#include "exact/pair_far_field.h"
#include "model/model.h"
#include "reference.h"
#include "tests/exact/quadrature_force.h"
#include "tests/support/magnet_systems.h"

namespace exact {
namespace {

using test_systems::Flipped;
using test_systems::Scaled;

constexpr long double kForceRelative = 1e-12L;

// Br1 Br2 / mu0 D^2, D the larger outer diameter: the size of the pair's force.
long double ForceScale(const model::MagnetSystem& m) {
  const long double D = std::fmax(m.D12, m.D22);
  return m.Br1 * m.Br2 / (4e-7L * 3.14159265358979323846L) * D * D;
}

model::MagnetSystem Cylinders(long double D1, long double h1, long double D2, long double h2,
                              long double s) {
  model::MagnetSystem m;
  m.D12 = D1;
  m.h1 = h1;
  m.D22 = D2;
  m.h2 = h2;
  m.Br1 = 1.2L;
  m.Br2 = 1.1L;
  m.Orient1 = 1;
  m.s = s;
  return m;
}

model::MagnetSystem At(model::MagnetSystem m, long double s) {
  m.s = s;
  return m;
}

struct Row {
  std::string name;
  model::MagnetSystem m;
  bool cancels = false;  // the force is 0 by symmetry, or nearly: judged against the force scale
};

// The accuracy table. Sizes: the window's rings are 30 mm across.
std::vector<Row> Rows() {
  using test_systems::CentredInHole;
  using test_systems::TouchingRings;
  model::MagnetSystem ringInHole = CentredInHole();  // a ring in magnet 1's 30 mm hole
  ringInHole.D21 = 0.01L;
  ringInHole.D22 = 0.028L;
  model::MagnetSystem sideBySide = CentredInHole();  // magnet 2 fills the hole, side faces touch
  sideBySide.D22 = sideBySide.D11;
  model::MagnetSystem nearEqual = TouchingRings();
  nearEqual.D22 = 0.03L * (1 + 1e-9L);
  nearEqual.D21 = 0.01L * (1 - 1e-9L);
  model::MagnetSystem thinWalls = TouchingRings(0.001L);
  thinWalls.D11 = thinWalls.D21 = 0.0298L;
  model::MagnetSystem ratio = Cylinders(0.1L, 0.01L, 0.001L, 0.002L, 0.001L);
  ratio.D11 = 0.0004L;
  const model::MagnetSystem thinDiscs = Cylinders(0.02L, 0.0002L, 0.02L, 0.0002L, 0.0001L);
  const model::MagnetSystem rods = Cylinders(0.001L, 0.05L, 0.001L, 0.05L, 0.001L);
  return {
      {"touching rings", TouchingRings()},
      {"rings 1 mm apart", TouchingRings(0.001L)},
      {"unlike poles 1 mm apart", Flipped(TouchingRings(0.001L))},
      {"rings overlapping in height (s < 0)", TouchingRings(-0.005L)},
      {"nested, centred (F = 0)", CentredInHole(), true},
      {"nested, off centre", At(CentredInHole(), -0.013L)},
      {"nested, bottoms coplanar and tops apart", At(CentredInHole(), -0.02L + 1e-3L)},
      {"ring in a hole", At(ringInHole, -0.011L)},
      {"ring in a hole, coplanar faces (F = 0)", ringInHole, true},
      {"side faces touching, coplanar rims", At(sideBySide, -0.015L)},
      {"near-equal radii, touching", nearEqual},
      {"thin walls (0.1 mm)", thinWalls},
      {"extreme diameter ratio (100)", ratio},
      {"thin discs 0.1 mm apart", thinDiscs},
      {"thin discs 20 mm apart", At(thinDiscs, 0.02L)},
      {"thin discs at the switch to the series", At(thinDiscs, 0.0599L)},
      // A thousandth and a ten-thousandth of their diameter: the force's terms agree to 1e-12
      // and less.
      {"discs 20 um thick, 20 mm apart", Cylinders(0.02L, 2e-5L, 0.02L, 2e-5L, 0.02L)},
      {"discs 20 um thick, 55 mm apart", Cylinders(0.02L, 2e-5L, 0.02L, 2e-5L, 0.055L)},
      {"a foil 2 um thick over a ring", Cylinders(0.02L, 2e-6L, 0.03L, 0.02L, 0.01L)},
      {"long rods 1 mm apart", rods},
      {"long rods at the switch to the series", At(rods, 0.1002L - 0.05L)},
      {"unequal solid cylinders", Cylinders(0.02L, 0.01L, 0.012L, 0.04L, 0.005L)},
      {"micrometre rings", Scaled(TouchingRings(0.001L), 1e-6L)},
      {"kilometre rings", Scaled(TouchingRings(0.001L), 1e5L)},
      {"25 sizes apart", TouchingRings(0.75L)},
      {"100 sizes apart", TouchingRings(3)},
      {"1e4 sizes apart", TouchingRings(300)},
      {"unlike poles 1e4 sizes apart", Flipped(TouchingRings(300))},
      {"thin discs 25 sizes apart", At(thinDiscs, 0.5L)},
      {"micrometre rings 100 sizes apart", Scaled(TouchingRings(3), 1e-6L)},
      // Magnet 2 below magnet 1 (s < -h1 - h2): the force changes sign, the series holds.
      {"magnet 2 just below magnet 1", TouchingRings(-0.041L)},
      {"magnet 2 100 sizes below", TouchingRings(-3.04L)},
      {"unlike poles, magnet 2 1e4 sizes below", Flipped(TouchingRings(-300))},
  };
}

// Within 1e-12 of |F|, or of the force scale where the force is 0 by symmetry; far apart a
// force is small by its distance and held to its own size.
long double Tolerance(const Row& row, long double reference) {
  return kForceRelative * (row.cancels ? ForceScale(row.m) : std::fabs(reference));
}

TEST(ClosedFormForce, MatchesTheHighPrecisionReferenceOnEveryRow) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    const long double reference = highprec::ReferenceF12(row.m);
    EXPECT_NEAR(ExactF12(row.m), reference, Tolerance(row, reference));
  }
}

TEST(ClosedFormForce, MatchesTheQuadratureItReplaced) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    const long double quadrature = quadrature::QuadratureF12(row.m);
    EXPECT_NEAR(ExactF12(row.m), quadrature, Tolerance(row, quadrature));
  }
}

bool RimsOfEqualRadiusMeet(const model::MagnetSystem& m) {
  for (const long double R1 : {m.D11, m.D12}) {
    for (const long double R2 : {m.D21, m.D22}) {
      for (const long double u : {m.s, m.s + m.h1, m.s + m.h2, m.s + m.h1 + m.h2}) {
        if (R1 > 0 && R1 == R2 && u == 0) {
          return true;
        }
      }
    }
  }
  return false;
}

TEST(ClosedFormForce, StiffnessMatchesTheReferenceAndTheForcesCentralDifference) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    if (RimsOfEqualRadiusMeet(row.m)) {
      EXPECT_TRUE(std::isinf(ExactK12(row.m)));
      continue;
    }
    const long double k = ExactK12(row.m);
    const long double reference = highprec::ReferenceK12(row.m);
    const long double D = std::fmax(row.m.D12, row.m.D22);
    EXPECT_NEAR(k, reference, Tolerance(row, reference * D) / D);
    // A step 1e-5 of the smallest length the force varies on: the nearest rim distance but 0
    // (the force is smooth through coplanar faces of unequal radii), or there the difference of
    // the radii. The difference is good to about 1e-9, besides its rounding.
    long double feature = D;
    for (const long double R1 : {row.m.D11 / 2, row.m.D12 / 2}) {
      for (const long double R2 : {row.m.D21 / 2, row.m.D22 / 2}) {
        for (const long double u :
             {row.m.s, row.m.s + row.m.h1, row.m.s + row.m.h2, (row.m.s + row.m.h1) + row.m.h2}) {
          if (u != 0) {
            feature = std::fmin(feature, std::fabs(u));
          } else if (R1 > 0 && R2 > 0) {
            feature = std::fmin(feature, std::fabs(R1 - R2));
          }
        }
      }
    }
    const long double step = 1e-5L * feature;
    const long double difference =
        (ExactF12(At(row.m, row.m.s - step)) - ExactF12(At(row.m, row.m.s + step))) / (2 * step);
    // The force's own rounding, up to 1e-15 of it (thin walls), divided by the step.
    const long double size = row.cancels ? ForceScale(row.m) : std::fabs(ExactF12(row.m));
    EXPECT_NEAR(k, difference, 1e-7L * std::fabs(k) + 1e-15L * size / step);
  }
}

// At the switch both ways of summing hold 1e-12, so the switch costs no accuracy on either side.
TEST(ClosedFormForce, SeriesAndClosedFormAgreeWhereOneTakesOver) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    // Move magnet 2 just past the switch, found by halving the gap.
    long double near = 0, far = 1;
    const model::MagnetSystem base = At(row.m, 0);
    const long double size = std::fmax(std::fmax(base.D12, base.D22), std::fmax(base.h1, base.h2));
    while (!IsFarPair(At(base, far * size))) {
      far *= 2;
    }
    for (int i = 0; i < 60; ++i) {
      const long double middle = (near + far) / 2;
      (IsFarPair(At(base, middle * size)) ? far : near) = middle;
    }
    const model::MagnetSystem m = At(base, far * size);
    const long double series = FarPairForce(m).force;
    EXPECT_NEAR(ClosedFormF12(m), series, kForceRelative * std::fabs(series));
    EXPECT_NEAR(ClosedFormK12(m), FarPairForce(m).stiffness,
                kForceRelative * std::fabs(FarPairForce(m).stiffness));
  }
}

TEST(ClosedFormForce, SymmetriesHoldToTheLastBits) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.name);
    const long double force = ExactF12(row.m);
    // Flipping magnet 1 flips every term's sign exactly.
    model::MagnetSystem flipped = row.m;
    flipped.Orient1 = -flipped.Orient1;
    EXPECT_EQ(ExactF12(flipped), -force);
    // Only ratios of lengths enter the terms: the force scales with the square of the size.
    const long double scaled = ExactF12(Scaled(row.m, 1024)) / (1024.0L * 1024);
    EXPECT_NEAR(scaled, force, 1e-15L * std::fmax(std::fabs(force), 1e-6L * ForceScale(row.m)));
  }
  // A solid cylinder's hole contributes nothing, whatever its other radii.
  model::MagnetSystem solid = Cylinders(0.02L, 0.01L, 0.012L, 0.04L, 0.005L);
  EXPECT_EQ(FacePairForce(0.01L, 0.006L, 0), 0);
  EXPECT_GT(ExactF12(Flipped(solid)), 0);  // unlike poles repel
  EXPECT_LT(ExactF12(solid), 0);
}

}  // namespace
}  // namespace exact
