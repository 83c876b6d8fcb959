#include "cli/calculation/sweep.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/temperature_range.h"
#include "numeric/number_text.h"
#include "studies/distance_roots.h"

namespace cli {

long double GridValue(long double from, long double to, std::size_t count, std::size_t i) {
  return studies::GridValue(from, to, count, i);
}

std::vector<long double> SweepGrid(long double from, long double to, std::size_t count) {
  std::vector<long double> grid(count);
  for (std::size_t i = 0; i < count; ++i) {
    grid[i] = GridValue(from, to, count, i);
  }
  return grid;
}

core::Configuration AtSweepValue(const core::Configuration& base, SweepVariable variable,
                                 long double value) {
  core::Configuration c = base;
  switch (variable) {
    case SweepVariable::kS:
      c.mode = core::calculation::DistanceMode::kGap;
      c.entered = value;
      break;
    case SweepVariable::kDZ:
      c.mode = core::calculation::DistanceMode::kCentreDistance;
      c.entered = value;
      break;
    case SweepVariable::kX:
      c.m.x0 = value;
      break;
    case SweepVariable::kZ:
      c.m.z0 = value;
      break;
    case SweepVariable::kGap:
    case SweepVariable::kOffset:
      break;  // the magnets stay; the side sweeps take the value themselves
    case SweepVariable::kT1:
    case SweepVariable::kT2:
    case SweepVariable::kT:
      if (variable != SweepVariable::kT2) {
        c.T1 = value;
        c.m.Br1 = core::RemanenceAt(c.material1.value(), value);
      }
      if (variable != SweepVariable::kT1) {
        c.T2 = value;
        c.m.Br2 = core::RemanenceAt(c.material2.value(), value);
      }
      break;
  }
  return c;
}

std::vector<std::string> CheckTemperatureSweep(const core::Configuration& base,
                                               SweepVariable variable, long double from,
                                               long double to) {
  std::vector<std::string> warnings;
  const std::string swept = std::string("sweep ") + SweepVariableName(variable);
  const auto check = [&](const std::optional<core::Material>& material, const char* magnet) {
    if (!material) {
      throw UsageError(swept + ": magnet " + magnet + " has no material: give a grade for --Br" +
                       magnet + " or a --material" + magnet);
    }
    // Linear in T: the ends bound every remanence and coercivity of the range.
    for (const long double T : {from, to}) {
      std::optional<std::string> refusal;
      try {
        refusal = core::TemperatureRefusal(*material, T);
      } catch (const core::MaterialError& error) {
        throw UsageError(swept + ": " + error.what());
      }
      if (refusal) {
        throw UsageError(swept + ": " + *refusal);
      }
    }
    for (const auto& warning :
         {core::BelowCoefficientsWarning(swept + " down to", *material, std::min(from, to)),
          core::AboveWorkingWarning(swept + " up to", *material, std::max(from, to))}) {
      // Both magnets of one grade: said once.
      if (warning && std::find(warnings.begin(), warnings.end(), *warning) == warnings.end()) {
        warnings.push_back(*warning);
      }
    }
  };
  if (variable != SweepVariable::kT2) {
    check(base.material1, "1");
  }
  if (variable != SweepVariable::kT1) {
    check(base.material2, "2");
  }
  return warnings;
}

std::optional<long double> StiffnessAt(const ForceAt* before, const ForceAt& at,
                                       const ForceAt* after) {
  if (!at.force) {
    return std::nullopt;
  }
  const ForceAt& lo = before != nullptr && before->force ? *before : at;
  const ForceAt& hi = after != nullptr && after->force ? *after : at;
  if (&lo == &hi) {
    return std::nullopt;
  }
  const long double slope = -(*hi.force - *lo.force) / (hi.v - lo.v);
  return std::isfinite(slope) ? std::optional(slope) : std::nullopt;
}

}  // namespace cli
