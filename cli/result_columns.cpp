#include "cli/result_columns.h"

#include "cli/full_number.h"

namespace cli {
std::string ColumnName(const std::string& name, const std::string& unit) {
  return name + " [" + unit + "]";
}

void AppendFixedHeader(std::vector<std::string>& header) {
  for (const ResultInfo& info : kResultInfo) {
    header.push_back(ColumnName(info.name, info.unit));
  }
}

void AppendFixedValues(std::vector<std::string>& row, const PointResult& r) {
  for (const ResultInfo& info : kResultInfo) {
    row.push_back(r.error ? "" : FullNumber(r.Value(info.which)));
  }
}

void AppendExactHeader(std::vector<std::string>& header) {
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact) {
      header.push_back(ColumnName(std::string("exact ") + info.name, info.unit));
    }
  }
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact) {
      header.push_back(std::string(info.name) + " relative difference");
    }
  }
}

void AppendExactValues(std::vector<std::string>& row, const PointResult& r) {
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact) {
      const std::optional<long double> exact = r.Exact(info.which);
      row.push_back(exact ? FullNumber(*exact) : "");
    }
  }
  for (const ResultInfo& info : kResultInfo) {
    if (info.hasExact) {
      const std::optional<long double> exact = r.Exact(info.which);
      row.push_back(exact ? FullNumber(RelativeDifference(r.Value(info.which), *exact)) : "");
    }
  }
}

void AppendResultHeader(std::vector<std::string>& header, bool exact) {
  AppendFixedHeader(header);
  if (exact) {
    AppendExactHeader(header);
  }
}

void AppendResultValues(std::vector<std::string>& row, const PointResult& r, bool exact) {
  AppendFixedValues(row, r);
  if (exact) {
    AppendExactValues(row, r);
  }
}

}  // namespace cli
