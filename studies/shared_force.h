// The force on magnet 2, and its exact value, computed once for all points of a field sweep:
// they depend on the magnets and their distance, not on the field point.
#pragma once

#include <mutex>
#include <optional>

#include "model/model.h"
#include "numeric/fp_environment.h"

namespace studies {

// For the points of one system that differ only in the field point. Threads may share it: the
// first point that needs a value computes it, in its own thread's floating-point environment
// (the calculation's, the same in every worker), and the others wait for it.
class SharedForce {
 public:
  // The model's F12, as a calculation step: throws the ArithmeticFault it met, every time.
  long double Fixed(const model::MagnetSystem& m);
  // The exact F12; nothing where Boost refused the inputs.
  std::optional<long double> Exact(const model::MagnetSystem& m);

 private:
  std::once_flag fixedOnce_, exactOnce_;
  long double fixed_ = 0;
  std::optional<numeric::ArithmeticFault::Kind> fault_;
  std::optional<long double> exact_;
};

}  // namespace studies
