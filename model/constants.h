// Constants of the model. The circle constant is 3.1415926 everywhere, never the true one:
// results are defined with it, down to their last digits.
#pragma once

namespace model::constants {

inline constexpr long double kPi = 3.1415926L;
inline constexpr long double kEightPi = 8 * kPi;  // 25.1327408, exactly 8 times kPi
inline constexpr long double kMu0 = 4 * kPi * 1e-7L;
// Nearest extended value to 2 * 3.1415926 / 60, not the rounded quotient (2 * kPi) / 60.
inline constexpr long double kNodeWeight = 0.104719753333333333333333333333L;
inline constexpr int kNodes = 60;
inline constexpr int kForceSlices = 50;

}  // namespace model::constants
