// The accuracy findings for the package: the core's estimates of the field, the force judged
// against the exact one. A point's findings travel in numpy arrays as one flag and one estimate
// (or measured error) per kind of finding (core::AccuracyKind's order).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/accuracy.h"
#include "python/inputs.h"

namespace package {

inline constexpr std::size_t kFindingKinds = core::kAccuracyKinds;

// Stores one point's findings into its kFindingKinds flags and estimates (NaN: no estimate).
void StoreFindings(const std::vector<core::AccuracyFinding>& findings, bool* found,
                   long double* estimates);

// The findings about the field at the points (x[i], z[i]), whose fixed-rule field is
// (B12x[i], B12z[i]); kFindingKinds flags and estimates per point. `threads` 0: one per core.
void FieldFindings(const CheckedSystem& system, const long double* x, const long double* z,
                   const long double* B12x, const long double* B12z, std::size_t count, bool* found,
                   long double* estimates, unsigned threads);

// The command line's notices of `count` points or rows (`unit`) with these findings. With
// `exact`, the notes of the differences of the `fixed` values from the exact ones, three per
// point (B12x, B12z, F12; NaN where not computed).
std::vector<std::string> AccuracyLines(const bool* found, const long double* estimates,
                                       std::size_t count, const long double* fixed,
                                       const long double* exact, const char* unit);

}  // namespace package
