// The demagnetisation check's CSV columns, for point and sweep with --demag: for each magnet its
// worst opposing field and margin (A/m, whatever the output units) and the share of its volume
// past Hcj.
#pragma once

#include <string>
#include <vector>

#include "cli/csv.h"
#include "cli/evaluation.h"

namespace cli {

void AppendDemagnetisationHeader(std::vector<std::string>& header);
// Empty cells for a point without the check, and for the margin and the share of a magnet whose
// Hcj is unknown.
void AppendDemagnetisationValues(CsvRowBuffer& row, const PointResult& r);

}  // namespace cli
