// The real magnets' field at a point as the front ends report it (exact/real_field.h), beside the
// ideal magnets' exact field: the components, the magnitude and the angle, and H.
#pragma once

#include <optional>
#include <string>

#include "model/model.h"
#include "studies/real_force.h"

namespace studies {

// B12x, B12z (T), B12 = hypot of the two, the angle with the true pi (NaN for a field of 0,
// which has no direction), and H (A/m) radial and axial. With mu_r 1 on both magnets the exact
// ideal field's values with their bits.
struct RealFieldValue {
  long double B12x = 0, B12z = 0, B12 = 0, Fi12 = 0;
  long double Hx = 0, Hz = 0;
};

// Nothing where the exact field refuses the inputs (then `why`, unless null, says why).
std::optional<RealFieldValue> RealFieldAt(const model::MagnetSystem& m,
                                          const RecoilPermeabilities& mu, long double x,
                                          long double z, std::string* why = nullptr);

}  // namespace studies
