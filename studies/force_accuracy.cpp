#include "studies/force_accuracy.h"

#include <cmath>
#include <limits>

#include "model/constants.h"
#include "model/frame.h"
#include "model/model.h"
#include "numeric/fp_environment.h"
#include "studies/exact_values.h"

namespace studies {
namespace {

// A force below this fraction of the force scale is judged against the fraction: there the
// sheets' forces cancel, and the slices' error of each (1e-4 of it) is all that remains.
constexpr long double kForceScaleFloor = 0.1L;
// Nor is a force judged against less than this fraction of what the fixed rules' slices add up
// before they cancel (the sum of the slices' sizes): a magnet centred in a ring's hole has no
// force and no sheet pair has one, and what the slices leave there is their rounding.
constexpr long double kRoundingFloor = 1e-12L;

long double RoundingFloor(const model::MagnetSystem& m) {
  const long double dh = m.h2 / model::constants::kForceSlices;
  long double gross = 0;
  for (int i = 0; i < model::constants::kForceSlices; ++i) {
    const long double z =
        model::frame::AboveMagnet1(m, ((i + 0.5L) * dh) + model::frame::Magnet2Bottom(m));
    gross += std::fabs(model::Bx1(m, m.D22 / 2, z) * m.D22 - model::Bx1(m, m.D21 / 2, z) * m.D21);
  }
  return kRoundingFloor * (3.14159265358979323846L * m.Br2 / (4e-7L * 3.14159265358979323846L)) *
         gross * dh;
}

// The single sheet pairs of the force scale: D12-D22, D12-D21, D11-D22, D11-D21.
template <class Use>
void ForEachSheetPair(const model::MagnetSystem& m, const Use& use) {
  for (const long double D1 : {m.D12, m.D11}) {
    for (const long double D2 : {m.D22, m.D21}) {
      if (D1 > 0 && D2 > 0) {
        model::MagnetSystem pair = m;
        pair.D11 = pair.D21 = 0;
        pair.D12 = D1;
        pair.D22 = D2;
        if (!use(pair)) {
          return;
        }
      }
    }
  }
}

// Whether `fixed` is more than kAccuracyLimit off `exact`, and by how much (infinite where the
// measure is not a number: an infinite exact force, say).
struct Judgement {
  bool off = false;
  long double by = 0;
};

Judgement Judge(const model::MagnetSystem& m, long double fixed, long double exact) {
  if (fixed == exact) {
    return {};
  }
  const long double difference = std::fabs(fixed - exact), size = std::fabs(exact);
  // The scale only lowers the measure: within the limit of the exact force itself is within.
  if (difference / size <= core::kAccuracyLimit) {
    return {};
  }
  // The scale costs four fixed-rule forces of single sheets (about twice the pair's), so it is
  // summed only as far as needed: a partial sum that brings the force within stays within.
  const long double floor = RoundingFloor(m);
  long double scale = 0;
  bool within = difference / std::fmax(size, floor) <= core::kAccuracyLimit;
  if (!within) {
    ForEachSheetPair(m, [&](const model::MagnetSystem& pair) {
      scale += std::fabs(model::F12(pair));
      within = difference / std::fmax(std::fmax(size, kForceScaleFloor * scale), floor) <=
               core::kAccuracyLimit;
      return !within;
    });
  }
  if (within) {
    return {};
  }
  long double by = difference / std::fmax(std::fmax(size, kForceScaleFloor * scale), floor);
  if (std::isnan(by)) {
    by = std::numeric_limits<long double>::infinity();
  }
  return {by > core::kAccuracyLimit, by};
}

}  // namespace

std::vector<core::AccuracyFinding> JudgeForceAgainst(const model::MagnetSystem& m,
                                                     long double fixed,
                                                     std::optional<long double> exact) {
  if (std::isnan(fixed)) {
    return {};
  }
  if (!exact || std::isnan(*exact)) {
    // No exact force to judge by: the geometric estimate, which misses nothing on the
    // calibration corpus but warns of many forces within 1 %.
    return core::FindForceAccuracyLimits(m);
  }
  // Absurd sizes may overflow or divide by zero here; none of that may reach the calculation's
  // conditions.
  const numeric::MaskedFloatingPointScope masked;
  const Judgement j = Judge(m, fixed, *exact);
  if (!j.off) {
    return {};
  }
  return {core::MeasuredForceFinding(m, j.by)};
}

std::vector<core::AccuracyFinding> JudgeForce(const model::MagnetSystem& m, long double fixed) {
  if (std::isnan(fixed)) {
    return {};
  }
  std::optional<long double> exact;
  {
    // The conditions the exact force meets are no concern of the caller's calculation.
    const numeric::MaskedFloatingPointScope masked;
    exact = ExactForce(m);
  }
  return JudgeForceAgainst(m, fixed, exact);
}

}  // namespace studies
