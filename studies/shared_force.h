// The force on magnet 2, and its exact value, computed once for all points of a field sweep:
// they depend on the magnets and their distance, not on the field point.
#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "core/accuracy.h"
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
  // The findings about the fixed-rule force, judged against the exact one
  // (studies/force_accuracy.h); none where the force was lost to a fault.
  const std::vector<core::AccuracyFinding>& ForceFindings(const model::MagnetSystem& m);

 private:
  std::once_flag fixedOnce_, exactOnce_, findingsOnce_;
  long double fixed_ = 0;
  std::optional<numeric::ArithmeticFault::Kind> fault_;
  std::optional<long double> exact_;
  std::vector<core::AccuracyFinding> findings_;
};

}  // namespace studies
