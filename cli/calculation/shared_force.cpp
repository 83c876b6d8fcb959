#include "cli/calculation/shared_force.h"

#include <exception>

#include "exact/exact.h"

namespace cli {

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
  std::call_once(exactOnce_, [&] {
    try {
      exact_ = exact::ExactF12(m);
    } catch (const std::exception&) {
      // Boost reports inputs beyond its range by exceptions: no exact value.
    }
  });
  return exact_;
}

}  // namespace cli
