// The window's input checks as data: which check failed and the limits it names, so that each
// front end writes the message in its own language and units.
#pragma once

#include <optional>

#include "core/calculation.h"
#include "model/model.h"

namespace core {

enum class Check { kD11, kD12, kH1, kBr1, kD21, kD22, kH2, kBr2, kOverlap, kX };

struct FailedCheck {
  Check check;
  calculation::DistanceMode mode = calculation::DistanceMode::kGap;
  // kD12: D11; kD22: D21. kOverlap: the separation's bound (s <= -(h1 + h2), or dZ >= h1/2 +
  // h2/2 and dZ <= minus that), then D22 and D12 (the holes that would take the other magnet).
  long double limit = 0;
  long double outer2 = 0;
  long double outer1 = 0;
};

// The first of the window's checks that `m` fails, in the window's order, or nothing. A
// calculation step: a floating-point fault (a NaN compared) raises ArithmeticFault.
std::optional<FailedCheck> FindFailedCheck(const model::MagnetSystem& m,
                                           calculation::DistanceMode mode);

}  // namespace core
