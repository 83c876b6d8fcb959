/*
 * Compares the opposing field in each magnet with the coercivity its material has at the given
 * temperature. CoercivityOf supplies the limit or the reason there is none, CheckMagnet picks the
 * ideal or the real-magnet calculation and adapts it to a missing or non-positive limit, and the
 * public checks run it once per magnet. DemagnetisationWarning then turns a finished result into a
 * message.
 */
#include "studies/demagnetisation_check.h"

#include <cmath>
#include <limits>

#include "core/materials.h"
#include "exact/real_demagnetisation.h"
#include "numeric/number_text.h"

namespace studies {
namespace {

MagnetDemagnetisation CheckMagnet(const core::Configuration& c, const model::MagnetSystem& m,
                                  exact::WhichMagnet which, long double temperature,
                                  const RecoilPermeabilities& mu) {
  // Both calculations take the limit as an argument, so the cases below differ only in the Hcj
  // they pass and in what they correct afterwards.
  const auto check = [&](long double Hcj) {
    return mu.Ideal() ? exact::CheckDemagnetisation(m, which, Hcj)
                      : exact::CheckRealDemagnetisation(m, which, Hcj, mu.mur1, mu.mur2);
  };
  const MagnetCoercivity material = CoercivityOf(c, which, temperature);
  MagnetDemagnetisation d{temperature, material.Hcj, material.unknown, std::nullopt};
  // Returning here, after the coercivity lookup, leaves Hcj or its reason filled in even for an
  // unmagnetised magnet.
  if ((which == exact::WhichMagnet::kMagnet1 ? m.Br1 : m.Br2) == 0) {
    return d;
  }
  if (!material.Hcj) {
    // Nothing is past an infinite Hcj: the share and the margins are not reported.
    d.check = check(std::numeric_limits<long double>::infinity());
  } else if (*material.Hcj > 0) {
    d.check = check(*material.Hcj);
  } else {
    // The linear coefficients leave no coercivity: every point opposed at all is past it.
    d.check = check(std::numeric_limits<long double>::min());
    d.check->margin = *material.Hcj - d.check->worstH;
    d.check->marginPercent = std::numeric_limits<long double>::quiet_NaN();
  }
  return d;
}

}  // namespace

MagnetCoercivity CoercivityOf(const core::Configuration& c, exact::WhichMagnet which,
                              long double T) {
  const bool first = which == exact::WhichMagnet::kMagnet1;
  const std::optional<core::Material>& material = first ? c.material1 : c.material2;
  MagnetCoercivity m;
  if (!material) {
    m.unknown =
        std::string(first ? "Br1" : "Br2") + " is a number: give a grade or a material for Hcj";
    return m;
  }
  try {
    m.Hcj = core::CoercivityAt(*material, T);
  } catch (const core::MaterialError& error) {
    // Only a MaterialError becomes a reason; other exceptions pass through to the caller.
    m.unknown = error.what();
  }
  return m;
}

PairDemagnetisationCheck CheckDemagnetisationAt(const core::Configuration& c,
                                                const model::MagnetSystem& m, long double T1,
                                                long double T2, const RecoilPermeabilities& mu) {
  return {CheckMagnet(c, m, exact::WhichMagnet::kMagnet1, T1, mu),
          CheckMagnet(c, m, exact::WhichMagnet::kMagnet2, T2, mu)};
}

PairDemagnetisationCheck CheckDemagnetisation(const core::Configuration& c,
                                              const model::MagnetSystem& m,
                                              const RecoilPermeabilities& mu) {
  return CheckDemagnetisationAt(c, m, c.T1, c.T2, mu);
}

std::string SharePercentText(long double share) {
  const long double percent = 100 * share;
  // A share of 0.0041 is 0.41 percent and gets precision 2; 0.123 is 12.3 and gets 3.
  return numeric::FormatGeneralNumber(percent, percent < 10 ? 2 : 3, 0, ".");
}

std::optional<std::string> DemagnetisationWarning(int magnet, const MagnetDemagnetisation& d) {
  // The negated comparison also drops a NaN share, which a plain <= 0 test would let through.
  if (!d.check || !d.Hcj || !(d.check->sharePastHcj > 0)) {
    return std::nullopt;
  }
  // Only a share of exactly 1 counts as the whole magnet; 0.9999 is still worded as partly
  // demagnetised.
  const bool whole = d.check->sharePastHcj == 1;
  return "magnet " + std::to_string(magnet) + ": " +
         (whole ? std::string("all") : SharePercentText(d.check->sharePastHcj) + " %") +
         " of its volume is past Hcj at " + numeric::MessageNumberFormat(d.temperature, ".") +
         " C: it will be " + (whole ? "demagnetised" : "partly demagnetised");
}

}  // namespace studies
