// The accuracy warnings (core/accuracy.h): on the cases engineers met, just outside the
// estimates, by the far-apart law, and on a random corpus against the exact physics.
#include "core/accuracy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "exact/exact.h"
#include "model/model.h"
#include "numeric/fp_environment.h"
#include "tests/support/accuracy_corpus.h"
#include "tests/support/magnet_systems.h"

namespace {

bool Has(const std::vector<core::AccuracyFinding>& findings, core::AccuracyKind kind) {
  for (const core::AccuracyFinding& f : findings) {
    if (f.kind == kind) {
      return true;
    }
  }
  return false;
}

bool FieldWarned(const model::MagnetSystem& m) {
  const auto f =
      core::FindAccuracyLimits(m, model::B12x(m, m.x0, m.z0), model::B12z(m, m.x0, m.z0));
  return Has(f, core::AccuracyKind::kFieldNearSheet) || Has(f, core::AccuracyKind::kFieldFarAway);
}

bool ForceWarned(const model::MagnetSystem& m) {
  const auto f =
      core::FindAccuracyLimits(m, model::B12x(m, m.x0, m.z0), model::B12z(m, m.x0, m.z0));
  return Has(f, core::AccuracyKind::kSheetsNear) || Has(f, core::AccuracyKind::kFarApart);
}

model::MagnetSystem Derived(model::MagnetSystem m) {
  m.dZ = m.s + m.h1 / 2 + m.h2 / 2;
  return m;
}

model::MagnetSystem Pair(long double D11, long double D12, long double h1, long double D21,
                         long double D22, long double h2, long double s, long double orient1 = 1) {
  return Derived({.D11 = D11,
                  .D12 = D12,
                  .h1 = h1,
                  .Br1 = 1.2L,
                  .Orient1 = orient1,
                  .D21 = D21,
                  .D22 = D22,
                  .h2 = h2,
                  .Br2 = 1.2L,
                  .s = s});
}

model::MagnetSystem At(model::MagnetSystem m, long double x, long double z) {
  m.x0 = x;
  m.z0 = z;
  return m;
}

// Warned where the fixed rules are more than 1 % off, and not just outside the estimates, where
// they are within 1 %: each case is checked against the exact physics too.
TEST(Accuracy, WarnsWhereTheFixedRulesAreOffAndNotJustOutside) {
  numeric::InitFloatingPointEnvironment();
  struct Case {
    const char* name;
    model::MagnetSystem m;
    bool field, force;
  };
  const long double spacing15 = 2 * 3.14159265358979L * 0.015L / 60;  // 1.57 mm
  const std::vector<Case> cases = {
      // A ring in the other's hole, sheets 0.05 mm apart (6.4 % off) and 0.25 mm apart (2.4 %).
      {"nested, D22 19.9 mm", Pair(0.02L, 0.04L, 0.01L, 0.006L, 0.0199L, 0.01L, -0.007L), false,
       true},
      {"nested, D22 19.5 mm", Pair(0.02L, 0.04L, 0.01L, 0.006L, 0.0195L, 0.01L, -0.007L), false,
       true},
      // Cylinders of nearly equal radius 0.05 mm apart, north poles facing (2.2 %).
      {"near-equal cylinders", Pair(0, 0.02L, 0.01L, 0, 0.0199L, 0.01L, 0.00005L, -1), false, true},
      {"touching equal rings", test_systems::TouchingRings(), false, true},
      // Equal rings, magnet 2 17.5 slices from magnet 1's rims: beyond 16, within 1 %.
      {"equal rings 7 mm apart", Derived(test_systems::TouchingRings(0.007L)), false, false},
      // Cylinders of very different radius, close.
      {"unequal cylinders", Pair(0, 0.02L, 0.01L, 0, 0.01L, 0.01L, 0.0001L), false, false},
      {"nested with room", Pair(0.02L, 0.04L, 0.01L, 0.006L, 0.012L, 0.01L, -0.007L), false, false},
      // Half a node spacing beside magnet 2's outer sheet, and four spacings away; magnet 2 25
      // slices from magnet 1.
      {"beside a sheet",
       At(Derived(test_systems::TouchingRings(0.01L)), 0.015L + spacing15 / 2, 0.01L), true, false},
      {"four spacings from a sheet",
       At(Derived(test_systems::TouchingRings(0.01L)), 0.015L + 4 * spacing15, 0.015L), false,
       false},
      // 20 km out beside the magnets the leak is a few percent of the field; at 20 m it is not.
      {"far field point", At(Derived(test_systems::TouchingRings(0.01L)), 20000, 0), true, false},
      {"field point 20 m away", At(Derived(test_systems::TouchingRings(0.01L)), 20, 0), false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const model::MagnetSystem& m = c.m;
    EXPECT_EQ(FieldWarned(m), c.field);
    EXPECT_EQ(ForceWarned(m), c.force);
    const long double bx = model::B12x(m, m.x0, m.z0), bz = model::B12z(m, m.x0, m.z0);
    const long double ex = exact::ExactB12x(m, m.x0, m.z0), ez = exact::ExactB12z(m, m.x0, m.z0);
    const long double fieldError = std::hypot(bx - ex, bz - ez) / std::hypot(ex, ez);
    const long double forceError = std::fabs(model::F12(m) / exact::ExactF12(m) - 1);
    EXPECT_EQ(fieldError > core::kAccuracyLimit, c.field) << static_cast<double>(fieldError);
    EXPECT_EQ(forceError > core::kAccuracyLimit, c.force) << static_cast<double>(forceError);
  }
}

// The estimate |S| dZ^2 / (3 pi (R12 + R11)(R22 + R21)) passes 1 % where the measured force
// error does, for magnets of any size and shape.
TEST(Accuracy, FarApartWarningFollowsTheForceErrorsLaw) {
  numeric::InitFloatingPointEnvironment();
  const auto scaled = [](long double f) {
    model::MagnetSystem m = test_systems::TouchingRings();
    m.D11 *= f, m.D12 *= f, m.h1 *= f, m.D21 *= f, m.D22 *= f, m.h2 *= f;
    return m;
  };
  const model::MagnetSystem unlike{.D11 = 0,
                                   .D12 = 0.05L,
                                   .h1 = 0.01L,
                                   .Br1 = 1.2L,
                                   .Orient1 = -1,
                                   .D21 = 0.004L,
                                   .D22 = 0.012L,
                                   .h2 = 0.03L,
                                   .Br2 = 0.5L};
  for (const model::MagnetSystem& base : {scaled(1), scaled(0.1L), scaled(10), unlike}) {
    model::MagnetSystem m = base;
    const auto at = [&](long double dZ) {
      m.dZ = dZ;
      m.s = (dZ - m.h1 / 2) - m.h2 / 2;
      return m;
    };
    const long double limit = std::sqrt(core::kAccuracyLimit / core::FarForceError(at(1)));
    SCOPED_TRACE(static_cast<double>(limit));
    EXPECT_FALSE(ForceWarned(at(0.95L * limit)));
    EXPECT_TRUE(ForceWarned(at(1.05L * limit)));
    at(limit);
    const long double exact = exact::ExactF12(m);
    EXPECT_NEAR(std::fabs((model::F12(m) - exact) / exact), 1e-2L, 0.05e-2L);
  }
}

// The calibration of bench/accuracy_calibration on a small corpus: no result more than 1 % off
// goes unwarned, and at most half the warnings are false alarms.
TEST(Accuracy, CalibrationCorpusHasNoMisses) {
  numeric::InitFloatingPointEnvironment();
  const accuracy_corpus::Tally t = accuracy_corpus::Calibrate(accuracy_corpus::MakeCorpus(3000, 2));
  std::string misses;
  for (const std::string& e : t.missExamples) {
    misses += e + "\n";
  }
  EXPECT_EQ(t.fieldMissed, 0u) << misses;
  EXPECT_EQ(t.forceMissed, 0u) << misses;
  EXPECT_LE(2 * t.fieldFalseAlarms, t.fieldWarned);
  EXPECT_LE(2 * t.forceFalseAlarms, t.forceWarned);
}

// Points of two magnet pairs, each pair's points together and apart, as sweeps and batches give
// them: the notices count each point as it is judged alone, whatever the points before it.
TEST(Accuracy, NoticesJudgeEachPointsOwnMagnets) {
  numeric::InitFloatingPointEnvironment();
  const model::MagnetSystem touching = Pair(0.01L, 0.03L, 0.02L, 0.01L, 0.03L, 0.02L, 0);
  const model::MagnetSystem apart = Pair(0.01L, 0.03L, 0.02L, 0.01L, 0.03L, 0.02L, 0.01L);
  const std::vector<model::MagnetSystem> points = {
      At(touching, 0.005L, 0),     At(touching, 0.005L, 0.001L), At(apart, 0.005L, 0.001L),
      At(apart, 0.005L, 0.002L),   At(touching, 0.005L, 0.002L), At(apart, 0.005L, 0),
      At(touching, 0.005L, 0.003L)};
  core::AccuracyNotices notices;
  std::size_t near = 0;
  for (const model::MagnetSystem& m : points) {
    const long double bx = model::B12x(m, m.x0, m.z0), bz = model::B12z(m, m.x0, m.z0);
    notices.Add(m, bx, bz);
    near += Has(core::FindAccuracyLimits(m, bx, bz), core::AccuracyKind::kSheetsNear);
  }
  ASSERT_EQ(near, 4u);  // the touching pair's points only
  const std::string expected = "warning: at 4 of 7 points a current sheet of magnet 2";
  bool found = false;
  for (const std::string& line : notices.Lines()) {
    found = found || line.rfind(expected, 0) == 0;
  }
  EXPECT_TRUE(found) << expected;
}

}  // namespace
