// Field of each magnet of the system, at a height measured from that magnet's own centre.
#include "model/frame.h"
#include "model/model.h"
#include "model/ring_field.h"

namespace model {

long double Bx1(const MagnetSystem& m, long double x, long double z) {
  return RingField(FieldComponent::kRadial, frame::Magnet1(m), x, z);
}
long double Bz1(const MagnetSystem& m, long double x, long double z) {
  return RingField(FieldComponent::kAxial, frame::Magnet1(m), x, z);
}
long double Bx2(const MagnetSystem& m, long double x, long double z) {
  return RingField(FieldComponent::kRadial, frame::Magnet2(m), x, z);
}
long double Bz2(const MagnetSystem& m, long double x, long double z) {
  return RingField(FieldComponent::kAxial, frame::Magnet2(m), x, z);
}

}  // namespace model
