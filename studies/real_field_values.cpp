/*
 * Evaluates the real magnets' field at one point and turns a refusal, thrown as an exception, into
 * an empty optional with the exception's text in `why`.
 */
#include "studies/real_field_values.h"

#include <cmath>
#include <exception>
#include <limits>

#include "exact/exact.h"
#include "exact/real_field.h"

namespace studies {

std::optional<RealFieldValue> RealFieldAt(const model::MagnetSystem& m,
                                          const RecoilPermeabilities& mu, long double x,
                                          long double z, std::string* why) {
  try {
    const exact::RealField r = exact::RealB12(m, mu.mur1, mu.mur2, x, z);
    RealFieldValue f;
    f.B12x = r.Bx;
    f.B12z = r.Bz;
    f.B12 = std::hypot(f.B12x, f.B12z);
    // Both components must be 0 for NaN: B12x 0 with B12z 0.2 still has a direction.
    f.Fi12 = f.B12x == 0 && f.B12z == 0 ? std::numeric_limits<long double>::quiet_NaN()
                                        : exact::ExactFi12(f.B12x, f.B12z);
    f.Hx = r.Hx;
    f.Hz = r.Hz;
    return f;
  } catch (const std::exception& error) {
    if (why != nullptr) {
      *why = error.what();
    }
    return std::nullopt;
  }
}

}  // namespace studies
