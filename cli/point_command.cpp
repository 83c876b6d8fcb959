// point: one configuration, as the window shows it or in full for scripts.
#include <cmath>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/evaluation.h"
#include "cli/full_number.h"
#include "cli/proximity.h"
#include "cli/result_columns.h"
#include "core/calculation.h"
#include "core/number_text.h"

namespace cli {
namespace {

// A JSON string: quotes, backslashes and control characters escaped, UTF-8 kept.
std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      quoted += "\\u00";
      quoted += kHex[(c >> 4) & 0xF];
      quoted += kHex[c & 0xF];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// JSON has no infinities or not-a-numbers.
std::string JsonNumber(long double value) {
  return std::isfinite(value) ? FullNumber(value) : "null";
}

struct Line {
  std::string name, unit, text;
  long double value;
  std::optional<long double> exact;
};

// The other distance first, then the five results.
std::vector<Line> Lines(const PointResult& r, calculation::DistanceMode mode) {
  const bool gap = mode == calculation::DistanceMode::kGap;
  const long double distance = calculation::OtherDistance(r.m, mode);
  std::vector<Line> lines{
      {gap ? "dZ" : "s", "m", ResultNumberFormat(distance, "."), distance, std::nullopt}};
  for (const ResultInfo& info : kResultInfo) {
    lines.push_back(
        {info.name, info.unit, r.Text(info.which), r.Value(info.which), r.Exact(info.which)});
  }
  return lines;
}

void WriteText(const std::vector<Line>& lines, const PointResult& r, std::ostream& out) {
  for (const Line& line : lines) {
    out << line.name << " = " << line.text << ' ' << line.unit << '\n';
  }
  out << r.verdict << '\n';
  for (const Line& line : lines) {
    if (line.exact) {
      out << "exact " << line.name << " = " << MessageNumberFormat(*line.exact, ".") << ' '
          << line.unit << ", fixed rules' relative difference "
          << ShortNumber(RelativeDifference(line.value, *line.exact)) << '\n';
    }
  }
}

void WriteJson(const std::vector<Line>& lines, const PointResult& r, std::ostream& out) {
  out << "{\n";
  for (const Line& line : lines) {
    out << "  " << JsonString(line.name) << ": {\"value\": " << JsonNumber(line.value)
        << ", \"unit\": " << JsonString(line.unit) << ", \"text\": " << JsonString(line.text);
    if (line.exact) {
      out << ", \"exact\": " << JsonNumber(*line.exact) << ", \"relative_difference\": "
          << JsonNumber(RelativeDifference(line.value, *line.exact));
    }
    out << "},\n";
  }
  out << "  \"verdict\": " << JsonString(r.verdict) << "\n}\n";
}

void WriteCsv(const PointResult& r, calculation::DistanceMode mode, bool exact, std::ostream& out) {
  const bool gap = mode == calculation::DistanceMode::kGap;
  std::vector<std::string> header{ColumnName(gap ? "dZ" : "s", "m")};
  std::vector<std::string> row{FullNumber(calculation::OtherDistance(r.m, mode))};
  AppendResultHeader(header, exact);
  header.push_back("verdict");
  AppendResultValues(row, r, exact);
  row.push_back(r.verdict);
  out << CsvRow(header) << CsvRow(row);
}

}  // namespace

int RunPoint(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const Configuration c = ReadConfiguration(line.inputs, "--");
  const PointResult r = Evaluate(c, line.exact);
  if (r.error) {
    err << *r.error << '\n';
    return r.fault ? kExitFault : kExitRefused;
  }
  switch (line.format) {
    case Format::kText:
      WriteText(Lines(r, c.mode), r, out);
      break;
    case Format::kJson:
      WriteJson(Lines(r, c.mode), r, out);
      break;
    case Format::kCsv:
      WriteCsv(r, c.mode, line.exact, out);
      break;
  }
  ProximityNotices notices;
  notices.Add(r);
  for (const std::string& notice : notices.Lines()) {
    err << notice << '\n';
  }
  return kExitDone;
}

}  // namespace cli
