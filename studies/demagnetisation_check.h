// Will a magnet of the configuration be demagnetised? The exact check of exact/demagnetisation.h
// against each magnet's Hcj at its temperature, as every front end reports it.
#pragma once

#include <optional>
#include <string>

#include "core/inputs.h"
#include "exact/demagnetisation.h"
#include "model/model.h"
#include "studies/real_force.h"

namespace studies {

struct MagnetDemagnetisation {
  // The magnet's temperature (degC).
  long double temperature = core::kReferenceTemperature;
  // Hcj at that temperature (A/m); none where the remanence is a bare number or the material
  // gives no Hcj, and `hcjUnknown` then says why.
  std::optional<long double> Hcj;
  std::string hcjUnknown;
  // None for an unmagnetised magnet (Br = 0), which has nothing to lose. Otherwise worstH,
  // worstX, worstZ and permeance always; sharePastHcj, margin and marginPercent only with Hcj
  // (marginPercent only where Hcj > 0).
  std::optional<exact::Demagnetisation> check;
};

struct PairDemagnetisationCheck {
  MagnetDemagnetisation magnet1, magnet2;
};

// Both magnets of the configuration; `m` is its system with both distances derived, after the
// window's checks have passed. With recoil permeabilities `mu` other than 1, the real magnets'
// check (exact/real_demagnetisation.h), which costs about 400 times as much.
PairDemagnetisationCheck CheckDemagnetisation(const core::Configuration& c,
                                              const model::MagnetSystem& m,
                                              const RecoilPermeabilities& mu = {});

// The same with the magnets at temperatures T1 and T2 (degC) in place of the configuration's
// (a tolerance study's sampled temperature); `m` holds the remanences there.
PairDemagnetisationCheck CheckDemagnetisationAt(const core::Configuration& c,
                                                const model::MagnetSystem& m, long double T1,
                                                long double T2,
                                                const RecoilPermeabilities& mu = {});

// A magnet's Hcj (A/m) at temperature T (degC), or why it has none (`unknown`).
struct MagnetCoercivity {
  std::optional<long double> Hcj;
  std::string unknown;
};
MagnetCoercivity CoercivityOf(const core::Configuration& c, exact::WhichMagnet which,
                              long double T);

// "magnet 2: 12 % of its volume is past Hcj at 80 C: it will be partly demagnetised", where any
// of its volume is; nothing otherwise. `magnet` is 1 or 2.
std::optional<std::string> DemagnetisationWarning(int magnet, const MagnetDemagnetisation& d);

// A share of the volume in percent for messages: "12.3", "0.41", "100".
std::string SharePercentText(long double share);

}  // namespace studies
