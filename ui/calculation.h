// The Calculate command without its window: the distance mode, the input checks, the result
// steps with their zero rules, and the verdict. The window and the command-line tool share it,
// so both give the same texts for the same inputs.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/model.h"

namespace calculation {

// What the separation field holds: the gap s between the facing faces, or the distance dZ
// between the centres.
enum class DistanceMode { kGap, kCentreDistance };

// Stores the entered separation into s or dZ and derives the other one. A floating-point fault
// in the derivation raises ArithmeticFault and leaves the derived member unchanged.
void StoreDistance(model::MagnetSystem& m, DistanceMode mode, long double entered);

// The message of the first input check that fails, or nothing when the system can be computed.
std::optional<std::string> FirstFailedCheck(const model::MagnetSystem& m, DistanceMode mode);

// The distance that was not entered, and the caption that names it.
long double OtherDistance(const model::MagnetSystem& m, DistanceMode mode);
const char* OtherDistanceCaption(DistanceMode mode);

enum class Result { kB12x, kB12z, kB12, kFi12, kF12 };

// Receives each result as soon as it is known: its value and the text shown for it ("0" where
// a zero rule applies).
using ResultWriter = std::function<void(Result, long double value, const std::string& text)>;

// Computes the results at the field point (x0, z0) in their fixed order and returns the force.
// Every model call and ratio test is a calculation step: a fault raises ArithmeticFault there,
// after the earlier results have been written.
long double ComputeResults(const model::MagnetSystem& m, const ResultWriter& write);

// The status message that judges the force on magnet 2 and the centre distance.
std::string Verdict(long double force, long double dZ);

inline constexpr const char* kWaitMessage = "Ждите ...";
inline constexpr const char* kReadyMessage = "Готов ...";

}  // namespace calculation
