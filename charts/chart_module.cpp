// The module's exported functions: charts/chart_module.h.
#include "charts/chart_module.h"

#include <exception>
#include <memory>

#include "charts/chart_files.h"
#include "charts/offscreen_gui.h"

namespace {

std::unique_ptr<charts::OffscreenGui> gui;

template <class Chart>
bool Write(void (*write)(const Chart&, const std::string&), const Chart& chart,
           const std::string& file, std::string& error) {
  try {
    if (!gui) {
      gui = std::make_unique<charts::OffscreenGui>();
    }
    write(chart, file);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "cannot draw " + file;
  }
  return false;
}

}  // namespace

extern "C" {

bool tovirel_write_line_chart(const charts::LineChart& chart, const std::string& file,
                              std::string& error) {
  return Write(&charts::WriteLineChart, chart, file, error);
}

bool tovirel_write_field_map(const charts::FieldMap& map, const std::string& file,
                             std::string& error) {
  return Write(&charts::WriteFieldMap, map, file, error);
}

void tovirel_stop_charts() {
  gui.reset();
}

}  // extern "C"

// The exported functions have the types that the program looks them up as.
static_assert(std::is_same_v<decltype(tovirel_write_line_chart), charts::WriteLineChartFunction>);
static_assert(std::is_same_v<decltype(tovirel_write_field_map), charts::WriteFieldMapFunction>);
static_assert(std::is_same_v<decltype(tovirel_stop_charts), charts::StopChartsFunction>);
