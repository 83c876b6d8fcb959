// What pull and sweep gap share: magnet 1's checks and its pull on the ideal plate.
#pragma once

#include <optional>
#include <string>

#include "core/inputs.h"
#include "core/messages.h"

namespace cli {

// What the ideal plate leaves out, as the outputs say it.
inline constexpr const char* kIdealPlate =
    "ideal (infinitely permeable, unsaturated, infinitely thick): a real plate pulls less";

// The first of magnet 1's checks that fails, in the messages' style, or nothing.
std::optional<std::string> PullRefusal(const core::Configuration& c,
                                       const core::MessageStyle& style);

// The exact pull (N) at the gap; nothing where the exact physics refuses it (`why` says why).
std::optional<long double> PlatePullOf(const core::Configuration& c, long double gap,
                                       std::string* why);

// Magnet 1's recoil permeability mu_r (1 for a bare remanence number), its image's alike.
long double PlateMur(const core::Configuration& c);

// The real magnet's pull (N) at the gap (studies::RealPlatePull), with PlateMur; nothing where
// the recoil correction gives nothing (`why` says why).
std::optional<long double> RealPlatePullOf(const core::Configuration& c, long double gap,
                                           std::string* why);

}  // namespace cli
