/*
 * Computes the field components, magnitude, angle and optional force one step at a time, so that a
 * fault in one is recorded beside its value instead of ending the calculation. The components come
 * first because the magnitude and angle are derived from them and are lost with either. ResultText
 * then reads values and faults together to decide between a number, "0", a phrase and nothing.
 */
#include "core/result_values.h"

#include <cmath>
#include <limits>

#include "numeric/number_text.h"

namespace core {
namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
// The window's zero rules (calculation.cpp).
constexpr long double kComponentRatioZero = 1e-5L;
constexpr long double kAngleZero = 0.001L;

// Runs one step into `value`, or marks the result lost with the step's fault. A NaN that
// raised no condition (a NaN coordinate carried through quietly) is an invalid operation too:
// the window's zero rule meets it as one.
template <class F>
void Step(ResultValues& r, Result which, F&& step) {
  const std::size_t i = ResultValues::Index(which);
  try {
    r.value[i] = numeric::CalculationStep(step);
    if (std::isnan(r.value[i])) {
      r.fault[i] = numeric::ArithmeticFault::Kind::InvalidOperation;
    }
  } catch (const numeric::ArithmeticFault& fault) {
    // The kind is kept beside the NaN because Lost looks at the fault, not at the value.
    r.value[i] = kNaN;
    r.fault[i] = fault.kind();
  }
}

void LoseWith(ResultValues& r, Result which, numeric::ArithmeticFault::Kind kind) {
  r.value[ResultValues::Index(which)] = kNaN;
  r.fault[ResultValues::Index(which)] = kind;
}

}  // namespace

// The Lost tests are needed because a component's fault, not its number, says whether it is known;
// negative zero also compares equal to 0 here.
bool ResultValues::NoDirection() const {
  return !Lost(Result::kB12x) && !Lost(Result::kB12z) && value[Index(Result::kB12x)] == 0 &&
         value[Index(Result::kB12z)] == 0;
}

ResultValues ComputeResultValues(const model::MagnetSystem& m, bool withForce,
                                 const calculation::ForceSource& force) {
  ResultValues r;
  const long double x = m.x0, z = m.z0;
  Step(r, Result::kB12x, [&] { return model::B12x(m, x, z); });
  Step(r, Result::kB12z, [&] { return model::B12z(m, x, z); });
  const long double bx = r[Result::kB12x], bz = r[Result::kB12z];
  // Tests the optional itself, not the kind inside it. When both components are lost, the fault of
  // B12x is the one passed on.
  if (const auto lost = r.Lost(Result::kB12x) ? r.fault[ResultValues::Index(Result::kB12x)]
                                              : r.fault[ResultValues::Index(Result::kB12z)]) {
    LoseWith(r, Result::kB12, *lost);
    LoseWith(r, Result::kFi12, *lost);
  } else {
    Step(r, Result::kB12, [&] { return model::InductionMagnitude(bx, bz); });
    Step(r, Result::kFi12, [&] { return model::InductionAngle(bx, bz); });
    if (r.NoDirection()) {
      // Only the value becomes NaN; no fault is set, so the angle does not count as lost and
      // ResultText can still give its phrase.
      r.value[ResultValues::Index(Result::kFi12)] = kNaN;
    }
  }
  if (withForce) {
    Step(r, Result::kF12, [&] { return force ? force(m) : model::F12(m); });
  }
  return r;
}

std::string ResultText(const ResultValues& values, Result which, std::string_view separator) {
  if (values.Lost(which)) {
    return "";
  }
  const long double value = values[which];
  switch (which) {
    case Result::kB12x:
    case Result::kB12z: {
      // The components can be known while the magnitude's own step failed; with no ratio to judge
      // by, the plain number is written.
      if (values.Lost(Result::kB12)) {
        return numeric::ResultNumberFormat(value, separator);
      }
      const long double b = values[Result::kB12];
      const numeric::MaskedFloatingPointScope
          quiet;  // the ratio's conditions are nobody's fault here
      // Testing b first avoids dividing by 0. A component of 2e-6 in a field of 0.5 has the ratio
      // 4e-6, so it is shown as "0".
      return b == 0 || std::fabs(value / b) <= kComponentRatioZero
                 ? "0"
                 : numeric::ResultNumberFormat(value, separator);
    }
    case Result::kFi12:
      // Must precede the zero rule: the angle is NaN here, which would fail the comparison and be
      // formatted as a number.
      if (values.NoDirection()) {
        return kNoDirectionText;
      }
      return std::fabs(value) <= kAngleZero ? "0" : numeric::ResultNumberFormat(value, separator);
    case Result::kB12:
    case Result::kF12:
      break;
  }
  return numeric::ResultNumberFormat(value, separator);
}

}  // namespace core
