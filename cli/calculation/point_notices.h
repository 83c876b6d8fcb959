// A calculated point counted into the accuracy notices, with its measured differences when it
// has exact values.
#pragma once

#include "cli/calculation/evaluation.h"
#include "core/accuracy.h"

namespace cli {

inline void AddToNotices(core::AccuracyNotices& notices, const PointResult& point) {
  if (point.failure) {
    notices.AddUnjudged();
    return;
  }
  if (!point.exact) {
    notices.Add(point.m, point.Value(Result::kB12x), point.Value(Result::kB12z));
    return;
  }
  const core::MeasuredDifferences measured{
      RelativeDifference(point.Value(Result::kB12x), point.exact->B12x),
      RelativeDifference(point.Value(Result::kB12z), point.exact->B12z),
      RelativeDifference(point.Value(Result::kF12), point.exact->F12)};
  notices.Add(point.m, point.Value(Result::kB12x), point.Value(Result::kB12z), &measured);
}

}  // namespace cli
