// Induction of one axially magnetised ring magnet from its equivalent surface currents.
#pragma once

namespace model {

enum class FieldComponent { kRadial, kAxial };

// One ring magnet, described by the members that belong to it in MagnetSystem.
struct Ring {
  long double holeDiameter;  // 0 for a solid cylinder
  long double outerDiameter;
  long double height;
  long double remanence;
  long double orientation;  // +1 or -1; magnet 2 always uses +1
};

// Radial or axial induction of `ring` at radius x and height z above the ring's centre (T).
long double RingField(FieldComponent component, const Ring& ring, long double x, long double z);

}  // namespace model
