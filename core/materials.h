// What a magnet is made of: the datasheet facts of its material and how its remanence and
// coercivity follow its temperature. Grades (core/grades.h) carry these facts; a user material
// gives them as "Br=1.25T,Hcj=900kA/m,aBr=-0.11,aHcj=-0.6,rho=7.5g/cm3".
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "numeric/reason_error.h"

namespace core {

// The reference temperature of datasheet values and of the reversible coefficients (degC).
inline constexpr long double kReferenceTemperature = 20;

struct Material {
  // The grade as its table spells it ("N42SH"), or empty for a user material.
  std::string grade;
  // Remanence at 20 degC (T): the range a datasheet guarantees and the typical value used, for a
  // grade the middle of the range, with the bits of its table text.
  long double BrMin = 0, BrMax = 0, Br = 0;
  // Intrinsic coercivity Hcj, the datasheet's minimum at 20 degC (A/m).
  std::optional<long double> Hcj;
  // Reversible temperature coefficients of Br and Hcj (%/K), from 20 degC.
  std::optional<long double> aBr, aHcj;
  // Maximum working temperature (degC).
  std::optional<long double> Tmax;
  // Curie temperature (degC): at and above it the material is no magnet.
  std::optional<long double> Tc;
  // The coldest temperature the datasheets quote the coefficients for (degC): below it their
  // laws are extrapolated.
  std::optional<long double> Tmin;
  // Recoil permeability (relative).
  std::optional<long double> mur;
  // Density (kg/m^3).
  std::optional<long double> density;
};

// A material that lacks the fact a calculation needs, or a temperature it cannot take. what()
// names the fact ("the material gives no aBr") but not the magnet.
class MaterialError : public numeric::ReasonError {
 public:
  using ReasonError::ReasonError;
};

// Br(T) = Br20 * (1 + aBr / 100 * (T - 20)), evaluated in that order in long double, so that at
// T = 20 it is Br20 with its bits. Throws MaterialError when T is not 20 and aBr is unknown.
long double RemanenceAt(const Material& material, long double T);
// Hcj(T) = Hcj20 * (1 + aHcj / 100 * (T - 20)) in A/m, evaluated like RemanenceAt. Throws
// MaterialError when Hcj is unknown, or aHcj and T is not 20.
long double CoercivityAt(const Material& material, long double T);
// The density (kg/m^3). Throws MaterialError when the material gives none.
long double Density(const Material& material);

// A material's or temperature's text that cannot be read; what() says why without naming the
// input, as numeric::NumberTextError does.
class MaterialTextError : public numeric::ReasonError {
 public:
  using ReasonError::ReasonError;
};

// A temperature with its unit: "80C", "80 C", "80°C", "353.15K", the unit's letter in either case
// ("80c", "353.15k"; kelvin converted exactly, in decimal). The unit is required. Gives degC.
// Throws MaterialTextError for a text without a unit, a bad number, or one at or below absolute
// zero.
long double ReadTemperature(std::string_view text);

// The facts of a user material as a front end gives them: key and value, the value a text with
// its unit or a number in SI units (T, A/m, %/K, degC, kg/m^3; mur a ratio).
using MaterialFact = std::pair<std::string, std::variant<long double, std::string>>;

// Keys: Br (or Brmin and Brmax, whose middle is then Br; Br with both must lie between them),
// Hcj, aBr, aHcj, Tmax, Tc, Tmin, mur, rho. Units: Br in T, mT, G, kG; Hcj in kA/m, A/m, kOe; aBr
// and aHcj in %/K (a bare number too); Tmax, Tc and Tmin in C or K; rho in g/cm3 or kg/m3; mur a
// bare number. Tc must lie above 20 C and above Tmax, Tmin at or below 20 C. Keys are matched
// without regard to letter case; each may come once. Throws MaterialTextError.
Material ReadMaterial(const std::vector<MaterialFact>& facts);
// "Br=1.25T,Hcj=900kA/m,...", or the name of a grade (its facts).
Material ReadMaterial(std::string_view text);

// How a message names a material: "N42", or "the material".
std::string MaterialName(const Material& material);

}  // namespace core
