// The package's calculations over many points or configurations, on every core. Each point gives
// the same bits as the window's Calculate command with the same inputs, whatever the number of
// threads.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "python/inputs.h"

namespace package {

// Where the results go: one element per point; the exact arrays may be null (not wanted).
struct FieldOutputs {
  long double *B12x, *B12z, *B12, *Fi12;
  long double *exactB12x = nullptr, *exactB12z = nullptr, *exactB12 = nullptr, *exactFi12 = nullptr;
};

// The refusal of the point or row with the lowest index.
struct IndexedRefusal {
  std::size_t index;
  Refusal refusal;
};

// The field of `system` at the points (x[i], z[i]), each result kept or lost (NaN) on its own;
// the angle of a field of 0 is NaN, having no direction. A point that fails the window's checks
// (x >= 0) or loses both components to floating-point faults leaves its outputs unspecified;
// the first such point is returned, its message in `style`. `threads` 0: one per core.
std::optional<IndexedRefusal> FieldAtPoints(const CheckedSystem& system, const long double* x,
                                            const long double* z, std::size_t count,
                                            const FieldOutputs& out,
                                            const core::MessageStyle& style, unsigned threads);

// The force of magnet 1 on magnet 2 and, when `exact` is not null, its exact value.
// Throws ArithmeticFault.
long double Force(const CheckedSystem& system, long double* exact);

// A table of configurations: for each input, a column of numbers, a column of given values, or
// nothing (every row takes the initial value). After the inputs, the columns of the magnets'
// materials and temperatures, whose cells may be not given (none for that row); material and T
// give both magnets theirs, and a table gives them beside neither material1/2 nor T1/T2.
struct Column {
  const long double* numbers = nullptr;
  const Given* values = nullptr;  // one per row
};
// material1, material2, T1, T2, then material and T for both magnets.
inline constexpr const auto& kMaterialColumnNames = core::kMaterialColumns;
inline constexpr std::size_t kTableColumnCount = kInputCount + kMaterialColumnNames.size();
inline const char* TableColumnName(std::size_t i) {
  return i < kInputCount ? InputName(i) : kMaterialColumnNames[i - kInputCount];
}
using Columns = std::array<Column, kTableColumnCount>;

// Where each row's real force goes (studies/real_force.h), with the recoil permeabilities it
// takes: the row's materials' mur, 1 for a magnet without one.
struct RealOutputs {
  long double *F12, *mur1, *mur2;
};

// The force of every row; a row that cannot be calculated gets NaN and its message, in `style`.
// `exact` may be null. Unless null, `found` and `estimates` take the accuracy findings about each
// row's force (python/accuracy.h), judged against the exact force (studies/force_accuracy.h),
// none for a row that cannot be calculated. Unless `real` is null, each row's real force too: NaN
// where it cannot be had, the row's message saying why.
void ForcesOfRows(const Columns& columns, std::size_t rows, long double* forces, long double* exact,
                  std::vector<std::optional<std::string>>& messages,
                  const core::MessageStyle& style, unsigned threads, bool* found = nullptr,
                  long double* estimates = nullptr, const RealOutputs* real = nullptr);

}  // namespace package
