// Exact axial force and stiffness of magnet 1 on magnet 2: the face-pair terms in closed form
// (face_pair_force.h), and far apart, where those cancel, the multipole series
// (pair_far_field.h). Either costs a few microseconds at any distance.
#include "exact/exact.h"
#include "exact/face_pair_force.h"
#include "exact/pair_far_field.h"

namespace exact {

long double ExactF12(const model::MagnetSystem& m) {
  return IsFarPair(m) ? FarPairForce(m).force : ClosedFormF12(m);
}

long double ExactK12(const model::MagnetSystem& m) {
  return IsFarPair(m) ? FarPairForce(m).stiffness : ClosedFormK12(m);
}

}  // namespace exact
