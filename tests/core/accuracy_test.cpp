// The accuracy warnings: the field's estimate (core/accuracy.h) and the force judged against the
// exact force (studies/force_accuracy.h), on the cases engineers met, just outside the
// estimates, by the far-apart law, and on a random corpus against the exact physics.
#include "core/accuracy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "exact/exact.h"
#include "model/model.h"
#include "numeric/fp_environment.h"
#include "studies/force_accuracy.h"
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
  return !core::FindFieldAccuracyLimits(m, model::B12x(m, m.x0, m.z0), model::B12z(m, m.x0, m.z0))
              .empty();
}

// As the front ends warn: against the exact force.
bool ForceWarned(const model::MagnetSystem& m) {
  return !studies::JudgeForce(m, model::F12(m)).empty();
}

// The geometric estimate, which stands in where there is no exact force.
bool ForceEstimated(const model::MagnetSystem& m) {
  return !core::FindForceAccuracyLimits(m).empty();
}

// The force's measure: |F fixed - F exact| / max(|F exact|, 10 % of the force scale).
long double ForceOff(const model::MagnetSystem& m) {
  const long double fixed = model::F12(m), exact = exact::ExactF12(m);
  return std::fabs(fixed - exact) /
         std::fmax(std::fmax(std::fabs(exact), 0.1L * accuracy_corpus::ForceScale(m)),
                   1e-12L * accuracy_corpus::GrossForce(m));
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
// they are within 1 %: each case is checked against the exact physics too. The force's
// geometric estimate warns of some forces within 1 % (false alarms the exact judgement drops).
TEST(Accuracy, WarnsWhereTheFixedRulesAreOffAndNotJustOutside) {
  numeric::InitFloatingPointEnvironment();
  struct Case {
    const char* name;
    model::MagnetSystem m;
    bool field, force;
    bool estimated = force;  // by the force's geometric estimate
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
      // The window's rings 2 mm apart (0.041 % off) and equal cylinders 1 mm apart, within 16
      // slices of each other's rims: the estimate's false alarms.
      {"equal rings 2 mm apart", Derived(test_systems::TouchingRings(0.002L)), false, false, true},
      {"equal cylinders 1 mm apart", Pair(0, 0.02L, 0.01L, 0, 0.02L, 0.01L, 0.001L), false, false,
       true},
      // A cylinder under a wide ring, whose two sheets pull opposite ways: its -1.31 N is 7.9 %
      // off the exact -1.42 N, but 0.42 % of a tenth of the force scale (267 N), a false alarm
      // of the estimate too.
      {"cylinder under a wide ring", Pair(0, 0.0327L, 0.0112L, 0.022L, 0.08L, 0.129L, 0), false,
       false, true},
      // A cylinder centred in a ring's hole: the force and every sheet pair's are zero by
      // symmetry, and the fixed rules' residue (1e-17 N) is the rounding of slices whose sizes add
      // up to newtons: no warning, where the geometric estimate warns.
      {"centred in a hole", Derived(test_systems::CentredInHole()), false, false, true},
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
    EXPECT_EQ(ForceEstimated(m), c.estimated);
    const long double bx = model::B12x(m, m.x0, m.z0), bz = model::B12z(m, m.x0, m.z0);
    const long double ex = exact::ExactB12x(m, m.x0, m.z0), ez = exact::ExactB12z(m, m.x0, m.z0);
    const long double fieldError = std::hypot(bx - ex, bz - ez) / std::hypot(ex, ez);
    const long double forceError = ForceOff(m);
    EXPECT_EQ(fieldError > core::kAccuracyLimit, c.field) << static_cast<double>(fieldError);
    EXPECT_EQ(forceError > core::kAccuracyLimit, c.force) << static_cast<double>(forceError);
  }
}

// The estimate |S| dZ^2 / (3 pi (R12 + R11)(R22 + R21)) passes 1 % where the measured force
// error does, for magnets of any size and shape; the judgement against the exact force warns
// there, named for the magnets far apart.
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
    EXPECT_FALSE(ForceEstimated(at(0.95L * limit)));
    EXPECT_TRUE(ForceEstimated(at(1.05L * limit)));
    EXPECT_FALSE(ForceWarned(at(0.95L * limit)));
    const std::vector<core::AccuracyFinding> far =
        studies::JudgeForce(at(1.05L * limit), model::F12(at(1.05L * limit)));
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0].kind, core::AccuracyKind::kForceOffFarApart);
    EXPECT_NEAR(far[0].estimate, ForceOff(m), 1e-15L);
    at(limit);
    const long double exact = exact::ExactF12(m);
    EXPECT_NEAR(std::fabs((model::F12(m) - exact) / exact), 1e-2L, 0.05e-2L);
  }
}

