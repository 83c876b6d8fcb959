// The real magnets' field at a point (recoil permeability mu_r): the ideal field's bits at mu_r 1,
// the quadrature's convergence, and an isolated magnet's induced moment far away against its
// published demagnetising factor. Its agreement with finite elements is tests/fem/'s fem.field.
#include <cmath>
#include <initializer_list>

#include <gtest/gtest.h>

#include "exact/constants.h"
#include "exact/exact.h"
#include "exact/real_field.h"
#include "model/frame.h"
#include "model/model.h"
#include "tests/support/magnet_systems.h"
#include "tests/support/same_bits.h"

namespace exact {
namespace {

using test_systems::ReferenceCylinders;

struct Point {
  long double x, z;
};
// In the gap, on touching faces, on a rim, beside, far, in the hole and inside either magnet.
constexpr Point kPoints[] = {{0, 0},        {0.003L, 0},      {0.01L, 0.001L},   {0.015L, 0.011L},
                             {0.1L, -0.3L}, {0.002L, 0.011L}, {0.006L, -0.011L}, {0.0099L, 0.02L}};

TEST(RealField, IdealMagnetsGiveTheExactFieldWithItsBits) {
  for (const model::MagnetSystem& m :
       {ReferenceCylinders(0.002L, 1), ReferenceCylinders(0.002L, -1, 0.01L),
        test_systems::TouchingRings()}) {
    for (const Point& p : kPoints) {
      SCOPED_TRACE(static_cast<double>(p.x * 1e3 + p.z * 1e6));
      const RealField r = RealB12(m, 1, 1, p.x, p.z);
      EXPECT_TRUE(SameBits(r.Bx, ExactB12x(m, p.x, p.z)));
      EXPECT_TRUE(SameBits(r.Bz, ExactB12z(m, p.x, p.z)));
      // H = B / mu0 - M inside magnet 2 (on its rims and faces with the magnetisation halved),
      // which ExactHz2 gives from magnet 2's own field.
      const long double z2 = model::frame::AboveMagnet2(m, p.z);
      if (std::fabs(z2) < m.h2 / 2 && p.x > m.D21 / 2 && p.x < m.D22 / 2) {
        const long double own1 = ExactBz1(m, p.x, model::frame::AboveMagnet1(m, p.z)) / kMu0;
        EXPECT_NEAR(r.Hz, own1 + ExactHz2(m, p.x, z2), 1e-12L * std::fabs(r.Hz));
      }
    }
  }
}

TEST(RealField, QuadratureConvergesAtEveryKindOfPoint) {
  // The induced part (real field less exact field) against 48 nodes a piece: near a face, a rim,
  // a wall and a hole the pieces graded about the point carry it; the charges' logarithms at the
  // rims leave about 1e-4 of it at 12 nodes, a tenth of a per cent of the first order's own error.
  for (const long double orient1 : {1.0L, -1.0L}) {
    const model::MagnetSystem m = ReferenceCylinders(0.002L, orient1, 0.01L);
    for (const Point& p : {Point{0.003L, 0}, Point{0.0075L, 0.00101L}, Point{0.0101L, 0.011L},
                           Point{0.00499L, -0.011L}, Point{0.0075L, 0.011L},
                           Point{0.0105L, 0.0015L}, Point{0.2L, 0.3L}}) {
      SCOPED_TRACE(static_cast<double>(p.x * 1e3 + p.z * 1e6));
      const RealField r = RealB12(m, 1.05L, 1.1L, p.x, p.z);
      const RealField fine = RealB12(m, 1.05L, 1.1L, p.x, p.z, 48);
      const long double induced =
          std::hypot(fine.Bx - ExactB12x(m, p.x, p.z), fine.Bz - ExactB12z(m, p.x, p.z));
      EXPECT_LT(std::hypot(r.Bx - fine.Bx, r.Bz - fine.Bz), 3e-4L * induced);
    }
  }
}

TEST(RealField, IsolatedMagnetsInducedMomentIsItsDemagnetisingFactors) {
  // Magnet 1 alone (magnet 2 unmagnetised and ideal): far away on the axis the induced charges
  // are a dipole of moment -chi N M V, N = 0.3116 the volume-averaged demagnetising factor of a
  // cylinder as high as it is wide (Chen, Brug and Goldfarb's table, h/D = 1).
  const model::MagnetSystem m = ReferenceCylinders(0.002L, 1, 0, 0);
  const long double chi = 0.05L;
  const long double volume = kPi * 0.01L * 0.01L * 0.02L;
  const long double moment = -chi * 0.3116L * (1.3L / kMu0) * volume;
  for (const long double r : {1.0L, 10.0L}) {
    const long double z = r + model::frame::Magnet1Bottom(m) + m.h1 / 2;
    const RealField h = InducedH12(m, chi, 0, 0, z);
    EXPECT_NEAR(h.Hz / (2 * moment / (4 * kPi * r * r * r)), 1, 2e-4L);
    EXPECT_EQ(h.Hx, 0);
  }
}

TEST(RealField, TheAxisHasNoRadialFieldAtAMagnetsCentreToo) {
  // Just off the axis, at the touching rings' centres and beside them, the radial field falls
  // with the radius: nothing of the charges' sum is put at a centre nearby.
  const model::MagnetSystem m = test_systems::TouchingRings();
  for (const long double z : {0.01L, -0.01L, 0.03L}) {
    for (const long double x : {1e-20L, 1e-9L}) {
      const RealField h = InducedH12(m, 0.05L, 0.1L, x, z);
      EXPECT_LT(std::fabs(h.Hx), 1e3L * x / 0.005L * std::fabs(h.Hz)) << x << " " << z;
    }
  }
}

TEST(RealField, InsideAMagnetBIsItsRecoilLaw) {
  // B = mu0 mu_r H + Br along the magnetisation inside magnet 1 (pointing down), mu0 H outside.
  const model::MagnetSystem m = ReferenceCylinders(0.002L, -1);
  const RealField in = RealB12(m, 1.05L, 1.05L, 0.004L, -0.005L);
  EXPECT_NEAR(in.Bz, kMu0 * 1.05L * in.Hz - 1.3L, 1e-15L);
  EXPECT_NEAR(in.Bx, kMu0 * 1.05L * in.Hx, 1e-15L);
  const RealField out = RealB12(m, 1.05L, 1.05L, 0.014L, -0.005L);
  EXPECT_NEAR(out.Bz, kMu0 * out.Hz, 1e-15L);
}

}  // namespace
}  // namespace exact
