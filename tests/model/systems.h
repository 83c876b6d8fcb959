// Magnet systems the model's examples are given for.
#pragma once

#include "model/model.h"

namespace model_test {

// Two equal rings touching face to face (s = 0), both north pole up: hole 0.01 m, outside
// 0.03 m, height 0.02 m, remanence 0.9 T.
inline model::MagnetSystem TouchingRings() {
  model::MagnetSystem m;
  m.D11 = m.D21 = 0.01L;
  m.D12 = m.D22 = 0.03L;
  m.h1 = m.h2 = 0.02L;
  m.Br1 = m.Br2 = 0.9L;
  m.Orient1 = 1;
  return m;
}

}  // namespace model_test
