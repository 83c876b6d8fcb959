// The real magnets' force (recoil permeability mu_r) against finite elements, the ideal force and
// the demagnetising factor of an isolated magnet.
#include <cmath>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "exact/exact.h"
#include "exact/induced_charge.h"
#include "exact/recoil_force.h"
#include "model/model.h"
#include "tests/support/magnet_systems.h"

namespace exact {
namespace {

using test_systems::ReferenceCylinders;

TEST(RecoilForce, IdealMagnetsGiveTheExactForceWithItsBits) {
  for (const model::MagnetSystem& m :
       {ReferenceCylinders(0.002L, 1), ReferenceCylinders(0, -1, 0.01L),
        test_systems::TouchingRings()}) {
    const RecoilForce r = RealF12(m, 1, 1);
    EXPECT_EQ(r.real, ExactF12(m));
    EXPECT_EQ(r.change, 0);
  }
}

// The change of the force over F0 (%) at mu_r = 1.05 on both magnets, from a converged
// axisymmetric finite-element computation (second-order elements, force from the Maxwell stress
// in the gap; its mu_r = 1 forces agree with ExactF12 to 4e-6), given to 0.01 points.
struct FiniteElementCase {
  long double gap, hole, attracting, repelling;
};
constexpr FiniteElementCase kFiniteElements[] = {
    {0.0005L, 0, -1.40L, -7.11L}, {0.002L, 0, -2.03L, -6.31L}, {0.005L, 0, -2.72L, -5.32L},
    {0.010L, 0, -3.16L, -4.44L},  {0.020L, 0, -3.29L, -3.72L}, {0.002L, 0.01L, -1.86L, -4.96L},
};

TEST(RecoilForce, AgreesWithFiniteElementsAtMuR105) {
  for (const FiniteElementCase& c : kFiniteElements) {
    for (const long double orient1 : {1.0L, -1.0L}) {
      SCOPED_TRACE(static_cast<double>(c.gap * 1000 + c.hole * 1e6 + orient1 * 1e5));
      const RecoilForce r = RealF12(ReferenceCylinders(c.gap, orient1, c.hole), 1.05L, 1.05L);
      const long double percent = 100 * (r.real / r.ideal - 1);
      const long double fem = orient1 > 0 ? c.attracting : c.repelling;
      // Within 0.05 % of the force (the table's 0.01 points included); the first order alone
      // overstates the loss, by up to 0.5 points at contact.
      EXPECT_NEAR(percent, fem, 0.05L);
      EXPECT_LT(100 * r.change / r.ideal, percent);
      // Real magnets pull and push in the ideal ones' direction, always weaker.
      EXPECT_EQ(std::signbit(r.real), orient1 > 0);
      EXPECT_LT(std::fabs(r.real), std::fabs(r.ideal));
    }
  }
}

// The same computation for hard ferrite (Br 0.4 T, mu_r 1.1) and Sm2Co17 (1.1 T, 1.03), the same
// cylinders 2 mm apart, and for unequal magnets 1 mm apart, both soft (a ring 8/30 x 10 mm,
// 1.3 T, mu_r 1.05, under a disc 15 x 5 mm, 1.2 T, 1.1), where the second order (the force
// between the two magnets' induced charges) is a whole per cent of the force.
TEST(RecoilForce, AgreesWithFiniteElementsForFerriteSmCoAndUnequalMagnets) {
  struct Case {
    model::MagnetSystem m;
    long double mur1, mur2, fem;
  };
  const auto cylinders = [](long double Br, long double orient1) {
    model::MagnetSystem m = ReferenceCylinders(0.002L, orient1);
    m.Br1 = m.Br2 = Br;
    return m;
  };
  const auto unequal = [](long double orient1) {
    model::MagnetSystem m{.D11 = 0.008L,
                          .D12 = 0.03L,
                          .h1 = 0.01L,
                          .Br1 = 1.3L,
                          .Orient1 = orient1,
                          .D21 = 0,
                          .D22 = 0.015L,
                          .h2 = 0.005L,
                          .Br2 = 1.2L,
                          .s = 0.001L};
    m.dZ = (m.s + m.h1 / 2) + m.h2 / 2;
    return m;
  };
  for (const Case& c :
       {Case{cylinders(0.4L, 1), 1.1L, 1.1L, -3.9929L},
        Case{cylinders(0.4L, -1), 1.1L, 1.1L, -11.9664L},
        Case{cylinders(1.1L, 1), 1.03L, 1.03L, -1.2277L},
        Case{cylinders(1.1L, -1), 1.03L, 1.03L, -3.8737L}, Case{unequal(1), 1.05L, 1.1L, 4.6619L},
        Case{unequal(-1), 1.05L, 1.1L, -14.9249L}}) {
    SCOPED_TRACE(static_cast<double>(c.fem));
    const RecoilForce r = RealF12(c.m, c.mur1, c.mur2);
    EXPECT_NEAR(100 * (r.real / r.ideal - 1), c.fem, 0.05L);
  }
}

// The panels' remainder (second and higher orders) converges as 1 / panels^2, so that the default
// extrapolation from 3 and 6 panels is within 0.03 % of the force of that from 12 and 24, and
// nearer it than 6 panels alone; on the hardest cases: a ferrite pair repelling at 2 mm, the
// unequal pair, and rings repelling at 0.5 mm.
TEST(RecoilForce, RemainderConvergesWithThePanels) {
  model::MagnetSystem ferrite = ReferenceCylinders(0.002L, -1);
  ferrite.Br1 = ferrite.Br2 = 0.4L;
  model::MagnetSystem unequal{.D11 = 0.008L,
                              .D12 = 0.03L,
                              .h1 = 0.01L,
                              .Br1 = 1.3L,
                              .Orient1 = 1,
                              .D21 = 0,
                              .D22 = 0.015L,
                              .h2 = 0.005L,
                              .Br2 = 1.2L,
                              .s = 0.001L};
  unequal.dZ = (unequal.s + unequal.h1 / 2) + unequal.h2 / 2;
  struct Case {
    model::MagnetSystem m;
    long double chi1, chi2;
  };
  for (const Case& c : {Case{ferrite, 0.1L, 0.1L}, Case{unequal, 0.05L, 0.1L},
                        Case{ReferenceCylinders(0.0005L, -1, 0.01L), 0.05L, 0.05L}}) {
    const long double exact = ExactF12(c.m);
    const long double fine = ExtrapolatedRemainder(c.m, c.chi1, c.chi2, 24);
    const long double extrapolated = ExtrapolatedRemainder(c.m, c.chi1, c.chi2);
    const long double plain = InducedChargeForce(c.m, c.chi1, c.chi2).Remainder();
    EXPECT_NEAR(extrapolated, fine, 3e-4L * std::fabs(exact));
    EXPECT_LT(std::fabs(extrapolated - fine), std::fabs(plain - fine));
    // The panels' own ideal force converges to the exact one.
    EXPECT_NEAR(InducedChargeForce(c.m, 0, 0, 24).ideal, exact, 5e-3L * std::fabs(exact));
  }
  // No susceptibility, no remainder.
  EXPECT_EQ(ExtrapolatedRemainder(ferrite, 0, 0), 0);
}

// The quadrature integrates the ideal magnet 2's charges in magnet 1's field to ExactF12; and the
// change converges as fast, at contact (log-singular rims) as apart.
TEST(RecoilForce, QuadratureConvergesAtTheRims) {
  for (const model::MagnetSystem& m :
       {ReferenceCylinders(0.0005L, 1), ReferenceCylinders(0, -1), ReferenceCylinders(0, 1, 0.01L),
        test_systems::TouchingRings()}) {
    const long double exact = ExactF12(m);
    EXPECT_NEAR(QuadratureF12(m, 16), exact, 1e-4L * std::fabs(exact));
    EXPECT_NEAR(QuadratureF12(m, kRecoilNodes), exact, 1e-7L * std::fabs(exact));
    EXPECT_NEAR(QuadratureF12(m, 64), exact, 1e-12L * std::fabs(exact));
    const long double reference = RecoilForceChange(m, 1, 1, 64);
    EXPECT_NEAR(RecoilForceChange(m, 1, 1, 16), reference, 1e-3L * std::fabs(reference));
    EXPECT_NEAR(RecoilForceChange(m, 1, 1), reference, 1e-5L * std::fabs(reference));
  }
}

// Swapping the magnets, each with its mu_r, is the same system seen mirrored: the force on the
// upper magnet is unchanged. With unequal magnets and susceptibilities this tests the sign of
// each magnet's share (Newton's third law for the lower magnet's charges).
TEST(RecoilForce, SwappingTheMagnetsKeepsTheForce) {
  for (const long double orient1 : {1.0L, -1.0L}) {
    model::MagnetSystem m{.D11 = 0.004L,
                          .D12 = 0.03L,
                          .h1 = 0.008L,
                          .Br1 = 1.2L,
                          .Orient1 = orient1,
                          .D21 = 0,
                          .D22 = 0.018L,
                          .h2 = 0.025L,
                          .Br2 = 1.35L,
                          .s = 0.001L};
    m.dZ = (m.s + m.h1 / 2) + m.h2 / 2;
    model::MagnetSystem swapped = m;
    swapped.D11 = m.D21;
    swapped.D12 = m.D22;
    swapped.h1 = m.h2;
    swapped.Br1 = m.Br2;
    swapped.D21 = m.D11;
    swapped.D22 = m.D12;
    swapped.h2 = m.h1;
    swapped.Br2 = m.Br1;
    const RecoilForce r = RealF12(m, 1.1L, 1.03L);
    const RecoilForce s = RealF12(swapped, 1.03L, 1.1L);
    EXPECT_NEAR(s.change, r.change, 1e-9L * std::fabs(r.change));
    EXPECT_NEAR(s.beyond, r.beyond, 1e-12L * std::fabs(r.beyond));
    EXPECT_NEAR(s.real, r.real, 1e-9L * std::fabs(r.real));
    // Each magnet's own share is its own: only magnet 2 soft in one, only magnet 1 in the other.
    EXPECT_NEAR(RecoilForceChange(m, 0, 1), RecoilForceChange(swapped, 1, 0),
                1e-9L * std::fabs(r.change));
    const long double beyond = ExtrapolatedRemainder(m, 0, 0.1L);
    EXPECT_NEAR(ExtrapolatedRemainder(swapped, 0.1L, 0), beyond, 1e-12L * std::fabs(beyond));
  }
}

// Equal magnets, equal mu_r: the mirror image maps one magnet's share onto the other's.
TEST(RecoilForce, EqualMagnetsShareTheChangeEqually) {
  for (const model::MagnetSystem& m :
       {ReferenceCylinders(0.001L, 1), ReferenceCylinders(0.001L, -1),
        ReferenceCylinders(0, 1, 0.01L)}) {
    const long double one = RecoilForceChange(m, 1, 0), two = RecoilForceChange(m, 0, 1);
    EXPECT_NEAR(one, two, 1e-15L * std::fabs(two));
  }
}

// Far apart each magnet's moment is weakened by chi N, N its volume-averaged (magnetometric)
// demagnetising factor: dF / F0 -> -(chi1 N1 + chi2 N2). N of the cylinder h = D from the mean
// of ExactHz2 over its volume (a midpoint rule, independent of the surface quadrature).
TEST(RecoilForce, FarApartEachMagnetIsWeakenedByItsDemagnetisingFactor) {
  model::MagnetSystem m = ReferenceCylinders(2, 1);
  constexpr int kCells = 200;
  const long double radius = m.D22 / 2, height = m.h2;
  const long double magnetisation = m.Br2 / (4e-7L * 3.14159265358979323846264338327950288L);
  long double sum = 0;
  for (int i = 0; i < kCells; ++i) {
    for (int j = 0; j < kCells; ++j) {
      const long double x = radius * (i + 0.5L) / kCells;
      const long double z = height * ((j + 0.5L) / kCells - 0.5L);
      sum += ExactHz2(m, x, z) * x;
    }
  }
  const long double factor = -sum * 2 / (radius * kCells * kCells) / magnetisation;
  EXPECT_NEAR(factor, 0.3116L, 1e-4L);  // Chen, Brug and Goldfarb's table, h/D = 1
  const long double F0 = ExactF12(m);
  EXPECT_NEAR(RecoilForceChange(m, 0.1L, 0.05L) / F0, -(0.1L + 0.05L) * factor, 2e-5L);
}

// Where surfaces of the two magnets coincide (faces touching, or a disc filling a ring's hole),
// each charge lies just inside its own magnet, on its side of the other's: the force is the limit
// of a gap closing, not the mean of the two sides.
TEST(RecoilForce, CoincidentSurfacesAreTheLimitOfAGapClosing) {
  const auto filling = [](long double clearance) {
    model::MagnetSystem m{.D11 = 0.02L,
                          .D12 = 0.04L,
                          .h1 = 0.02L,
                          .Br1 = 1.2L,
                          .Orient1 = 1,
                          .D21 = 0,
                          .D22 = 0.02L - 2 * clearance,
                          .h2 = 0.01L,
                          .Br2 = 1.2L,
                          .s = -0.012L};
    m.dZ = (m.s + m.h1 / 2) + m.h2 / 2;
    return m;
  };
  const std::pair<model::MagnetSystem, model::MagnetSystem> pairs[] = {
      {test_systems::TouchingRings(0), test_systems::TouchingRings(1e-10L)},
      {filling(0), filling(1e-10L)}};
  for (const auto& [coincident, apart] : pairs) {
    const RecoilForce r = RealF12(coincident, 1.05L, 1.1L), s = RealF12(apart, 1.05L, 1.1L);
    EXPECT_NEAR(r.change, s.change, 1e-6L * std::fabs(s.change));
    EXPECT_NEAR(r.beyond, s.beyond, 1e-6L * std::fabs(s.beyond));
  }
}

TEST(RecoilForce, RefusesWhereTheCorrectionRivalsTheForce) {
  // A solid magnet centred in a ring's hole: no ideal force, and none from the charges either.
  const RecoilForce centred = RealF12(test_systems::CentredInHole(), 1.05L, 1.05L);
  EXPECT_EQ(centred.ideal, 0);
  EXPECT_TRUE(std::isnan(centred.real) || centred.real == 0);
  // Magnet 2 of no remanence is soft iron of mu_r 2 here: its pull is nothing like a correction.
  model::MagnetSystem soft = ReferenceCylinders(0.001L, 1);
  soft.Br2 = 0;
  EXPECT_TRUE(std::isnan(RealF12(soft, 1.05L, 2).real));
}

}  // namespace
}  // namespace exact
