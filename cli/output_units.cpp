/*
 * Gives values held in SI the units chosen for output and joins them with their labels. Conversion
 * moves the decimal exponent in the full-length text instead of multiplying, so the digits stay
 * those of the SI value. The numeric conversion then reads that text back, which keeps a plotted
 * or rounded number in step with the fully printed one.
 */
#include "cli/output_units.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "cli/full_number.h"
#include "core/number_text.h"

namespace cli {

const char* OutputUnits::Unit(Quantity q) const {
  const bool mm = system_ == UnitSystem::kMm;
  switch (q) {
    case Quantity::kLength:
      return mm ? "mm" : "m";
    case Quantity::kInduction:
      return mm ? "mT" : "T";
    case Quantity::kAngle:
      return "deg";
    case Quantity::kForce:
      return "N";
    case Quantity::kStiffness:
      return mm ? "N/mm" : "N/m";
    case Quantity::kTemperature:
      return "C";
    case Quantity::kMass:
      return "kg";
    case Quantity::kFrequency:
      return "Hz";
  }
  return "";
}

// Places the decimal point moves from SI: 0.02 m with a shift of 3 is 20 mm. It must agree with
// Unit: a quantity missing from both switches would get an empty unit and no shift.
int OutputUnits::DecimalShift(Quantity q) const {
  if (system_ == UnitSystem::kSi) {
    return 0;
  }
  switch (q) {
    case Quantity::kLength:
    case Quantity::kInduction:
      return 3;
    case Quantity::kStiffness:
      return -3;
    case Quantity::kAngle:
    case Quantity::kForce:
    case Quantity::kTemperature:
    case Quantity::kMass:
    case Quantity::kFrequency:
      return 0;
  }
  return 0;
}

std::string OutputUnits::Full(Quantity q, long double si) const {
  std::string text = FullNumber(si);
  const int shift = DecimalShift(q);
  const std::size_t e = text.find('e');
  if (shift == 0 || e == std::string::npos || si == 0) {
    return text;  // SI, not finite, or zero
  }
  // With a shift of 3, "1.25e-02" has its exponent -2 raised to 1 and becomes "1.25e+01"; the
  // mantissa is untouched.
  const int exponent = std::atoi(text.c_str() + e + 1) + shift;
  const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  text.resize(e + 1);
  text += exponent < 0 ? '-' : '+';
  // The exponent keeps at least two digits.
  text += digits.size() < 2 ? "0" + digits : digits;
  return text;
}

long double OutputUnits::Convert(Quantity q, long double si) const {
  if (DecimalShift(q) == 0) {
    return si;
  }
  const std::string text = Full(q, si);
  long double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc()) {
    // Not finite, or beyond the range once converted: the rounded product says which.
    const long double factor = DecimalShift(q) > 0 ? 1000.0L : 0.001L;
    return si * factor;
  }
  return value;
}

std::string OutputUnits::Column(const std::string& name, Quantity q) const {
  return name + " [" + Unit(q) + "]";
}

std::string OutputUnits::Equation(const std::string& name, Quantity q, long double si) const {
  return name + " = " + MessageNumberFormat(Convert(q, si), ".") + " " + Unit(q);
}

std::string OutputUnits::Axis(const std::string& name, Quantity q) const {
  return name + ", " + Unit(q);
}

}  // namespace cli
