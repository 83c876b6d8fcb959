#include "core/calculation.h"

#include <cmath>

#include "core/fp_environment.h"
#include "core/number_text.h"

namespace calculation {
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

std::string OverlapMessage(const model::MagnetSystem& m, DistanceMode mode,
                           std::string_view separator) {
  const auto M = [separator](long double value) { return MessageNumberFormat(value, separator); };
  const std::string nesting = " или D11 >= " + M(m.D22) + " или D21 >= " + M(m.D12);
  if (mode == DistanceMode::kGap) {
    return "Введите s >= 0 или s <= " + M(-(m.h1 + m.h2)) + nesting;
  }
  const long double halfHeights = m.h1 / 2 + m.h2 / 2;
  return "Введите dZ >= " + M(halfHeights) + " или dZ <= " + M(-halfHeights) + nesting;
}

// The magnets must not share volume: apart in height, or one inside the other's hole.
bool MagnetsDoNotOverlap(const model::MagnetSystem& m) {
  if (m.s >= 0)
    return true;
  if (m.h1 + m.h2 <= std::fabs(m.s))
    return true;
  if (m.D11 >= m.D22)
    return true;
  return m.D21 >= m.D12;
}

std::optional<std::string> FailedCheck(const model::MagnetSystem& m, DistanceMode mode,
                                       std::string_view separator) {
  const auto M = [separator](long double value) { return MessageNumberFormat(value, separator); };
  if (!(m.D11 >= 0))
    return "Введите D11 >= 0";
  if (!(m.D12 > m.D11))
    return "Введите D12 > " + M(m.D11);
  if (!(m.h1 > 0))
    return "Введите h1 > 0";
  if (!(m.Br1 >= 0))
    return "Введите Br1 >= 0";
  if (!(m.D21 >= 0))
    return "Введите D21 >= 0";
  if (!(m.D22 > m.D21))
    return "Введите D22 > " + M(m.D21);
  if (!(m.h2 > 0))
    return "Введите h2 > 0";
  if (!(m.Br2 >= 0))
    return "Введите Br2 >= 0";
  if (!MagnetsDoNotOverlap(m))
    return OverlapMessage(m, mode, separator);
  if (!(m.x0 >= 0))
    return "Введите x >= 0";
  return std::nullopt;
}

}  // namespace

void StoreDistance(model::MagnetSystem& m, DistanceMode mode, long double entered) {
  if (mode == DistanceMode::kGap) {
    m.s = entered;
    m.dZ = CalculationStep([&] { return (m.h1 / 2 + m.s) + m.h2 / 2; });
  } else {
    m.dZ = entered;
    m.s = CalculationStep([&] { return (m.dZ - m.h1 / 2) - m.h2 / 2; });
  }
}

std::optional<std::string> FirstFailedCheck(const model::MagnetSystem& m, DistanceMode mode,
                                            std::string_view separator) {
  return CalculationStep([&] { return FailedCheck(m, mode, separator); });
}

long double OtherDistance(const model::MagnetSystem& m, DistanceMode mode) {
  return mode == DistanceMode::kGap ? m.dZ : m.s;
}

long double ComputeResults(const model::MagnetSystem& m, const ResultWriter& write,
                           std::string_view separator, const ForceSource& forceSource) {
  const auto ResultNumberFormat = [separator](long double value) {
    return ::ResultNumberFormat(value, separator);
  };
  const long double x = m.x0, z = m.z0;
  const auto component = [&](Result which, long double value, long double magnitude) {
    const bool negligible =
        CalculationStep([&] { return std::fabs(value / magnitude) <= kComponentRatioZero; });
    write(which, value, negligible ? "0" : ResultNumberFormat(value));
  };

  // Each field is evaluated once; the magnitude and the angle come from the two components as
  // the model's B12 and Fi12 derive them, so every bit and every fault stays where it was.
  const long double bx = CalculationStep([&] { return model::B12x(m, x, z); });
  const AxialAndMagnitude field = CalculationStep([&] {
    const long double axial = model::B12z(m, x, z);
    return AxialAndMagnitude{axial, model::InductionMagnitude(bx, axial)};
  });
  const long double bz = field.axial, b = field.magnitude;
  component(Result::kB12x, bx, b);
  component(Result::kB12z, bz, b);
  write(Result::kB12, b, ResultNumberFormat(b));
  const long double fi = CalculationStep([&] { return model::InductionAngle(bx, bz); });
  write(Result::kFi12, fi, std::fabs(fi) <= kAngleZero ? "0" : ResultNumberFormat(fi));
  const long double force =
      CalculationStep([&] { return forceSource ? forceSource(m) : model::F12(m); });
  write(Result::kF12, force, ResultNumberFormat(force));
  return force;
}

std::string Verdict(long double force, long double dZ) {
  // Later rules replace earlier ones, so a zero force or distance has the last word.
  std::string verdict;
  if (force < 0 && dZ > 0)
    verdict = "F < 0, dZ > 0, магниты притягиваются";
  if (force > 0 && dZ > 0)
    verdict = "F > 0, dZ > 0, магниты отталкиваются";
  if (force > 0 && dZ < 0)
    verdict = "F > 0, dZ < 0, магниты притягиваются";
  if (force < 0 && dZ < 0)
    verdict = "F < 0, dZ < 0, магниты отталкиваются";
  if (dZ == 0)
    verdict = "dZ = 0, магниты не взаимодействуют, F # 0 - погрешность расчета";
  if (force == 0)
    verdict = "F = 0, магниты не взаимодействуют";
  return verdict;
}

}  // namespace calculation