// The calibration of bench/accuracy_calibration on a small corpus: the force is warned exactly
// where it is more than 1 % off; no field more than 1 % off goes unwarned, and at most half the
// field's warnings are false alarms; the force's geometric estimate misses nothing either.
TEST(Accuracy, CalibrationCorpusHasNoMisses) {
  numeric::InitFloatingPointEnvironment();
  const std::vector<accuracy_corpus::Configuration> corpus = accuracy_corpus::MakeCorpus(3000, 2);
  std::vector<accuracy_corpus::Outcome> outcomes;
  const accuracy_corpus::Tally t = accuracy_corpus::Calibrate(corpus, &outcomes);
  std::string misses;
  for (const std::string& e : t.missExamples) {
    misses += e + "\n";
  }
  for (std::size_t i = 0; i < corpus.size(); ++i) {
    ASSERT_EQ(outcomes[i].forceWarned, outcomes[i].forceError > core::kAccuracyLimit)
        << static_cast<double>(outcomes[i].forceError) << ": "
        << accuracy_corpus::PointArguments(corpus[i].m);
  }
  EXPECT_GT(t.forceOff, 100u);  // the corpus tries the judgement where it matters
  EXPECT_EQ(t.fieldMissed, 0u) << misses;
  EXPECT_EQ(t.forceMissed, 0u) << misses;
  EXPECT_EQ(t.forceFalseAlarms, 0u);
  EXPECT_EQ(t.forceEstimateMissed, 0u);
  EXPECT_LE(2 * t.fieldFalseAlarms, t.fieldWarned);
}

// Points of two magnet pairs, each pair's points together and apart, as sweeps and batches give
// them: the notices count each point by its own findings, whatever the points before it.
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
    std::vector<core::AccuracyFinding> findings = core::FindFieldAccuracyLimits(m, bx, bz);
    const std::vector<core::AccuracyFinding> force = studies::JudgeForce(m, model::F12(m));
    findings.insert(findings.end(), force.begin(), force.end());
    notices.Add(findings);
    near += Has(force, core::AccuracyKind::kForceOffSheetsNear);
  }
  ASSERT_EQ(near, 4u);  // the touching pair's points only
  const std::string expected = "warning: at 4 of 7 points a current sheet of magnet 2";
  bool found = false;
  for (const std::string& line : notices.Lines()) {
    found = found || line.rfind(expected, 0) == 0;
  }
  EXPECT_TRUE(found) << expected;
}

// Without an exact force (Boost refused the inputs: nothing, or NaN) the geometric estimate
// stands in, and its warning says so; a lost fixed-rule force is not judged at all.
TEST(Accuracy, ForceWithoutAnExactValueFallsBackOnTheEstimate) {
  numeric::InitFloatingPointEnvironment();
  const model::MagnetSystem touching = test_systems::TouchingRings();
  const long double fixed = model::F12(touching);
  for (const std::optional<long double> none :
       {std::optional<long double>(), std::optional<long double>(std::nanl(""))}) {
    const std::vector<core::AccuracyFinding> f = studies::JudgeForceAgainst(touching, fixed, none);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].kind, core::AccuracyKind::kSheetsNear);
    core::AccuracyNotices notices;
    notices.Add(f);
    ASSERT_EQ(notices.Lines().size(), 1u);
    EXPECT_NE(notices.Lines()[0].find("(estimated: the exact force cannot be computed here)"),
              std::string::npos)
        << notices.Lines()[0];
  }
  EXPECT_TRUE(
      studies::JudgeForceAgainst(touching, std::nanl(""), exact::ExactF12(touching)).empty());
  // With the exact force: measured, and the warning gives the measure.
  const std::vector<core::AccuracyFinding> measured = studies::JudgeForce(touching, fixed);
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0].kind, core::AccuracyKind::kForceOffSheetsNear);
  EXPECT_NEAR(measured[0].estimate, 0.0377L, 0.0001L);
  core::AccuracyNotices notices;
  notices.Add(measured);
  EXPECT_EQ(notices.Lines(),
            std::vector<std::string>{
                "warning: a current sheet of magnet 2 passes within a node spacing (2 pi R / 60) "
                "of one of magnet 1, or within 16 slice heights (h2 / 50) of one of its rims: the "
                "fixed-rule force is off by 0.0377 (relative, measured against the exact force); "
                "--exact gives the exact force"});
}

}  // namespace
