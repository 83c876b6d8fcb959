// The units of everything tovirel-cli writes: SI (m, T, N, N/m), with --units mm the workshop's
// (mm, mT, N, N/mm), or with --units in the imperial datasheets' (in, G, lbf, lbf/in). Degrees,
// kilograms and degrees Celsius stay as they are.
#pragma once

#include <string>

#include "numeric/quantity.h"

namespace cli {

using numeric::Quantity;
enum class UnitSystem { kSi, kMm, kIn };

class OutputUnits {
 public:
  explicit OutputUnits(UnitSystem system = UnitSystem::kSi) : system_(system) {}
  UnitSystem system() const { return system_; }

  const char* Unit(Quantity q) const;
  // The SI value in these units, as written in full (Full) and read back: the conversion is a
  // move of the decimal point on the value's 21 digits, not a rounded product; inches, pounds-force
  // and their quotient are the SI value divided by the exact factor (0.0254 m, 4.4482216152605 N),
  // rounded once.
  long double Convert(Quantity q, long double si) const;
  // Like FullNumber, in these units: "2.00000000000000000000e+01" for 0.02 m in mm. Read back
  // with its unit it gives the bits of the SI value.
  std::string Full(Quantity q, long double si) const;
  // The same text written at `out`, which has room for kFullNumberSize characters; returns its
  // end.
  char* WriteFull(char* out, Quantity q, long double si) const;
  // A CSV column's name, "s [mm]", and a chart axis's label, "s, mm".
  std::string Column(const std::string& name, Quantity q) const;
  std::string Axis(const std::string& name, Quantity q) const;
  // A value in a message, "x = 20 mm", with the window's 15 digits.
  std::string Equation(const std::string& name, Quantity q, long double si) const;

 private:
  int DecimalShift(Quantity q) const;            // the power of ten from SI to these units
  long double ImperialFactor(Quantity q) const;  // SI per unit; 0 where a decimal shift does
  UnitSystem system_;
};

}  // namespace cli
