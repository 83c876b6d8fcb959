// The Calculate command without its window: the distance mode, the input checks, the result
// steps with their zero rules, and the verdict. The window and the command-line tool share it,
// so both give the same texts for the same inputs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/model.h"

namespace core::calculation {

// What the separation field holds: the gap s between the facing faces, or the distance dZ
// between the centres.
enum class DistanceMode { kGap, kCentreDistance };

// Stores the entered separation into s or dZ and derives the other one. A floating-point fault
// in the derivation raises ArithmeticFault and leaves the derived member unchanged.
void StoreDistance(model::MagnetSystem& m, DistanceMode mode, long double entered);

// The message of the first input check that fails, or nothing when the system can be computed.
// Its numbers are written with `separator` as the decimal separator.
std::optional<std::string> FirstFailedCheck(const model::MagnetSystem& m, DistanceMode mode,
                                            std::string_view separator);

// The distance that was not entered.
long double OtherDistance(const model::MagnetSystem& m, DistanceMode mode);

enum class Result { kB12x, kB12z, kB12, kFi12, kF12 };

// Receives each result as soon as it is known: its value and the text shown for it ("0" where
// a zero rule applies).
using ResultWriter = std::function<void(Result, long double value, const std::string& text)>;

// Where ComputeResults takes the force from: the model's F12 when empty. A caller that computes
// many field points of the same magnets passes the force it computed once (or throws the fault
// that computation met): the force does not depend on the field point.
using ForceSource = std::function<long double(const model::MagnetSystem&)>;

// Computes the results at the field point (x0, z0) in their fixed order and returns the force.
// Every model call and ratio test is a calculation step: a fault raises ArithmeticFault there,
// after the earlier results have been written. Texts use `separator` as the decimal separator.
long double ComputeResults(const model::MagnetSystem& m, const ResultWriter& write,
                           std::string_view separator, const ForceSource& force = {});

// The status message that judges the force on magnet 2 and the centre distance.
std::string Verdict(long double force, long double dZ);

// The texts of the input fields when the window opens, with "." as the decimal separator; the
// command-line tool's defaults too.
struct InputTexts {
  const char *D11, *D12, *h1, *Br1, *D21, *D22, *h2, *Br2, *separation, *x0, *z0;
};
inline constexpr InputTexts kInitialInputs{.D11 = "0.01",
                                           .D12 = "0.03",
                                           .h1 = "0.02",
                                           .Br1 = "0.9",
                                           .D21 = "0.01",
                                           .D22 = "0.03",
                                           .h2 = "0.02",
                                           .Br2 = "0.9",
                                           .separation = "0",
                                           .x0 = "0",
                                           .z0 = "0"};

}  // namespace core::calculation
