// The charts as a module that tovirel-cli loads with dlopen only when it draws one, so that a run
// without a chart loads no Qt library. No Qt here: the program includes this too.
#pragma once

#include <string>

#include "charts/field_map.h"
#include "charts/line_chart.h"

namespace charts {

// Each writes the chart into the file, starting Qt's offscreen application on first use; on
// failure returns false with the message in `error`. Nothing is thrown across the module's edge.
using WriteLineChartFunction = bool(const LineChart& chart, const std::string& file,
                                    std::string& error);
using WriteFieldMapFunction = bool(const FieldMap& map, const std::string& file,
                                   std::string& error);
// Ends Qt's application, if one was started, before the program's own end.
using StopChartsFunction = void();

// The exported names of the functions above.
inline constexpr char kWriteLineChartSymbol[] = "tovirel_write_line_chart";
inline constexpr char kWriteFieldMapSymbol[] = "tovirel_write_field_map";
inline constexpr char kStopChartsSymbol[] = "tovirel_stop_charts";

}  // namespace charts
