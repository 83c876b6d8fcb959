// Charts drawn with Qt's painter into SVG or PNG files, without a display. The process must
// have a QGuiApplication (the painter needs its fonts): see charts/offscreen_gui.h.
#pragma once

#include <functional>
#include <string>

#include <QPainter>
#include <QSize>

#include "charts/chart_error.h"
#include "charts/field_map.h"
#include "charts/line_chart.h"

namespace charts {

// Axes with ticks and labels, one line per series and a legend. The file's kind follows its
// name's ending: .svg or .png (in any case). Throws ChartError when the file cannot be written.
void WriteLineChart(const LineChart& chart, const std::string& file);

// |B| as colours with a colour bar, field lines, the magnets in section with their poles, the
// unreliable zones hatched. The file's kind follows its name's ending, as for a line chart.
void WriteFieldMap(const FieldMap& map, const std::string& file);

// Any picture of `size` pixels, drawn by `draw`, into an SVG (titled `title`) or PNG file by
// the name's ending. Throws ChartError when the file cannot be written.
void WritePicture(const std::string& file, QSize size, const std::string& title,
                  const std::function<void(QPainter&)>& draw);

}  // namespace charts
