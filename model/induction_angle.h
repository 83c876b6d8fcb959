// Angle of an induction vector from +Z toward the outward radial direction.
#pragma once

namespace model {

// Degrees, from -180 to 180, or 360 when both components are zero. pi is 3.1415926 in the
// conversion, so a direction at 45 degrees gives 45.00000077.
long double InductionAngle(long double X, long double Z);

}  // namespace model
