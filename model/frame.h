// Where each magnet sits in the model's frame, and where a point of the frame lies relative to
// each magnet. The origin is on the axis midway between magnet 1's top face and magnet 2's
// bottom face, which are s apart (model/model.h). Every height is evaluated in the order
// written here, a half being the value divided by 2: the results are defined with these bits.
#pragma once

#include "model/model.h"
#include "model/ring_field.h"

namespace model::frame {

// The members of each magnet. Magnet 2 is always magnetised north pole up.
inline Ring Magnet1(const MagnetSystem& m) {
  return {m.D11, m.D12, m.h1, m.Br1, m.Orient1};
}
inline Ring Magnet2(const MagnetSystem& m) {
  return {m.D21, m.D22, m.h2, m.Br2, 1};
}

// Heights of the magnets' faces in the frame.
inline long double Magnet1Bottom(const MagnetSystem& m) {
  return -(m.s / 2 + m.h1);
}
inline long double Magnet1Top(const MagnetSystem& m) {
  return -m.s / 2;
}
inline long double Magnet2Bottom(const MagnetSystem& m) {
  return m.s / 2;
}
inline long double Magnet2Top(const MagnetSystem& m) {
  return m.s / 2 + m.h2;
}

// Height of the frame's point z above the centre of magnet 1, and above that of magnet 2.
inline long double AboveMagnet1(const MagnetSystem& m, long double z) {
  return (m.h1 / 2 + z) + m.s / 2;
}
inline long double AboveMagnet2(const MagnetSystem& m, long double z) {
  return (z - m.h2 / 2) - m.s / 2;
}

}  // namespace model::frame
