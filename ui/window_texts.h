// Texts that the window shows both when it opens and later from a command: written once here.
#pragma once

#include "core/calculation.h"

inline constexpr const char* kReadyMessage = "Готов ...";
inline constexpr const char* kWaitMessage = "Ждите ...";

// The name of the distance that a mode of the separation field holds: the caption of its radio
// button, and of the result field when the other mode is chosen.
inline constexpr const char* DistanceCaption(core::calculation::DistanceMode mode) {
  return mode == core::calculation::DistanceMode::kGap ? "Расстояние между магнитами s, м"
                                                       : "Расстояние между центрами магнитов dZ, м";
}

// The caption of edZ, which shows the distance that was not entered.
inline constexpr const char* OtherDistanceCaption(core::calculation::DistanceMode mode) {
  return DistanceCaption(mode == core::calculation::DistanceMode::kGap
                             ? core::calculation::DistanceMode::kCentreDistance
                             : core::calculation::DistanceMode::kGap);
}
