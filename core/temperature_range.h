// Where a material's linear temperature laws may be used: a magnet cannot be at or above its
// Curie temperature, nor where the coefficients take its remanence or coercivity to 0 or below;
// below the coldest temperature the datasheets quote the coefficients for, and above the
// maximum working temperature, it can, with a warning.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/materials.h"

namespace core {

// Why a magnet of `material` cannot be at T (degC), as the text that follows its input's name
// ("200 C is ..."); nothing when it can. Throws MaterialError where RemanenceAt does.
std::optional<std::string> TemperatureRefusal(const Material& material, long double T);

// The warning of a temperature below the material's Tmin, or nothing; `label` names the input.
std::optional<std::string> BelowCoefficientsWarning(std::string_view label,
                                                    const Material& material, long double T);
// The warning of a temperature above the material's Tmax, or nothing.
std::optional<std::string> AboveWorkingWarning(std::string_view label, const Material& material,
                                               long double T);

}  // namespace core
