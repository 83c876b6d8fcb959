// The exact values of the ideal magnets as every front end reports them: none where Boost's
// elliptic integrals or quadrature refuse the inputs, and no angle where there is no field.
#pragma once

#include <optional>
#include <string>

#include "model/model.h"

namespace studies {

// The pair's exact induction at a point: B12x, B12z, B12 = hypot of the two, and the angle with
// the true pi, NaN for a field of 0, which has no direction (ExactFi12 gives 360 there, as the
// model does). B12x and B12 are infinite on a magnet's rim.
struct ExactField {
  long double B12x = 0, B12z = 0, B12 = 0, Fi12 = 0;
};

// Nothing where Boost refuses the inputs (it reports them by exceptions); then `why`, unless
// null, takes Boost's message. A value that is not a number is returned as it is.
std::optional<ExactField> ExactFieldAt(const model::MagnetSystem& m, long double x, long double z,
                                       std::string* why = nullptr);
std::optional<long double> ExactForce(const model::MagnetSystem& m, std::string* why = nullptr);
std::optional<long double> ExactStiffness(const model::MagnetSystem& m, std::string* why = nullptr);

}  // namespace studies
