#include "cli/calculation/evaluation.h"

#include <cmath>
#include <limits>

namespace cli {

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
