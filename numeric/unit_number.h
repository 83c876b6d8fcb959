// Numbers with units, as the inputs take them: "30mm", "1300 mT", "1.2in". The unit scales the
// decimal text before it is read, so "30mm" gives exactly the bits of "0.03" and "1in" those of
// "0.0254"; without a unit the text is read by the window's own rules, in SI units.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "numeric/quantity.h"
#include "numeric/reason_error.h"

namespace numeric {

// A text that is neither a number nor a number with a unit of its quantity. what() says why,
// quoting the text (shortened when long), without naming the input.
class NumberTextError : public ReasonError {
 public:
  using ReasonError::ReasonError;
};

// Lengths take m, cm, mm, um (also µm) and in; inductions T, mT, G and kG; forces N and kN; masses
// g and kg. Blanks may stand between the number and its unit. The number itself follows the
// window's syntax (an optional sign, digits with an optional ".", an optional exponent), and the
// result is the decimal value times the unit, rounded once to the nearest extended real. Other
// quantities take no unit.
long double ReadNumberWithUnit(std::string_view text, Quantity q);

// The units a quantity takes, for messages and help: "m, cm, mm, um, in".
const char* UnitList(Quantity q);

}  // namespace numeric
