/*
 * Decides whether a material's linear temperature laws still describe a magnet at a given
 * temperature, and words the answer. A refusal comes from the Curie temperature, then the
 * remanence, then the coercivity, and the first that fails gives the text. The two warnings are
 * separate questions that the refusal does not ask.
 */
#include "core/temperature_range.h"

#include <cmath>

#include "core/messages.h"
#include "numeric/number_text.h"

namespace core {

std::optional<std::string> TemperatureRefusal(const Material& material, long double T) {
  const auto M = [](long double value) { return numeric::MessageNumberFormat(value, "."); };
  const std::string name = MaterialName(material);
  if (material.Tc && T >= *material.Tc) {
    return M(T) + " C is at or above " + name + "'s Curie temperature, " + M(*material.Tc) +
           " C: it is no magnet there";
  }
  const long double Br = RemanenceAt(material, T);
  // Written as a negated comparison so that NaN is refused as well as 0 and negative values.
  if (!(Br > 0) || !std::isfinite(Br)) {
    return "at " + M(T) + " C the linear temperature coefficient takes " + name +
           "'s remanence to " + M(Br) + " T, which no magnet has";
  }
  // Without a coefficient the coercivity is judged at the reference temperature alone; elsewhere
  // the check is skipped, not failed.
  if (material.Hcj && (material.aHcj || T == kReferenceTemperature)) {
    const long double Hcj = CoercivityAt(material, T);
    if (!(Hcj > 0) || !std::isfinite(Hcj)) {
      return "at " + M(T) + " C the linear temperature coefficient takes " + name +
             "'s coercivity Hcj to " + M(Hcj / 1000) +
             " kA/m: no magnet keeps its magnetisation there";
    }
  }
  return std::nullopt;
}

std::optional<std::string> BelowCoefficientsWarning(std::string_view label,
                                                    const Material& material, long double T) {
  // A missing Tmin gives no warning, nor does T exactly equal to it.
  if (!material.Tmin || !(T < *material.Tmin)) {
    return std::nullopt;
  }
  return std::string(label) + " " + numeric::MessageNumberFormat(T, ".") + " C is below " +
         numeric::MessageNumberFormat(*material.Tmin, ".") + " C, the coldest temperature " +
         MaterialName(material) +
         "'s temperature coefficients are quoted for: its remanence and coercivity there are "
         "extrapolated";
}

std::optional<std::string> AboveWorkingWarning(std::string_view label, const Material& material,
                                               long double T) {
  if (!material.Tmax || !(T > *material.Tmax)) {
    return std::nullopt;
  }
  return WorkingTemperatureWarning(label, MaterialName(material), T, *material.Tmax);
}

}  // namespace core
