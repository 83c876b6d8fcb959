// A calculated point counted into the accuracy notices: the field's estimate at its field point,
// its force judged against the exact one (judged here unless a worker did), with its measured
// differences when it has exact values.
#pragma once

#include <vector>

#include "cli/calculation/evaluation.h"
#include "core/accuracy.h"

namespace cli {

inline void AddToNotices(core::AccuracyNotices& notices, const PointResult& point) {
  if (point.failure) {
    notices.AddUnjudged();
    return;
  }
  std::vector<core::AccuracyFinding> findings = core::FindFieldAccuracyLimits(
      point.m, point.Value(Result::kB12x), point.Value(Result::kB12z));
  const std::vector<core::AccuracyFinding> force =
      point.forceFindings ? *point.forceFindings : studies::ForceFindings(point);
  findings.insert(findings.end(), force.begin(), force.end());
  if (!point.exact) {
    notices.Add(findings);
    return;
  }
  const core::MeasuredDifferences measured{
      RelativeDifference(point.Value(Result::kB12x), point.exact->B12x),
      RelativeDifference(point.Value(Result::kB12z), point.exact->B12z),
      RelativeDifference(point.Value(Result::kF12), point.exact->F12)};
  notices.Add(findings, &measured);
}

}  // namespace cli
