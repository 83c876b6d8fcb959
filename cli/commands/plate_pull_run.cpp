/*
 * Works out magnet 1's pull on a plate by way of its mirror image: the checks run on the pair that
 * magnet and image form, with a gap of 0. The exact and the real pull are handed on only when
 * finite. Otherwise the caller gets nothing, and a reason if it passed a string for one.
 */
#include "cli/commands/plate_pull_run.h"

#include <cmath>
#include <exception>

#include "exact/plate_pull.h"
#include "studies/real_force.h"

namespace cli {

std::optional<std::string> PullRefusal(const core::Configuration& c,
                                       const core::MessageStyle& style) {
  // The image pair's checks begin with magnet 1's; its image and gap pass the rest.
  return core::FailedCheckMessage(exact::PlateImagePair(c.m, 0),
                                  core::calculation::DistanceMode::kGap, style);
}

std::optional<long double> PlatePullOf(const core::Configuration& c, long double gap,
                                       std::string* why) {
  try {
    const long double pull = exact::ExactPlatePull(c.m, gap);
    if (std::isfinite(pull)) {
      return pull;
    }
    if (why != nullptr) {
      *why = "the pull is not a finite number";
    }
    return std::nullopt;
  } catch (const std::exception& error) {
    if (why != nullptr) {
      *why = error.what();
    }
    return std::nullopt;
  }
}

long double PlateMur(const core::Configuration& c) {
  return studies::RecoilOf(c).mur1;
}

std::optional<long double> RealPlatePullOf(const core::Configuration& c, long double gap,
                                           std::string* why) {
  // The reason goes to a local string first, so `why` may be null and stays untouched when a pull
  // is returned.
  std::string reason;
  const std::optional<long double> pull = studies::RealPlatePull(c.m, gap, PlateMur(c), &reason);
  if (pull && std::isfinite(*pull)) {
    return pull;
  }
  if (why != nullptr) {
    *why = pull ? "the real pull is not a finite number" : reason;
  }
  return std::nullopt;
}

}  // namespace cli
