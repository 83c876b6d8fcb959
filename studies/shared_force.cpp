#include "studies/shared_force.h"

#include "studies/exact_values.h"

namespace studies {

long double SharedForce::Fixed(const model::MagnetSystem& m) {
  std::call_once(fixedOnce_, [&] {
    try {
      fixed_ = numeric::CalculationStep([&] { return model::F12(m); });
    } catch (const numeric::ArithmeticFault& fault) {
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

}  // namespace studies
