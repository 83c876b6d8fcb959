#include "cli/output/demagnetisation_text.h"

#include <cmath>

#include "numeric/number_text.h"
#include "studies/demagnetisation_check.h"

namespace cli {
namespace {

// A field strength in kA/m, with the results' 4 digits.
std::string KiloAmperesPerMetre(long double si) {
  return numeric::ResultNumberFormat(si / 1000, ".") + " kA/m";
}

}  // namespace

void WriteMagnetDemagnetisationText(const std::string& name, const std::string& remanence,
                                    const studies::MagnetDemagnetisation& d,
                                    const OutputUnits& units, std::ostream& out) {
  if (!d.check) {
    out << name << ": not magnetised (" << remanence << " = 0), nothing to demagnetise\n";
    return;
  }
  const exact::Demagnetisation& c = *d.check;
  const auto length = [&](long double si) {
    return numeric::ResultNumberFormat(units.Convert(Quantity::kLength, si), ".") + " " +
           units.Unit(Quantity::kLength);
  };
  out << name << " worst H = " << KiloAmperesPerMetre(c.worstH) << " at x = " << length(c.worstX)
      << ", z = " << length(c.worstZ) << '\n';
  if (!d.Hcj) {
    out << name << " Hcj = unknown (" << d.hcjUnknown << ")\n";
  } else {
    out << name << " Hcj = " << KiloAmperesPerMetre(*d.Hcj) << " at "
        << numeric::MessageNumberFormat(d.temperature, ".") << " C\n";
    out << name << " margin = " << KiloAmperesPerMetre(c.margin);
    if (!std::isnan(c.marginPercent)) {
      out << " (" << numeric::ResultNumberFormat(c.marginPercent, ".") << " %)";
    }
    out << '\n'
        << name << " past Hcj = " << studies::SharePercentText(c.sharePastHcj)
        << " % of its volume\n";
  }
  out << name << " Pc = " << numeric::ResultNumberFormat(c.permeance, ".") << '\n';
}

}  // namespace cli
