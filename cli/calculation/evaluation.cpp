#include "cli/calculation/evaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/calculation.h"
#include "core/messages.h"
#include "exact/exact.h"
#include "numeric/fp_environment.h"

namespace cli {
namespace {

ExactValues ExactAt(const model::MagnetSystem& m, SharedForce* shared) {
  ExactValues e;
  // Boost reports inputs beyond its range by exceptions; such a point has no exact value.
  constexpr long double kNone = std::numeric_limits<long double>::quiet_NaN();
  const ExactValues none{kNone, kNone, kNone, kNone, kNone, std::nullopt};
  try {
    e.B12x = exact::ExactB12x(m, m.x0, m.z0);
    e.B12z = exact::ExactB12z(m, m.x0, m.z0);
    e.B12 = std::hypot(e.B12x, e.B12z);
    // ExactFi12 gives 360, as the model does, where there is no field: no direction.
    e.Fi12 = e.B12x == 0 && e.B12z == 0 ? kNone : exact::ExactFi12(e.B12x, e.B12z);
    if (shared != nullptr) {
      const std::optional<long double> force = shared->Exact(m);
      if (!force) {
        return none;
      }
      e.F12 = *force;
    } else {
      e.F12 = exact::ExactF12(m);
      e.K12 = exact::ExactK12(m);
    }
  } catch (const std::exception&) {
    e = none;
  }
  return e;
}

}  // namespace

PointResult Evaluate(const core::Configuration& c, bool withExact, const core::MessageStyle& style,
                     SharedForce* shared, bool withDemagnetisation) {
  PointResult r;
  r.m = c.m;
  try {
    core::calculation::StoreDistance(r.m, c.mode, c.entered);
    r.distancesKnown = true;
    if (auto failed = core::FailedCheckMessage(r.m, c.mode, style)) {
      r.error = std::move(*failed);
      return r;
    }
  } catch (const numeric::ArithmeticFault& fault) {
    r.error = fault.what();
    r.fault = true;
    return r;
  }
  r.values = core::ComputeResultValues(
      r.m, true,
      shared == nullptr ? core::calculation::ForceSource()
                        : [shared](const model::MagnetSystem& s) { return shared->Fixed(s); });
  const auto& faults = r.values.fault;
  if (std::all_of(faults.begin(), faults.end(), [](const auto& f) { return f.has_value(); })) {
    r.error = numeric::ArithmeticFault(*faults[0]).what();
    r.fault = true;
    return r;
  }
  if (!r.Lost(Result::kF12)) {
    r.verdict = core::VerdictText(r.Value(Result::kF12), r.m.dZ, style.language);
  }
  if (withExact) {
    r.exact = ExactAt(r.m, shared);
  }
  if (withDemagnetisation) {
    r.demagnetisation = studies::CheckDemagnetisation(c, r.m);
  }
  return r;
}

std::string PointResult::Problems(bool withForce) const {
  if (error) {
    return *error;
  }
  std::string problems;
  for (const ResultInfo& info : kResultInfo) {
    const auto& kind = values.fault[static_cast<std::size_t>(info.which)];
    if (kind && (withForce || info.which != Result::kF12)) {
      problems += (problems.empty() ? "" : "; ") + std::string(info.name) + ": " +
                  numeric::ArithmeticFault(*kind).what();
    }
  }
  return problems;
}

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

Difference FixedRulesDifference(Result which, long double fixed, long double exact) {
  if (which == Result::kFi12) {
    if (std::isnan(fixed) || std::isnan(exact)) {
      // A field of 0 has no direction: two without one agree, and a direction beside none has
      // no difference to state (NaN: none written).
      return {false, std::isnan(fixed) == std::isnan(exact)
                         ? 0.0L
                         : std::numeric_limits<long double>::quiet_NaN()};
    }
    long double d = fixed - exact;
    if (d > 180) {
      d -= 360;
    } else if (d <= -180) {
      d += 360;
    }
    return {false, d};
  }
  if (exact == 0) {
    return {false, fixed - exact};
  }
  return {true, RelativeDifference(fixed, exact)};
}

}  // namespace cli
