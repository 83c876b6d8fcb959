#pragma once

#include <boost/math/constants/constants.hpp>

namespace exact {

// The exact physics takes the circle constant to the last bit of a long double, not the model's
// seven decimals.
inline constexpr long double kPi = boost::math::constants::pi<long double>();
inline constexpr long double kMu0 = 4e-7L * kPi;

}  // namespace exact
