// Field of each magnet of the system, at a height measured from that magnet's own centre.
#include "model/model.h"
#include "model/ring_field.h"

namespace model {
namespace {

Ring Magnet1(const MagnetSystem& m) {
  return {m.D11, m.D12, m.h1, m.Br1, m.Orient1};
}
// Magnet 2 is always magnetised north pole up.
Ring Magnet2(const MagnetSystem& m) {
  return {m.D21, m.D22, m.h2, m.Br2, 1};
}

}  // namespace

long double Bx1(const MagnetSystem& m, long double x, long double z) {
  return RingField(FieldComponent::kRadial, Magnet1(m), x, z);
}
long double Bz1(const MagnetSystem& m, long double x, long double z) {
  return RingField(FieldComponent::kAxial, Magnet1(m), x, z);
}
long double Bx2(const MagnetSystem& m, long double x, long double z) {
  return RingField(FieldComponent::kRadial, Magnet2(m), x, z);
}
long double Bz2(const MagnetSystem& m, long double x, long double z) {
  return RingField(FieldComponent::kAxial, Magnet2(m), x, z);
}

}  // namespace model
