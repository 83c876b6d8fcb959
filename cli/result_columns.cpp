#include "cli/result_columns.h"

#include <array>

#include "cli/full_number.h"

namespace cli {
namespace {

// The results that have exact values, by their index in PointResult::value.
constexpr std::array<std::size_t, 4> kWithExact = {0, 1, 2, 4};

long double ExactOf(const ExactValues& e, std::size_t result) {
  switch (result) {
    case 0:
      return e.B12x;
    case 1:
      return e.B12z;
    case 2:
      return e.B12;
    default:
      return e.F12;
  }
}

}  // namespace

std::string ColumnName(const std::string& name, const std::string& unit) {
  return name + " [" + unit + "]";
}

void AppendFixedHeader(std::vector<std::string>& header) {
  for (const ResultInfo& info : kResultInfo) {
    header.push_back(ColumnName(info.name, info.unit));
  }
}

void AppendFixedValues(std::vector<std::string>& row, const PointResult& r) {
  for (std::size_t i = 0; i < kResultCount; ++i) {
    row.push_back(r.error ? "" : FullNumber(r.value[i]));
  }
}

void AppendExactHeader(std::vector<std::string>& header) {
  for (const std::size_t i : kWithExact) {
    header.push_back(ColumnName(std::string("exact ") + kResultInfo[i].name, kResultInfo[i].unit));
  }
  for (const std::size_t i : kWithExact) {
    header.push_back(std::string(kResultInfo[i].name) + " relative difference");
  }
}

void AppendExactValues(std::vector<std::string>& row, const PointResult& r) {
  for (const std::size_t i : kWithExact) {
    row.push_back(r.exact ? FullNumber(ExactOf(*r.exact, i)) : "");
  }
  for (const std::size_t i : kWithExact) {
    row.push_back(r.exact ? FullNumber(RelativeDifference(r.value[i], ExactOf(*r.exact, i))) : "");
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
