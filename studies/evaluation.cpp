/*
 * Calculates one configuration in stages, each relying on the one before: distances, checks,
 * fixed-rule results, verdict, then the optional exact, real and demagnetisation values. A fault
 * or failed check in the early stages ends the work with a failure instead of results.
 * ForceFindings and Problems later read the finished point, to judge its force and to word what
 * was lost.
 */
#include "studies/evaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/calculation.h"
#include "core/messages.h"
#include "numeric/fp_environment.h"
#include "studies/exact_values.h"
#include "studies/force_accuracy.h"

namespace studies {
namespace {

ExactValues ExactAt(const model::MagnetSystem& m, SharedForce* shared) {
  constexpr long double kNone = std::numeric_limits<long double>::quiet_NaN();
  // Used whenever a part is refused, so a good field is also discarded when its force fails;
  // callers never see a half-filled set.
  const ExactValues none{kNone, kNone, kNone, kNone, kNone, std::nullopt};
  const std::optional<ExactField> field = ExactFieldAt(m, m.x0, m.z0);
  if (!field) {
    return none;
  }
  ExactValues e{field->B12x, field->B12z, field->B12, field->Fi12, 0, std::nullopt};
  // Points sharing a force return here without K12, which spares them the stiffness calculation.
  if (shared != nullptr) {
    const std::optional<long double> force = shared->Exact(m);
    if (!force) {
      return none;
    }
    e.F12 = *force;
    return e;
  }
  const std::optional<long double> force = ExactForce(m);
  // Stiffness is tried only once the force has succeeded, so the single test below covers both.
  const std::optional<long double> stiffness = force ? ExactStiffness(m) : std::nullopt;
  if (!stiffness) {
    return none;
  }
  e.F12 = *force;
  e.K12 = *stiffness;
  return e;
}

}  // namespace

PointResult Evaluate(const core::Configuration& c, Physics physics, const core::MessageStyle& style,
                     SharedForce* shared, bool withDemagnetisation) {
  PointResult r;
  r.m = c.m;
  try {
    core::calculation::StoreDistance(r.m, c.mode, c.entered);
    // Set only after the derivation succeeds: a fault inside it leaves this false, while a failed
    // check afterwards still leaves both distances usable.
    r.distancesKnown = true;
    if (auto failed = core::FailedCheckMessage(r.m, c.mode, style)) {
      r.failure = core::Failure{std::move(*failed)};
      return r;
    }
  } catch (const numeric::ArithmeticFault& fault) {
    r.failure = core::Failure{fault.what(), true};
    return r;
  }
  r.values = core::ComputeResultValues(
      r.m, true,
      shared == nullptr ? core::calculation::ForceSource()
                        : [shared](const model::MagnetSystem& s) { return shared->Fixed(s); });
  const auto& faults = r.values.fault;
  // Single faults stay with their own results. Only when every result is lost does the whole point
  // fail, with the first fault as its reason.
  if (std::all_of(faults.begin(), faults.end(), [](const auto& f) { return f.has_value(); })) {
    r.failure = core::Failure{numeric::ArithmeticFault(*faults[0]).what(), true};
    return r;
  }
  if (!r.Lost(Result::kF12)) {
    r.verdict = core::VerdictText(r.Value(Result::kF12), r.m.dZ, style.language);
  }
  if (physics == Physics::kExact || physics == Physics::kReal) {
    r.exact = ExactAt(r.m, shared);
  }
  if (physics == Physics::kReal) {
    // This must come before the demagnetisation check below, which reads r.mu to choose between
    // ideal and real magnets.
    r.mu = RecoilOf(c);
    r.real = RealForce(r.m, r.mu, &r.realWhy);
  }
  if (withDemagnetisation) {
    // The real magnets' where the physics is real (r.mu is 1 on both otherwise).
    r.demagnetisation = studies::CheckDemagnetisation(c, r.m, r.mu);
  }
  return r;
}

std::vector<core::AccuracyFinding> ForceFindings(const PointResult& r, SharedForce* shared) {
  if (r.failure || r.Lost(Result::kF12)) {
    return {};
  }
  // The shared force takes precedence even where the point has its own exact value, so points of
  // one system are judged from one calculation.
  if (shared != nullptr) {
    return shared->ForceFindings(r.m);
  }
  // A NaN here means the exact values were refused; judging against it would be meaningless, so
  // the last line handles that case.
  if (r.exact && !std::isnan(r.exact->F12)) {
    return JudgeForceAgainst(r.m, r.Value(Result::kF12), r.exact->F12);
  }
  return JudgeForce(r.m, r.Value(Result::kF12));
}

std::string PointResult::Problems(bool withForce) const {
  if (failure) {
    return failure->reason;
  }
  std::string problems;
  for (const ResultInfo& info : kResultInfo) {
    const auto& kind = values.fault[static_cast<std::size_t>(info.which)];
    // Leaving out the force affects only this list; a failure of the whole point is returned above
    // regardless.
    if (kind && (withForce || info.which != Result::kF12)) {
      problems += (problems.empty() ? "" : "; ") + std::string(info.name) + ": " +
                  numeric::ArithmeticFault(*kind).what();
    }
  }
  return problems;
}

// A refused value comes back as NaN inside a filled optional, so callers must test for NaN as well
// as for presence.
std::optional<long double> ExactValues::Of(Result which) const {
  switch (which) {
    case Result::kB12x:
      return B12x;
    case Result::kB12z:
      return B12z;
    case Result::kB12:
      return B12;
    case Result::kFi12:
      return Fi12;
    case Result::kF12:
      return F12;
  }
  return std::nullopt;
}

}  // namespace studies
