// The field opposing each magnet's magnetisation against closed forms on the axis, the search for
// its largest value against brute-force grids and dense searches of the faces, the share past Hcj
// against brute-force lines and the midpoint rule, and the check's cost in field points.
#include "exact/demagnetisation.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exact/constants.h"
#include "model/frame.h"
#include "model/model.h"
#include "tests/support/magnet_systems.h"

namespace exact {
namespace {

constexpr WhichMagnet kOne = WhichMagnet::kMagnet1;
constexpr WhichMagnet kTwo = WhichMagnet::kMagnet2;

// Axial induction on the axis of a solid cylinder of radius R and height h, at height z above its
// centre, inside or outside: the field of its two charged faces (textbook magnetostatics).
long double CylinderAxis(long double Br, long double R, long double h, long double z) {
  const long double above = h / 2 - z;
  const long double below = h / 2 + z;
  return Br / 2 *
         (above / std::sqrt(R * R + above * above) + below / std::sqrt(R * R + below * below));
}

// A ring is its outer cylinder less the cylinder of its hole.
long double RingAxis(long double Br, long double Rin, long double Rout, long double h,
                     long double z) {
  return CylinderAxis(Br, Rout, h, z) - CylinderAxis(Br, Rin, h, z);
}

// Magnet 2 as given; magnet 1 a small solid cylinder with no remanence, which adds no field.
model::MagnetSystem Alone(long double D21, long double D22, long double h2, long double Br2) {
  model::MagnetSystem m;
  m.D12 = 0.01L;
  m.h1 = 0.01L;
  m.Orient1 = 1;
  m.D21 = D21;
  m.D22 = D22;
  m.h2 = h2;
  m.Br2 = Br2;
  m.s = 0.004L;
  return m;
}

model::MagnetSystem Repelling(model::MagnetSystem m) {
  m.Orient1 = -1;
  return m;
}

// A solid magnet 2 in the hole of magnet 1, its side face on the hole's face, its bottom face at
// magnet 1's mid-height: magnet 2's bottom rims lie on magnet 1's hole face.
model::MagnetSystem NestedSharingASideFace() {
  model::MagnetSystem m = test_systems::CentredInHole();
  m.D22 = m.D11;
  m.s = -0.01L;
  m.h2 = 0.03L;
  return m;
}

// A small solid magnet 2 standing on the top face of a wider ring: its bottom rim lies on that
// face.
model::MagnetSystem SmallOnWide() {
  model::MagnetSystem m = test_systems::TouchingRings();
  m.D12 = 0.05L;
  m.D21 = 0;
  m.D22 = 0.02L;
  m.h2 = 0.01L;
  m.Br2 = 1.3L;
  return m;
}

model::MagnetSystem ThinDiscs() {
  model::MagnetSystem m = test_systems::TouchingRings(0.001L);
  m.h1 = m.h2 = 0.002L;
  return m;
}

struct SystemCase {
  std::string name;
  model::MagnetSystem m;
};

std::vector<SystemCase> Systems() {
  return {{"touching rings", test_systems::TouchingRings()},
          {"touching rings, repelling", Repelling(test_systems::TouchingRings())},
          {"unequal rings 1 mm apart, repelling",
           [] {
             model::MagnetSystem m = Repelling(test_systems::TouchingRings(0.001L));
             m.D22 = 0.04L;
             m.Br2 = 1.3L;
             return m;
           }()},
          {"nested, sharing a side face", NestedSharingASideFace()},
          {"nested, repelling", Repelling(NestedSharingASideFace())},
          {"centred in the hole, repelling", Repelling(test_systems::CentredInHole())},
          {"small on wide", SmallOnWide()},
          {"small on wide, repelling", Repelling(SmallOnWide())},
          {"thin discs", ThinDiscs()}};
}

// The magnet's extent in the frame: inner and outer radius, bottom and top.
struct Extent {
  long double inner, outer, bottom, top;
};
Extent ExtentOf(const model::MagnetSystem& m, WhichMagnet which) {
  using namespace model::frame;
  if (which == kOne) {
    return {m.D11 / 2, m.D12 / 2, Magnet1Bottom(m), Magnet1Top(m)};
  }
  return {m.D21 / 2, m.D22 / 2, Magnet2Bottom(m), Magnet2Top(m)};
}

TEST(Demagnetisation, OpposingFieldOnTheAxisMatchesClosedForms) {
  const long double Br = 1.2L;
  const long double R = 0.01L;
  const long double h = 0.015L;
  const model::MagnetSystem alone = Alone(0, 2 * R, h, Br);
  const long double centre = model::frame::Magnet2Bottom(alone) + h / 2;
  for (const long double z : {-h / 2, -h / 4, 0.0L, h / 3, h / 2}) {
    SCOPED_TRACE("alone, " + std::to_string(static_cast<double>(z)));
    EXPECT_NEAR(OpposingField(alone, kTwo, 0, centre + z), (Br - CylinderAxis(Br, R, h, z)) / kMu0,
                1e-12L * Br / kMu0);
  }

  // A ring below a solid magnet, both orientations: the sum of the two on the axis.
  for (const long double orient1 : {1.0L, -1.0L}) {
    model::MagnetSystem m = test_systems::TouchingRings(0.003L);
    m.Orient1 = orient1;
    m.Br1 = 1.1L;
    m.D21 = 0;
    m.D22 = 0.024L;
    m.h2 = 0.012L;
    m.Br2 = 1.3L;
    const long double centre1 = -(m.s / 2 + m.h1 / 2);
    const long double centre2 = m.s / 2 + m.h2 / 2;
    for (const long double z : {m.s / 2, centre2, m.s / 2 + m.h2}) {
      SCOPED_TRACE("ring below, orientation " + std::to_string(static_cast<double>(orient1)));
      const long double axial = CylinderAxis(m.Br2, m.D22 / 2, m.h2, z - centre2) +
                                orient1 * RingAxis(m.Br1, m.D11 / 2, m.D12 / 2, m.h1, z - centre1);
      EXPECT_NEAR(OpposingField(m, kTwo, 0, z), (m.Br2 - axial) / kMu0, 1e-12L * m.Br2 / kMu0);
    }
    // Magnet 1 made solid: its own field and magnet 2's on its axis, along its magnetisation.
    m.D11 = 0;
    for (const long double z : {centre1 - m.h1 / 2, centre1, -m.s / 2}) {
      SCOPED_TRACE("solid below, orientation " + std::to_string(static_cast<double>(orient1)));
      const long double axial = orient1 * CylinderAxis(m.Br1, m.D12 / 2, m.h1, z - centre1) +
                                CylinderAxis(m.Br2, m.D22 / 2, m.h2, z - centre2);
      EXPECT_NEAR(OpposingField(m, kOne, 0, z), (m.Br1 - orient1 * axial) / kMu0,
                  1e-12L * m.Br1 / kMu0);
    }
  }
}

TEST(Demagnetisation, PermeanceCoefficientOfACylinderAtItsCentre) {
  const long double Br = 1.3L;
  const long double R = 0.01L;
  struct Shape {
    long double height;
    long double below, above;  // bounds on Pc
  };
  // A thin disc is nearly fully demagnetised, a long rod barely.
  for (const Shape& shape : {Shape{0.0002L, 0, 0.02L}, Shape{0.02L, 1, 3}, Shape{0.2L, 100, 1e9}}) {
    SCOPED_TRACE(static_cast<double>(shape.height));
    const model::MagnetSystem m = Alone(0, 2 * R, shape.height, Br);
    const long double h = shape.height;
    const long double B = Br * (h / 2) / std::sqrt(R * R + h * h / 4);
    const long double Pc = PermeanceCoefficient(m, kTwo);
    EXPECT_NEAR(Pc, B / (Br - B), 1e-12L * (B / (Br - B)));
    EXPECT_GT(Pc, shape.below);
    EXPECT_LT(Pc, shape.above);
  }
  // Magnet 1 flipped has the same figure.
  model::MagnetSystem flipped = test_systems::TouchingRings();
  flipped.Orient1 = -1;
  EXPECT_EQ(PermeanceCoefficient(flipped, kOne), PermeanceCoefficient(flipped, kTwo));
}

TEST(Demagnetisation, ThinDiscIsNearlyFullyDemagnetisedInItsMiddle) {
  const long double Br = 1.2L;
  const model::MagnetSystem m = Alone(0, 0.04L, 0.0004L, Br);
  const long double middle = model::frame::Magnet2Bottom(m) + m.h2 / 2;
  const long double Hopp = OpposingField(m, kTwo, 0, middle);
  EXPECT_GT(Hopp, 0.98L * Br / kMu0);
  EXPECT_LT(Hopp, Br / kMu0);
  // Even at the middle of its side face, where it is least, it is opposed by nearly Br / 2 mu0.
  EXPECT_GT(OpposingField(m, kTwo, 0.02L, middle), 0.45L * Br / kMu0);
}

// On its own, a solid cylinder's Hopp is Br/mu0 times the solid angles of its two faces seen from
// the point over 4 pi: largest at the faces' centres (equal for both).
TEST(Demagnetisation, WorstOfASolidCylinderAloneIsAtAFaceCentre) {
  const long double Br = 1.2L;
  const long double R = 0.01L;
  for (const long double h : {0.002L, 0.02L, 0.08L}) {
    SCOPED_TRACE(static_cast<double>(h));
    const model::MagnetSystem m = Alone(0, 2 * R, h, Br);
    const Demagnetisation d = CheckDemagnetisation(m, kTwo, 1e7L);
    EXPECT_NEAR(d.worstH, (Br - CylinderAxis(Br, R, h, h / 2)) / kMu0, 1e-12L * Br / kMu0);
    EXPECT_NEAR(d.worstX, 0, 1e-9L * R);
    EXPECT_TRUE(d.worstZ == model::frame::Magnet2Bottom(m) ||
                d.worstZ == model::frame::Magnet2Top(m))
        << static_cast<double>(d.worstZ);
  }
}

// Two equal magnets repelling face to face: the charges of the touching faces add, and the far
// faces' fields cancel on the contact plane by symmetry, so Hopp is exactly Br / mu0 all over it.
TEST(Demagnetisation, RepellingTouchingEqualMagnetsAreOpposedByBrOverMu0AtContact) {
  const model::MagnetSystem m = Repelling(test_systems::TouchingRings());
  const long double full = m.Br2 / kMu0;
  for (const long double x : {0.005L, 0.006L, 0.01L, 0.0149L, 0.015L}) {
    EXPECT_NEAR(OpposingField(m, kTwo, x, 0), full, 1e-12L * full) << static_cast<double>(x);
    EXPECT_NEAR(OpposingField(m, kOne, x, 0), full, 1e-12L * full) << static_cast<double>(x);
  }
  const Demagnetisation d = CheckDemagnetisation(m, kTwo, 5e5L);
  EXPECT_NEAR(d.worstH, full, 1e-12L * full);
}

TEST(Demagnetisation, EqualMagnetsFacingEachOtherGiveTheSameResultForBoth) {
  for (const long double orient1 : {1.0L, -1.0L}) {
    SCOPED_TRACE(static_cast<double>(orient1));
    model::MagnetSystem m = test_systems::TouchingRings(0.002L);
    m.Orient1 = orient1;
    const PairDemagnetisation pair = CheckPairDemagnetisation(m, 3e5L, 3e5L);
    EXPECT_EQ(pair.magnet1.worstH, pair.magnet2.worstH);
    EXPECT_EQ(pair.magnet1.worstX, pair.magnet2.worstX);
    EXPECT_EQ(pair.magnet1.worstZ, -pair.magnet2.worstZ);
    EXPECT_EQ(pair.magnet1.sharePastHcj, pair.magnet2.sharePastHcj);
    EXPECT_GT(pair.magnet2.sharePastHcj, 0);
    EXPECT_EQ(pair.magnet1.permeance, pair.magnet2.permeance);
  }
}

TEST(Demagnetisation, RepellingCloseIsWorseThanAttracting) {
  for (const long double s : {0.0L, 0.001L, 0.005L}) {
    for (model::MagnetSystem attracting :
         {test_systems::TouchingRings(s), SmallOnWide(), ThinDiscs()}) {
      attracting.s = s;
      SCOPED_TRACE(static_cast<double>(s));
      const PairDemagnetisation a = CheckPairDemagnetisation(attracting, 1e6L, 1e6L);
      const PairDemagnetisation r = CheckPairDemagnetisation(Repelling(attracting), 1e6L, 1e6L);
      EXPECT_GT(r.magnet1.worstH, a.magnet1.worstH);
      EXPECT_GT(r.magnet2.worstH, a.magnet2.worstH);
    }
  }
}

// The largest Hopp on a 121 x 121 grid over the closed cross-section, faces and rims included.
long double BruteForceWorst(const model::MagnetSystem& m, WhichMagnet which) {
  constexpr int n = 120;
  const Extent e = ExtentOf(m, which);
  long double worst = -INFINITY;
  for (int i = 0; i <= n; ++i) {
    const long double x = i == n ? e.outer : e.inner + (e.outer - e.inner) * i / n;
    for (int j = 0; j <= n; ++j) {
      const long double z = j == n ? e.top : e.bottom + (e.top - e.bottom) * j / n;
      worst = std::fmax(worst, OpposingField(m, which, x, z));
    }
  }
  return worst;
}

TEST(Demagnetisation, SearchFindsAtLeastTheLargestOfAFineGrid) {
  for (const SystemCase& c : Systems()) {
    for (const WhichMagnet which : {kOne, kTwo}) {
      SCOPED_TRACE(c.name + (which == kOne ? ", magnet 1" : ", magnet 2"));
      const long double scale = (which == kOne ? c.m.Br1 : c.m.Br2) / kMu0;
      const Demagnetisation d = CheckDemagnetisation(c.m, which, 1e6L);
      const long double brute = BruteForceWorst(c.m, which);
      EXPECT_GE(d.worstH, brute - 1e-12L * scale);
      // The grid's points are 1/120 of the magnet apart; the search only climbs further.
      EXPECT_LT(d.worstH - brute, 4e-3L * scale);
      EXPECT_EQ(OpposingField(c.m, which, d.worstX, d.worstZ), d.worstH);
      const Extent e = ExtentOf(c.m, which);
      EXPECT_GE(d.worstX, e.inner);
      EXPECT_LE(d.worstX, e.outer);
      EXPECT_GE(d.worstZ, e.bottom);
      EXPECT_LE(d.worstZ, e.top);
    }
  }
}

// Just inside a side face Hopp tends to its value on the face: the face's sheet current makes
// the axial induction jump there, and the magnet's side is the one that counts.
TEST(Demagnetisation, SideFacesGiveTheLimitFromInside) {
  struct SideCase {
    std::string where;
    model::MagnetSystem m;
    WhichMagnet which;
    long double x, z, inward;  // the point on the face and the direction into the magnet
  };
  const model::MagnetSystem rings = test_systems::TouchingRings(0.001L);
  const model::MagnetSystem nested = NestedSharingASideFace();
  const std::vector<SideCase> cases = {
      {"outer face", rings, kTwo, 0.015L, 0.008L, -1},
      {"hole's face", rings, kTwo, 0.005L, 0.004L, 1},
      {"magnet 1's outer face", rings, kOne, 0.015L, -0.01L, -1},
      {"hole's face against the other magnet", nested, kOne, 0.015L, -0.002L, 1},
      {"outer face against the other magnet", nested, kTwo, 0.015L, 0.001L, -1},
      {"outer face against the other magnet", Repelling(nested), kTwo, 0.015L, 0.0001L, -1},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.where);
    const long double scale = 1 / kMu0;
    const long double onFace = OpposingField(c.m, c.which, c.x, c.z);
    const long double inside = OpposingField(c.m, c.which, c.x * (1 + c.inward * 1e-12L), c.z);
    EXPECT_NEAR(onFace, inside, 1e-9L * scale);
  }
}

// Near a rim Hopp depends on the direction of approach; the rim's value is the largest limit,
// which is along one of its two faces.
TEST(Demagnetisation, RimsGiveTheLargerOfTheirLimitsAlongTheirFaces) {
  struct RimCase {
    std::string where;
    model::MagnetSystem m;
    WhichMagnet which;
    long double x, z, inwardX, inwardZ;
  };
  const model::MagnetSystem rings = test_systems::TouchingRings();
  const std::vector<RimCase> cases = {
      {"hole's rim, far face", rings, kTwo, 0.005L, 0.02L, 1, -1},
      {"outer rim where the magnets touch", rings, kTwo, 0.015L, 0, -1, 1},
      {"outer rim where the magnets touch, repelling", Repelling(rings), kOne, 0.015L, 0, -1, -1},
      {"hole's rim on the other's face", SmallOnWide(), kOne, 0.005L, 0, 1, -1},
      {"outer rim beside the other", SmallOnWide(), kOne, 0.025L, 0, -1, -1},
  };
  for (const RimCase& c : cases) {
    SCOPED_TRACE(c.where);
    const long double step = 1e-11L;  // m, 1e-9 of the magnets
    const long double alongFace = OpposingField(c.m, c.which, c.x + c.inwardX * step, c.z);
    const long double alongSide = OpposingField(c.m, c.which, c.x, c.z + c.inwardZ * step);
    const long double rim = OpposingField(c.m, c.which, c.x, c.z);
    EXPECT_NEAR(rim, std::fmax(alongFace, alongSide), 1e-7L / kMu0);
    // Between the faces the limit lies between the two.
    const long double between =
        OpposingField(c.m, c.which, c.x + c.inwardX * step, c.z + c.inwardZ * step);
    EXPECT_LE(between, rim + 1e-7L / kMu0);
    EXPECT_GE(between, std::fmin(alongFace, alongSide) - 1e-7L / kMu0);
  }
}

TEST(Demagnetisation, RimsAndSideFacesStayFinite) {
  for (const SystemCase& c : Systems()) {
    for (const WhichMagnet which : {kOne, kTwo}) {
      SCOPED_TRACE(c.name + (which == kOne ? ", magnet 1" : ", magnet 2"));
      const Extent e = ExtentOf(c.m, which);
      for (const long double x : {e.inner, e.outer}) {
        for (const long double z : {e.bottom, (e.bottom + e.top) / 2, e.top}) {
          EXPECT_TRUE(std::isfinite(OpposingField(c.m, which, x, z)))
              << static_cast<double>(x) << ", " << static_cast<double>(z);
        }
      }
      const Demagnetisation d = CheckDemagnetisation(c.m, which, 4e5L);
      EXPECT_TRUE(std::isfinite(d.worstH));
      EXPECT_GE(d.sharePastHcj, 0);
      EXPECT_LE(d.sharePastHcj, 1);
      EXPECT_EQ(d.margin, 4e5L - d.worstH);
    }
  }
}

TEST(Demagnetisation, ShareIsZeroBelowTheWorstAndOneWhereTheWholeMagnetIsPast) {
  const model::MagnetSystem m = test_systems::TouchingRings();
  const Demagnetisation below = CheckDemagnetisation(m, kTwo, 1e6L);
  EXPECT_EQ(below.sharePastHcj, 0);
  EXPECT_GT(below.margin, 0);
  EXPECT_NEAR(below.marginPercent, 100 * (1e6L - below.worstH) / 1e6L, 1e-15L);
  // Just below the worst: a sliver, not nothing, not much.
  const Demagnetisation justBelow = CheckDemagnetisation(m, kTwo, below.worstH * 0.99L);
  EXPECT_GT(justBelow.sharePastHcj, 0);
  EXPECT_LT(justBelow.sharePastHcj, 0.01L);
  EXPECT_LT(justBelow.margin, 0);

  // A thin disc is opposed by nearly Br / 2 mu0 or more everywhere.
  const model::MagnetSystem disc = Alone(0, 0.04L, 0.0004L, 1.2L);
  EXPECT_EQ(CheckDemagnetisation(disc, kTwo, 0.4L * 1.2L / kMu0).sharePastHcj, 1);
}

// The share past Hcj by brute force, independent of the check's lines: n lines at the middles of
// equal strips, of constant radius (across the height) or of constant height (across the
// radius), each searched from `samples` equal steps, each crossing bisected to the last bits.
long double BruteForceShare(const model::MagnetSystem& m, WhichMagnet which, long double Hcj,
                            bool constantRadius, int n = 600, int samples = 400) {
  const Extent e = ExtentOf(m, which);
  long double past = 0;
  for (int i = 0; i < n; ++i) {
    const long double across = constantRadius ? e.inner + (e.outer - e.inner) * (i + 0.5L) / n
                                              : e.bottom + (e.top - e.bottom) * (i + 0.5L) / n;
    const long double start = constantRadius ? e.bottom : e.inner;
    const long double end = constantRadius ? e.top : e.outer;
    const auto excess = [&](long double along) {
      return (constantRadius ? OpposingField(m, which, across, along)
                             : OpposingField(m, which, along, across)) -
             Hcj;
    };
    // The line's past part weighted by the radius.
    const auto weight = [&](long double from, long double to) {
      return constantRadius ? across * (to - from) : (to * to - from * from) / 2;
    };
    long double from = start;
    long double previous = start;
    long double fPrevious = excess(start);
    bool pastNow = fPrevious > 0;
    for (int j = 1; j <= samples; ++j) {
      const long double along = j == samples ? end : start + (end - start) * j / samples;
      const long double f = excess(along);
      if ((f > 0) != (fPrevious > 0)) {
        long double lo = previous, hi = along;
        for (int k = 0; k < 64; ++k) {
          const long double middle = (lo + hi) / 2;
          ((excess(middle) > 0) == (fPrevious > 0) ? lo : hi) = middle;
        }
        if (pastNow) {
          past += weight(from, lo);
        }
        from = lo;
        pastNow = !pastNow;
      }
      previous = along;
      fPrevious = f;
    }
    if (pastNow) {
      past += weight(from, end);
    }
  }
  const long double strip = constantRadius ? (e.outer - e.inner) / n : (e.top - e.bottom) / n;
  const long double all = (e.outer * e.outer - e.inner * e.inner) / 2 * (e.top - e.bottom);
  return past * strip / all;
}

// Two N42 rings of the window's size at 80 C (remanence 1.206 T), like poles 0.5 mm apart.
model::MagnetSystem RepellingAt80C() {
  model::MagnetSystem m = Repelling(test_systems::TouchingRings(0.0005L));
  m.Br1 = m.Br2 = 1.206L;
  return m;
}

TEST(Demagnetisation, ShareMatchesBruteForceLinesTo1e4) {
  struct ShareCase {
    std::string name;
    model::MagnetSystem m;
    WhichMagnet which;
    long double Hcj;
    bool constantRadius;  // the reference's lines: across the contours, not along them
  };
  const std::vector<ShareCase> cases = {
      {"touching rings", test_systems::TouchingRings(), kTwo, 3e5L, true},
      {"touching rings, repelling", Repelling(test_systems::TouchingRings()), kOne, 4e5L, true},
      {"small on wide, repelling", Repelling(SmallOnWide()), kOne, 6e5L, true},
      {"small on wide, its rim on the face", SmallOnWide(), kOne, 4e5L, true},
      {"N42 at 80 C repelling", RepellingAt80C(), kTwo, 611.2e3L, true},
      {"N42 at 80 C, the grid's case", RepellingAt80C(), kOne, 4e5L, true},
      {"unequal rings, repelling",
       [] {
         model::MagnetSystem m = Repelling(test_systems::TouchingRings(0.001L));
         m.D22 = 0.04L;
         m.Br2 = 1.3L;
         return m;
       }(),
       kTwo, 611.2e3L, true},
      {"nested, a spot at the other's rim", NestedSharingASideFace(), kOne, 4e5L, true},
      {"solid cylinder alone, thin", Alone(0, 0.02L, 0.002L, 1.2L), kTwo, 8e5L, false},
      {"thin discs", ThinDiscs(), kTwo, 4e5L, false},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(c.name);
    const long double share = CheckDemagnetisation(c.m, c.which, c.Hcj).sharePastHcj;
    EXPECT_GT(share, 0.01L);
    EXPECT_LT(share, 0.99L);
    EXPECT_NEAR(share, BruteForceShare(c.m, c.which, c.Hcj, c.constantRadius), 1e-4L);
  }
}

// The largest Hopp along the faces by brute force: 4,001 points along each face, the best of
// them refined by golden sections to 1e-15 of the face, each rim's value and the other magnet's
// rims on the faces approached from both sides.
long double BruteForceWorstOnFaces(const model::MagnetSystem& m, WhichMagnet which) {
  const Extent e = ExtentOf(m, which);
  struct Face {
    long double x0, z0, x1, z1;
  };
  std::vector<Face> faces = {{e.inner, e.bottom, e.outer, e.bottom},
                             {e.inner, e.top, e.outer, e.top},
                             {e.outer, e.bottom, e.outer, e.top}};
  if (e.inner > 0) {
    faces.push_back({e.inner, e.bottom, e.inner, e.top});
  }
  long double worst = -INFINITY;
  for (const Face& f : faces) {
    const auto at = [&](long double t) {
      return OpposingField(m, which, t == 1 ? f.x1 : f.x0 + (f.x1 - f.x0) * t,
                           t == 1 ? f.z1 : f.z0 + (f.z1 - f.z0) * t);
    };
    constexpr int n = 4000;
    int best = 0;
    long double bestValue = -INFINITY;
    for (int i = 0; i <= n; ++i) {
      const long double v = at(static_cast<long double>(i) / n);
      if (v > bestValue) {
        bestValue = v;
        best = i;
      }
    }
    long double lo = std::fmax(0.0L, (best - 1.0L) / n);
    long double hi = std::fmin(1.0L, (best + 1.0L) / n);
    while (hi - lo > 1e-15L) {
      const long double m1 = lo + (hi - lo) * 0.381966L;
      const long double m2 = hi - (hi - lo) * 0.381966L;
      (at(m1) < at(m2) ? lo : hi) = at(m1) < at(m2) ? m1 : m2;
    }
    worst = std::fmax(worst, std::fmax(bestValue, at((lo + hi) / 2)));
    worst = std::fmax(worst, std::fmax(at(lo), at(hi)));
  }
  return worst;
}

TEST(Demagnetisation, WorstMatchesADenseSearchOfTheFacesTo1e10) {
  std::vector<SystemCase> systems = Systems();
  systems.push_back({"N42 at 80 C repelling", RepellingAt80C()});
  systems.push_back({"thin discs, repelling", Repelling(ThinDiscs())});
  for (const SystemCase& c : systems) {
    for (const WhichMagnet which : {kOne, kTwo}) {
      SCOPED_TRACE(c.name + (which == kOne ? ", magnet 1" : ", magnet 2"));
      const long double worst = CheckDemagnetisation(c.m, which, 1e7L).worstH;
      const long double dense = BruteForceWorstOnFaces(c.m, which);
      EXPECT_GE(worst, dense * (1 - 1e-10L));
      EXPECT_LE(worst, dense * (1 + 1e-10L));
    }
  }
}

// The check's cost in exact field points: within 300 for both magnets near the worst case a
// user meets (like poles 0.5 mm apart at 80 C, an eighth of each magnet past Hcj), far fewer
// where nothing is past.
TEST(Demagnetisation, CheckOfBothMagnetsCostsAtMost300FieldPoints) {
  long long partlyPast = 0;
  const PairDemagnetisation past =
      CheckPairDemagnetisation(RepellingAt80C(), 611.2e3L, 611.2e3L, &partlyPast);
  EXPECT_GT(past.magnet1.sharePastHcj, 0.1L);
  EXPECT_LE(partlyPast, 300);
  long long unharmed = 0;
  CheckPairDemagnetisation(test_systems::TouchingRings(), 955e3L, 955e3L, &unharmed);
  EXPECT_LE(unharmed, 150);
  // The count adds up and a check without it gives the same result.
  long long one = 0;
  const Demagnetisation alone = CheckDemagnetisation(RepellingAt80C(), kTwo, 611.2e3L, &one);
  EXPECT_EQ(2 * one, partlyPast);
  EXPECT_EQ(alone.sharePastHcj,
            CheckDemagnetisation(RepellingAt80C(), kTwo, 611.2e3L).sharePastHcj);
}

// The share past Hcj by the midpoint rule on an n x n grid of cells, each weighted by its radius.
long double MidpointShare(const model::MagnetSystem& m, WhichMagnet which, long double Hcj, int n) {
  const Extent e = ExtentOf(m, which);
  long double past = 0;
  long double all = 0;
  for (int i = 0; i < n; ++i) {
    const long double x = e.inner + (e.outer - e.inner) * (i + 0.5L) / n;
    for (int j = 0; j < n; ++j) {
      const long double z = e.bottom + (e.top - e.bottom) * (j + 0.5L) / n;
      all += x;
      if (OpposingField(m, which, x, z) > Hcj) {
        past += x;
      }
    }
  }
  return past / all;
}

TEST(Demagnetisation, ShareAgreesWithTheMidpointRule) {
  struct ShareCase {
    std::string name;
    model::MagnetSystem m;
    WhichMagnet which;
    long double Hcj;
  };
  const std::vector<ShareCase> cases = {
      {"touching rings", test_systems::TouchingRings(), kTwo, 3e5L},
      {"touching rings, repelling", Repelling(test_systems::TouchingRings()), kOne, 4e5L},
      {"small on wide, repelling", Repelling(SmallOnWide()), kOne, 6e5L},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The plain midpoint rule, whose error is about a cell's share of the boundary.
    EXPECT_NEAR(CheckDemagnetisation(c.m, c.which, c.Hcj).sharePastHcj,
                MidpointShare(c.m, c.which, c.Hcj, 400), 5e-4L);
  }
}

}  // namespace
}  // namespace exact
