// The result columns shared by every CSV that tovirel-cli writes, named "B12x [T]" and so on,
// in the chosen output units.
#pragma once

#include <string>
#include <vector>

#include "cli/calculation/evaluation.h"
#include "cli/input/csv.h"
#include "cli/output/output_units.h"
#include "studies/exact_values.h"

namespace cli {

// Every result, or the field's alone (a map's points share one force, which it does not write).
enum class Columns { kAll, kField };

// B12x, B12z, B12, Fi12, F12 in full; empty for a point without results.
void AppendFixedHeader(std::vector<std::string>& header, const OutputUnits& units,
                       Columns columns = Columns::kAll);
void AppendFixedValues(CsvRowBuffer& row, const PointResult& r, const OutputUnits& units,
                       Columns columns = Columns::kAll);

// The exact B12x, B12z, B12, Fi12, F12; the fixed rules' relative differences from them (not for
// the angle, and empty where the exact value is 0); their absolute differences, fixed - exact,
// in the results' units (the angle's the shorter way round).
void AppendExactHeader(std::vector<std::string>& header, const OutputUnits& units,
                       Columns columns = Columns::kAll);
void AppendExactValues(CsvRowBuffer& row, const PointResult& r, const OutputUnits& units,
                       Columns columns = Columns::kAll);

// The exact field's columns alone, named as above (exact B12x, B12z, B12, Fi12), for a field
// that has no fixed-rule value beside it (a stack's); Fi12 empty for a field of 0.
void AppendExactFieldHeader(std::vector<std::string>& header, const OutputUnits& units);
void AppendExactFieldValues(CsvRowBuffer& row, const studies::ExactField& field,
                            const OutputUnits& units);

// Both of the above, the exact ones only when asked for.
void AppendResultHeader(std::vector<std::string>& header, bool exact, const OutputUnits& units);
void AppendResultValues(CsvRowBuffer& row, const PointResult& r, bool exact,
                        const OutputUnits& units);

// A value in full in these units (OutputUnits::Full), as the row's next field.
void AddFull(CsvRowBuffer& row, const OutputUnits& units, Quantity q, long double si);

}  // namespace cli
