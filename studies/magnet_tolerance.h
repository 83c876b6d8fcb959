// The tolerance study of a magnet pair: which of its inputs vary and by how much, and the sample
// function that calculates the force (and the field at the point) for one set of them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/inputs.h"
#include "studies/physics.h"
#include "studies/tolerance.h"

namespace studies {

// The deviation taken for every length (D11, D12, h1, D21, D22, h2 and the separation) that is
// not given its own: +-0.1 mm.
inline constexpr long double kDefaultLengthTolerance = 0.0001L;

struct MagnetTolerances {
  // +- of an input in SI (m, T), by core::Input; orient1, x and z do not vary. A length not given
  // takes `length`; a remanence not given varies over its grade's range Brmin..Brmax when it
  // names a grade (or has a material), and not otherwise. 0 keeps an input at its nominal value.
  std::array<std::optional<long double>, core::kInputCount> plusMinus{};
  long double length = kDefaultLengthTolerance;
  // The range of temperature (degC) that both magnets share, from..to; nothing: each magnet at
  // its own temperature. Needs each magnet's material and its coefficient aBr.
  std::optional<std::pair<long double, long double>> temperature;
  // How messages name the range, after the prefix: "T-range" (the command line's --T-range).
  std::string temperatureName = "T-range";
  std::string demagnetisationName = "demag";  // how messages name the demagnetisation check
  Distribution distribution = Distribution::kUniform;
  Physics physics = Physics::kExact;  // what the samples are calculated with
  bool field = false;                 // the field at (x, z) beside the force
  // Each magnet's demagnetisation check (studies/demagnetisation_check.h, always the exact
  // field) at the sample's temperature, against its material's Hcj there.
  bool demagnetisation = false;
};

// The results of a study, in this order: F12, then B12x, B12z and B12 when the field is asked,
// then with the demagnetisation check each magnet's margin Hcj - worst H (A/m) and the share of
// its volume past Hcj (0 .. 1).
inline constexpr const char* kToleranceForce = "F12";
inline constexpr std::array<const char*, 3> kToleranceField = {"B12x", "B12z", "B12"};
inline constexpr std::array<const char*, 2> kToleranceMargin = {"margin1", "margin2"};
inline constexpr std::array<const char*, 2> kToleranceShare = {"share1", "share2"};

struct MagnetToleranceStudy {
  // Inputs D11, D12, h1, Br1, D21, D22, h2, Br2, the separation (named s or dZ, as given), and T
  // when a temperature range is given, always in this order so that each keeps its random
  // stream. The remanences are the magnets' values at 20 C when they have a material, converted
  // to the temperature in each sample. seed, samples and threads are left to the caller.
  TolerancePlan plan;
  SampleFunction function;
  // A temperature range that passes below the coldest temperature of a material's coefficients
  // or above its maximum working temperature, each said once.
  std::vector<std::string> warnings;
};

// A magnet's temperature over a study and its nominal remanence there (its 20 C value at the
// temperature): from == to unless a temperature range is given.
struct MagnetTemperature {
  bool material = false;  // without one the remanence is the number given, at any temperature
  long double from = 20, to = 20;             // degC
  std::optional<long double> BrFrom, BrTo;    // T; nothing where the material cannot give it
  std::optional<long double> HcjFrom, HcjTo;  // A/m; nothing where the material gives none
};
std::array<MagnetTemperature, 2> MagnetTemperatures(const core::Configuration& c,
                                                    const MagnetTolerances& t);

// The samples that fall short of a limit on F12, the weakest force a design accepts. The limit
// counts by its size, in the direction of the nominal force (of the median where the nominal
// cannot be calculated): an attracting pair above magnet 1 pulls, F12 < 0, and a weaker pull is
// a larger F12, so its weak side is the upper percentiles; a repelling pair's is the lower.
struct ForceLimit {
  long double limit = 0;   // signed like the force: the line on the histogram
  bool weakAbove = false;  // the weak side: F12 above the limit
  bool attract = false;    // the verdict's rule: F12 < 0 with dZ > 0, or F12 > 0 with dZ < 0
  std::uint64_t beyond = 0, samples = 0;  // the calculated samples, and those beyond the limit
  long double share = 0;                  // beyond / samples
  // At most the share of an outer percentile (0.135 %) is beyond the limit: the weak-side
  // 3-sigma percentile meets it.
  bool pass = false;
};
inline constexpr long double kLimitShare = 0.00135L;
// dZ: the nominal centre distance, which with the force's sign says whether the pair attracts.
ForceLimit CheckForceLimit(const SampleBlock& block, const ToleranceReport& report,
                           long double limit, long double dZ);

// Throws InputError, naming the input as `prefix` + its name, for a negative or infinite
// deviation, a temperature range without a magnet's material or its aBr, or reaching a
// temperature that a material cannot take (core::TemperatureRefusal), or a remanence range that
// a magnet without a material cannot have; with the demagnetisation check, naming `prefix` +
// `demagnetisationName`, for a magnet without Hcj or not magnetised.
MagnetToleranceStudy PlanMagnetTolerance(const core::Configuration& c, const MagnetTolerances& t,
                                         const std::string& prefix);

}  // namespace studies
