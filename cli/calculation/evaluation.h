// The evaluation of a point (studies/evaluation.h) by the command line's names, and how far the
// fixed rules' values are from the exact ones, as the command line shows it.
#pragma once

#include "cli/output/output_units.h"
#include "core/accuracy.h"
#include "studies/evaluation.h"

namespace cli {

using core::calculation::Result;
using studies::Evaluate;
using studies::ExactValues;
using studies::InfoOf;
using studies::kResultCount;
using studies::kResultInfo;
using studies::Physics;
using studies::PointResult;
using studies::ResultInfo;
using studies::SharedForce;

// How far a fixed-rule value is from the exact one, relative to the exact one; 0 when equal, -1
// for a finite value where the exact one is infinite.
using core::RelativeDifference;

// The difference a user is shown: relative to the exact value, or absolute (fixed - exact, in
// the result's unit) where the exact value is 0 and for the angle, whose difference is taken the
// shorter way round the circle (180 where only one of the two fields is 0 and has no direction,
// an angle given as NaN).
struct Difference {
  bool relative;
  long double value;
};
Difference FixedRulesDifference(Result which, long double fixed, long double exact);

}  // namespace cli
