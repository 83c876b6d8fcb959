// Every output of the model for one golden case, in the order of golden_values.inc's rows.
#pragma once

#include <array>

#include "model/frame.h"
#include "model/model.h"

namespace model_golden {

inline constexpr const char* kOutputNames[] = {"Bx1",  "Bz1", "Bx2",  "Bz2", "B12x",
                                               "B12z", "B12", "Fi12", "F12"};
using Outputs = std::array<long double, std::size(kOutputNames)>;

// Each magnet's own induction at the case's point, measured from that magnet's centre, then the
// pair's, its magnitude and angle, and the force.
inline Outputs ModelOutputs(const model::MagnetSystem& m) {
  const long double z1 = model::frame::AboveMagnet1(m, m.z0);
  const long double z2 = model::frame::AboveMagnet2(m, m.z0);
  return {model::Bx1(m, m.x0, z1),   model::Bz1(m, m.x0, z1),    model::Bx2(m, m.x0, z2),
          model::Bz2(m, m.x0, z2),   model::B12x(m, m.x0, m.z0), model::B12z(m, m.x0, m.z0),
          model::B12(m, m.x0, m.z0), model::Fi12(m, m.x0, m.z0), model::F12(m)};
}

}  // namespace model_golden
