// The program's charts: the charts module (charts/chart_module.h), loaded on the first chart.
#pragma once

#include "cli/chart_writers.h"

namespace cli {

// Owns the module once it is loaded, and ends its Qt application when it goes.
class ChartModule {
 public:
  ChartModule() = default;
  ~ChartModule();
  ChartModule(const ChartModule&) = delete;
  ChartModule& operator=(const ChartModule&) = delete;

  // Writers that load the module when first called; they throw charts::ChartError, with the
  // module's file and the loader's reason, when it cannot be loaded.
  ChartWriters Writers();

 private:
  void Load();

  void* handle_ = nullptr;
};

}  // namespace cli
