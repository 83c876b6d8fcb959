// The histogram of a tolerance study's result as a line chart: the bins' outline, and vertical
// lines at the percentiles that the report gives.
#pragma once

#include <string>

#include "charts/line_chart.h"
#include "cli/output_units.h"
#include "core/tolerance.h"

namespace cli {

charts::LineChart HistogramChart(const core::ResultSummary& result, Quantity quantity,
                                 const OutputUnits& units, const std::string& title);

}  // namespace cli
