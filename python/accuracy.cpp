#include "python/accuracy.h"

#include <limits>

#include "core/parallel.h"

namespace package {

void StoreFindings(const std::vector<core::AccuracyFinding>& findings, bool* found,
                   long double* estimates) {
  for (std::size_t kind = 0; kind < kFindingKinds; ++kind) {
    found[kind] = false;
    estimates[kind] = std::numeric_limits<long double>::quiet_NaN();
  }
  for (const core::AccuracyFinding& finding : findings) {
    const auto kind = static_cast<std::size_t>(finding.kind);
    found[kind] = true;
    estimates[kind] = finding.estimate;
  }
}

void FieldFindings(const CheckedSystem& system, const long double* x, const long double* z,
                   const long double* B12x, const long double* B12z, std::size_t count, bool* found,
                   long double* estimates, unsigned threads) {
  ParallelFor(
      count,
      [&](std::size_t i) {
        model::MagnetSystem m = system.m;
        m.x0 = x[i];
        m.z0 = z[i];
        StoreFindings(core::FindFieldAccuracyLimits(m, B12x[i], B12z[i]), found + i * kFindingKinds,
                      estimates + i * kFindingKinds);
      },
      threads);
}

std::vector<std::string> AccuracyLines(const bool* found, const long double* estimates,
                                       std::size_t count, const long double* fixed,
                                       const long double* exact, const char* unit) {
  core::AccuracyNotices notices(unit);
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<core::AccuracyFinding> findings;
    for (std::size_t kind = 0; kind < kFindingKinds; ++kind) {
      if (found[i * kFindingKinds + kind]) {
        findings.push_back(
            {static_cast<core::AccuracyKind>(kind), estimates[i * kFindingKinds + kind]});
      }
    }
    if (exact == nullptr) {
      notices.Add(findings);
      continue;
    }
    const long double* f = fixed + i * 3;
    const long double* e = exact + i * 3;
    const core::MeasuredDifferences measured{core::RelativeDifference(f[0], e[0]),
                                             core::RelativeDifference(f[1], e[1]),
                                             core::RelativeDifference(f[2], e[2])};
    notices.Add(findings, &measured);
  }
  return notices.Lines();
}

}  // namespace package
