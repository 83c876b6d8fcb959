/*
 * Computes each value once under std::call_once and gives the stored result to later callers. The
 * first call's system decides it and later arguments are ignored, so one object must serve one
 * system.
 */
#include "studies/shared_force.h"

#include "studies/exact_values.h"
#include "studies/force_accuracy.h"

namespace studies {

long double SharedForce::Fixed(const model::MagnetSystem& m) {
  std::call_once(fixedOnce_, [&] {
    try {
      fixed_ = numeric::CalculationStep([&] { return model::F12(m); });
    } catch (const numeric::ArithmeticFault& fault) {
      // Kept instead of let out: an exception leaving call_once does not set the flag, and the
      // next caller would calculate again.
      fault_ = fault.kind();
    }
  });
  if (fault_) {
    throw numeric::ArithmeticFault(*fault_);
  }
  return fixed_;
}

std::optional<long double> SharedForce::Exact(const model::MagnetSystem& m) {
  std::call_once(exactOnce_, [&] { exact_ = ExactForce(m); });
  return exact_;
}

const std::vector<core::AccuracyFinding>& SharedForce::ForceFindings(const model::MagnetSystem& m) {
  std::call_once(findingsOnce_, [&] {
    long double fixed = 0;
    try {
      fixed = Fixed(m);
    } catch (const numeric::ArithmeticFault&) {
      return;  // no force to judge
    }
    std::optional<long double> exact;
    {
      const numeric::MaskedFloatingPointScope masked;
      exact = Exact(m);
    }
    findings_ = JudgeForceAgainst(m, fixed, exact);
  });
  return findings_;
}

}  // namespace studies
