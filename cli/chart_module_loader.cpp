#include "cli/chart_module_loader.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "charts/chart_error.h"
#include "charts/chart_module.h"

namespace cli {
namespace {

// The module's place relative to the program's folder, the same in the build tree and installed
// (TOVIREL_CHARTS_MODULE, set by the build).
std::string ModulePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return (program.parent_path() / TOVIREL_CHARTS_MODULE).lexically_normal().string();
}

// Draws with the module's function `name`, of type Function.
template <class Function, class Chart>
void Draw(void* handle, const char* name, const Chart& chart, const std::string& file) {
  void* symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    throw charts::ChartError("cannot draw charts: " + ModulePath() + " has no " + name);
  }
  std::string error;
  if (!reinterpret_cast<Function*>(symbol)(chart, file, error)) {
    throw charts::ChartError(error);
  }
}

}  // namespace

ChartModule::~ChartModule() {
  if (handle_ != nullptr) {
    if (void* stop = dlsym(handle_, charts::kStopChartsSymbol)) {
      reinterpret_cast<charts::StopChartsFunction*>(stop)();
    }
    // Not closed: Qt's libraries keep handlers that may run until the process ends.
  }
}

void ChartModule::Load() {
  if (handle_ != nullptr) {
    return;
  }
  const std::string path = ModulePath();
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    throw charts::ChartError("cannot draw charts: the charts module cannot be loaded: " +
                             std::string(reason != nullptr ? reason : path));
  }
}

ChartWriters ChartModule::Writers() {
  return {.line =
              [this](const charts::LineChart& chart, const std::string& file) {
                Load();
                Draw<charts::WriteLineChartFunction>(handle_, charts::kWriteLineChartSymbol, chart,
                                                     file);
              },
          .map =
              [this](const charts::FieldMap& map, const std::string& file) {
                Load();
                Draw<charts::WriteFieldMapFunction>(handle_, charts::kWriteFieldMapSymbol, map,
                                                    file);
              }};
}

}  // namespace cli
