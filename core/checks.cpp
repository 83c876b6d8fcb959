#include "core/checks.h"

#include <cmath>

#include "numeric/fp_environment.h"

namespace core {
namespace {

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

}  // namespace

namespace {

std::optional<FailedCheck> FirstFailed(const model::MagnetSystem& m,
                                       calculation::DistanceMode mode) {
  const auto failed = [mode](Check check, long double limit = 0) {
    return FailedCheck{.check = check, .mode = mode, .limit = limit};
  };
  if (!(m.D11 >= 0))
    return failed(Check::kD11);
  if (!(m.D12 > m.D11))
    return failed(Check::kD12, m.D11);
  if (!(m.h1 > 0))
    return failed(Check::kH1);
  if (!(m.Br1 >= 0))
    return failed(Check::kBr1);
  if (!(m.D21 >= 0))
    return failed(Check::kD21);
  if (!(m.D22 > m.D21))
    return failed(Check::kD22, m.D21);
  if (!(m.h2 > 0))
    return failed(Check::kH2);
  if (!(m.Br2 >= 0))
    return failed(Check::kBr2);
  if (!MagnetsDoNotOverlap(m)) {
    FailedCheck overlap = failed(Check::kOverlap);
    overlap.limit = mode == calculation::DistanceMode::kGap ? -(m.h1 + m.h2) : m.h1 / 2 + m.h2 / 2;
    overlap.outer2 = m.D22;
    overlap.outer1 = m.D12;
    return overlap;
  }
  if (!(m.x0 >= 0))
    return failed(Check::kX);
  return std::nullopt;
}

}  // namespace

std::optional<FailedCheck> FindFailedCheck(const model::MagnetSystem& m,
                                           calculation::DistanceMode mode) {
  return numeric::CalculationStep([&] { return FirstFailed(m, mode); });
}

}  // namespace core
