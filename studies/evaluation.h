// One configuration calculated as the window's Calculate command does it, optionally with the
// exact values of the ideal magnets beside the fixed rules' ones: the point of every command of
// the command line, and of the front ends that report a point's results with their faults.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/accuracy.h"
#include "core/calculation.h"
#include "core/failure.h"
#include "core/inputs.h"
#include "core/messages.h"
#include "core/result_values.h"
#include "model/model.h"
#include "numeric/quantity.h"
#include "studies/demagnetisation_check.h"
#include "studies/physics.h"
#include "studies/real_field_values.h"
#include "studies/real_force.h"
#include "studies/shared_force.h"

namespace studies {

using core::kResultCount;
using core::calculation::Result;

// The five results in the window's order, each with its column name and quantity.
struct ResultInfo {
  Result which;
  const char* name;
  numeric::Quantity quantity;
  bool hasExact;  // the ideal magnets' value exists
};
inline constexpr std::array<ResultInfo, kResultCount> kResultInfo = {{
    {Result::kB12x, "B12x", numeric::Quantity::kInduction, true},
    {Result::kB12z, "B12z", numeric::Quantity::kInduction, true},
    {Result::kB12, "B12", numeric::Quantity::kInduction, true},
    {Result::kFi12, "Fi12", numeric::Quantity::kAngle, true},
    {Result::kF12, "F12", numeric::Quantity::kForce, true},
}};
static_assert(
    [] {
      for (std::size_t i = 0; i < kResultCount; ++i) {
        if (static_cast<std::size_t>(kResultInfo[i].which) != i) {
          return false;
        }
      }
      return true;
    }(),
    "kResultInfo follows calculation::Result");
constexpr const ResultInfo& InfoOf(Result which) {
  return kResultInfo[static_cast<std::size_t>(which)];
}

// The exact values of the ideal magnets at a point (studies/exact_values.h): B12x and B12 infinite
// on a magnet's rim, the angle with the true pi (NaN for a field of 0, which has no direction).
// Every value NaN where Boost refused the field's or the force's inputs.
struct ExactValues {
  long double B12x = 0, B12z = 0, B12 = 0, Fi12 = 0, F12 = 0;
  // The exact stiffness -dF12/ds (N/m); not computed for the points of a field sweep, which
  // share one force.
  std::optional<long double> K12;
  // Nothing for a result without one (ResultInfo::hasExact).
  std::optional<long double> Of(Result which) const;
};

struct PointResult {
  // The system as calculated, with both distances once they have been derived.
  model::MagnetSystem m;
  bool distancesKnown = false;
  // A failed check, or a floating-point fault that lost every result; then there are no
  // results.
  std::optional<core::Failure> failure;
  // Each result kept or lost on its own (NaN where lost, and for the angle of a field of 0).
  core::ResultValues values;
  std::string verdict;               // empty when the force is lost
  std::optional<ExactValues> exact;  // only with the exact physics, and only when there are results
  // Only with the real physics (which has the exact values too): the real magnets' force and
  // their recoil permeabilities, or why there is none (realWhy).
  std::optional<RealForceValue> real;
  RecoilPermeabilities mu;
  std::string realWhy;
  // Only where a stream of points asks for it (map --real): the real magnets' field at the
  // point, or why there is none (realFieldWhy).
  std::optional<RealFieldValue> realField;
  std::string realFieldWhy;
  // Only on request, and only when the checks passed.
  std::optional<studies::PairDemagnetisationCheck> demagnetisation;
  // The findings about the fixed-rule force once judged (JudgeForce below): empty where it is
  // within 1 % of the exact force or was lost.
  std::optional<std::vector<core::AccuracyFinding>> forceFindings;

  long double Value(Result which) const { return values[which]; }
  // As the window shows it, formatted on request: most outputs need only the values.
  std::string Text(Result which) const { return core::ResultText(values, which, "."); }
  bool Lost(Result which) const { return values.Lost(which); }
  bool NoDirection() const { return values.NoDirection(); }
  // "B12x: Floating point overflow; ..." for the lost results, or the failure; "" for neither.
  // The force's only when `withForce`.
  std::string Problems(bool withForce = true) const;
  // The exact value of a result, when there is one.
  std::optional<long double> Exact(Result which) const {
    return exact ? exact->Of(which) : std::nullopt;
  }
};

// Derives the second distance, runs the checks, computes each result and the verdict with the
// window's bits, in the calling thread's floating-point environment; with Physics::kExact, the
// exact values beside them; with Physics::kReal, those and the real force. A fault loses the
// results that depend on it and no others; faults and failed checks never throw. Points of one
// system that differ only in the field point may share their forces through `shared`.
// `withDemagnetisation` adds the demagnetisation check of both magnets (tens of milliseconds).
PointResult Evaluate(const core::Configuration& c, Physics physics, const core::MessageStyle& style,
                     SharedForce* shared = nullptr, bool withDemagnetisation = false);

// The findings about a point's fixed-rule force, judged against the exact one
// (studies/force_accuracy.h): by its own exact force where it has one, else by computing it
// (once for the points sharing `shared`). None for a point without a force.
std::vector<core::AccuracyFinding> ForceFindings(const PointResult& r,
                                                 SharedForce* shared = nullptr);
// Stores them into its forceFindings, where a worker thread can afford them.
inline void JudgeForce(PointResult& r, SharedForce* shared = nullptr) {
  r.forceFindings = ForceFindings(r, shared);
}

}  // namespace studies
