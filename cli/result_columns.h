// The result columns shared by every CSV that tovirel-cli writes, named "B12x [T]" and so on.
#pragma once

#include <string>
#include <vector>

#include "cli/evaluation.h"

namespace cli {

std::string ColumnName(const std::string& name, const std::string& unit);

// B12x, B12z, B12, Fi12, F12 in full; empty for a point without results.
void AppendFixedHeader(std::vector<std::string>& header);
void AppendFixedValues(std::vector<std::string>& row, const PointResult& r);

// The exact B12x, B12z, B12, F12, then the fixed rules' relative differences from them.
void AppendExactHeader(std::vector<std::string>& header);
void AppendExactValues(std::vector<std::string>& row, const PointResult& r);

// Both of the above, the exact ones only when asked for.
void AppendResultHeader(std::vector<std::string>& header, bool exact);
void AppendResultValues(std::vector<std::string>& row, const PointResult& r, bool exact);

}  // namespace cli
