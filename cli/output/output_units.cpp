/*
 * Turns SI values into the chosen output units, as full-length text or as numbers. Imperial
 * lengths, forces and stiffnesses are divided by a factor; the other conversions change the
 * exponent in the value's decimal text. WriteFull holds both ways, Full wraps it, and Convert
 * reads its text back when the point has moved. Unit, ImperialFactor and DecimalShift must agree
 * for each quantity and system, or a number would stand beside the wrong unit.
 */
#include "cli/output/output_units.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "cli/output/full_number.h"
#include "numeric/number_text.h"

namespace cli {

namespace {

// The international inch and pound-force, exactly.
constexpr long double kInch = 0.0254L;
constexpr long double kPoundForce = 4.4482216152605L;

}  // namespace

const char* OutputUnits::Unit(Quantity q) const {
  const bool mm = system_ == UnitSystem::kMm;
  const bool in = system_ == UnitSystem::kIn;
  switch (q) {
    case Quantity::kLength:
      return mm ? "mm" : in ? "in" : "m";
    case Quantity::kInduction:
      return mm ? "mT" : in ? "G" : "T";
    case Quantity::kAngle:
      return "deg";
    case Quantity::kForce:
      return in ? "lbf" : "N";
    case Quantity::kStiffness:
      return mm ? "N/mm" : in ? "lbf/in" : "N/m";
    case Quantity::kTemperature:
      return "C";
    case Quantity::kMass:
      return "kg";
    case Quantity::kFrequency:
      return "Hz";
  }
  return "";
}

long double OutputUnits::ImperialFactor(Quantity q) const {
  if (system_ != UnitSystem::kIn) {
    return 0;
  }
  switch (q) {
    case Quantity::kLength:
      return kInch;
    case Quantity::kForce:
      return kPoundForce;
    case Quantity::kStiffness:
      return kPoundForce / kInch;
    default:
      return 0;
  }
}

// Meant to be asked after ImperialFactor has given 0: for a length in inches this returns 0 too,
// which alone would read as "already SI".
int OutputUnits::DecimalShift(Quantity q) const {
  if (system_ == UnitSystem::kSi) {
    return 0;
  }
  if (system_ == UnitSystem::kIn) {
    return q == Quantity::kInduction ? 4 : 0;  // gauss
  }
  switch (q) {
    case Quantity::kLength:
    case Quantity::kInduction:
      return 3;
    case Quantity::kStiffness:
      // 1000 N/m are 1 N/mm, so the exponent falls by 3.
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
  char text[kFullNumberSize];
  return std::string(text, WriteFull(text, q, si));
}

char* OutputUnits::WriteFull(char* out, Quantity q, long double si) const {
  if (const long double factor = ImperialFactor(q); factor != 0) {
    return WriteFullNumber(out, si / factor);
  }
  // The SI text is written first and its exponent then edited in place: 0.02 m has e-02, and -2 +
  // 3 = 1 makes it e+01 for mm. The digits before the 'e' are not touched.
  char* const end = WriteFullNumber(out, si);
  const int shift = DecimalShift(q);
  char* const e = shift == 0 || si == 0 ? end : std::find(out, end, 'e');
  if (e == end) {
    return end;  // SI, zero, or not finite
  }
  int exponent = 0;
  // from_chars takes no '+', hence the start past the sign, which is applied on the next line.
  std::from_chars(e + 2, end, exponent);  // the digits after the exponent's sign
  exponent = (e[1] == '-' ? -exponent : exponent) + shift;
  e[1] = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  char* digits = e + 2;
  if (magnitude < 10) {
    *digits++ = '0';
  }
  // The exponent may gain or lose a digit (99 + 3 = 102, -100 + 3 = -97), so the end is taken
  // anew.
  return std::to_chars(digits, out + kFullNumberSize, magnitude).ptr;
}

long double OutputUnits::Convert(Quantity q, long double si) const {
  if (const long double factor = ImperialFactor(q); factor != 0) {
    return si / factor;
  }
  if (DecimalShift(q) == 0) {
    return si;
  }
  char text[kFullNumberSize];
  long double value = 0;
  const auto [end, error] = std::from_chars(text, WriteFull(text, q, si), value);
  if (error != std::errc()) {
    // Not finite, or beyond the range once converted: the rounded product says which.
    const int shift = DecimalShift(q);
    // Only shifts of 4, 3 and -3 get here; another one in DecimalShift would need its factor
    // added. from_chars leaves `value` at 0 when out of range, so it can't be returned.
    const long double factor = shift == 4 ? 10000.0L : shift > 0 ? 1000.0L : 0.001L;
    return si * factor;
  }
  return value;
}

std::string OutputUnits::Column(const std::string& name, Quantity q) const {
  return name + " [" + Unit(q) + "]";
}

std::string OutputUnits::Equation(const std::string& name, Quantity q, long double si) const {
  return name + " = " + numeric::MessageNumberFormat(Convert(q, si), ".") + " " + Unit(q);
}

std::string OutputUnits::Axis(const std::string& name, Quantity q) const {
  return name + ", " + Unit(q);
}

}  // namespace cli
