#include "core/calculation.h"

#include <cmath>

#include "core/messages.h"
#include "numeric/fp_environment.h"
#include "numeric/number_text.h"

namespace core::calculation {
namespace {

// Components smaller than this fraction of the magnitude, and angles smaller than this many
// degrees, are numerical residue and shown as "0".
constexpr long double kComponentRatioZero = 1e-5L;
constexpr long double kAngleZero = 0.001L;

// The axial component and the magnitude, computed in one step as model::B12 computes them.
struct AxialAndMagnitude {
  long double axial;
  long double magnitude;
};

}  // namespace

void StoreDistance(model::MagnetSystem& m, DistanceMode mode, long double entered) {
  if (mode == DistanceMode::kGap) {
    m.s = entered;
    m.dZ = numeric::CalculationStep([&] { return (m.h1 / 2 + m.s) + m.h2 / 2; });
  } else {
    m.dZ = entered;
    m.s = numeric::CalculationStep([&] { return (m.dZ - m.h1 / 2) - m.h2 / 2; });
  }
}

std::optional<std::string> FirstFailedCheck(const model::MagnetSystem& m, DistanceMode mode,
                                            std::string_view separator) {
  if (const std::optional<core::FailedCheck> failed = core::FindFailedCheck(m, mode)) {
    return core::RussianCheckMessage(*failed, separator);
  }
  return std::nullopt;
}

long double OtherDistance(const model::MagnetSystem& m, DistanceMode mode) {
  return mode == DistanceMode::kGap ? m.dZ : m.s;
}

long double ComputeResults(const model::MagnetSystem& m, const ResultWriter& write,
                           std::string_view separator, const ForceSource& forceSource) {
  const auto ResultNumberFormat = [separator](long double value) {
    return numeric::ResultNumberFormat(value, separator);
  };
  const long double x = m.x0, z = m.z0;
  const auto component = [&](Result which, long double value, long double magnitude) {
    const bool negligible = numeric::CalculationStep(
        [&] { return std::fabs(value / magnitude) <= kComponentRatioZero; });
    write(which, value, negligible ? "0" : ResultNumberFormat(value));
  };

  // Each field is evaluated once; the magnitude and the angle come from the two components as
  // the model's B12 and Fi12 derive them, so every bit and every fault stays where it was.
  const long double bx = numeric::CalculationStep([&] { return model::B12x(m, x, z); });
  const AxialAndMagnitude field = numeric::CalculationStep([&] {
    const long double axial = model::B12z(m, x, z);
    return AxialAndMagnitude{axial, model::InductionMagnitude(bx, axial)};
  });
  const long double bz = field.axial, b = field.magnitude;
  component(Result::kB12x, bx, b);
  component(Result::kB12z, bz, b);
  write(Result::kB12, b, ResultNumberFormat(b));
  const long double fi = numeric::CalculationStep([&] { return model::InductionAngle(bx, bz); });
  write(Result::kFi12, fi, std::fabs(fi) <= kAngleZero ? "0" : ResultNumberFormat(fi));
  const long double force =
      numeric::CalculationStep([&] { return forceSource ? forceSource(m) : model::F12(m); });
  write(Result::kF12, force, ResultNumberFormat(force));
  return force;
}

std::string Verdict(long double force, long double dZ) {
  return core::VerdictText(force, dZ, core::Language::kRussian);
}

}  // namespace core::calculation
