// The histogram of a tolerance study's result as a line chart: the bins' outline, vertical lines
// at the percentiles that the report gives (their values in the legend), the nominal value and a
// limit.
#pragma once

#include <optional>
#include <string>

#include "charts/line_chart.h"
#include "cli/output/output_units.h"
#include "studies/tolerance.h"

namespace cli {

// nominal: the result at the nominal inputs, where it could be calculated; limit: the line of
// --limit, signed like the result.
charts::LineChart HistogramChart(const studies::ResultSummary& result, Quantity quantity,
                                 const OutputUnits& units, const std::string& title,
                                 std::optional<long double> nominal,
                                 std::optional<long double> limit);

}  // namespace cli
