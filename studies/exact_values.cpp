/*
 * Evaluates the exact field, force and stiffness of a magnet pair through one wrapper, Refusing,
 * which turns a thrown std::exception into an empty optional. The caller's message string is
 * written only on such a failure, so it keeps its old content after a success.
 */
#include "studies/exact_values.h"

#include <cmath>
#include <exception>
#include <limits>

#include "exact/exact.h"

namespace studies {
namespace {

// `calculate` with Boost's exceptions turned into nothing and their message.
template <class Calculate>
auto Refusing(std::string* why, Calculate calculate) -> std::optional<decltype(calculate())> {
  try {
    return calculate();
  } catch (const std::exception& error) {
    if (why != nullptr) {
      *why = error.what();
    }
    return std::nullopt;
  }
}

}  // namespace

std::optional<ExactField> ExactFieldAt(const model::MagnetSystem& m, long double x, long double z,
                                       std::string* why) {
  return Refusing(why, [&] {
    ExactField f;
    f.B12x = exact::ExactB12x(m, x, z);
    f.B12z = exact::ExactB12z(m, x, z);
    f.B12 = std::hypot(f.B12x, f.B12z);
    // Negative zero also counts as zero here, while a NaN component fails the test and goes on to
    // ExactFi12.
    f.Fi12 = f.B12x == 0 && f.B12z == 0 ? std::numeric_limits<long double>::quiet_NaN()
                                        : exact::ExactFi12(f.B12x, f.B12z);
    return f;
  });
}

std::optional<long double> ExactForce(const model::MagnetSystem& m, std::string* why) {
  return Refusing(why, [&] { return exact::ExactF12(m); });
}

std::optional<long double> ExactStiffness(const model::MagnetSystem& m, std::string* why) {
  return Refusing(why, [&] { return exact::ExactK12(m); });
}

}  // namespace studies
