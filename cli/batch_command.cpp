// batch: one CSV row of results per row of the input file, in parallel, never stopping early.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/failure_summary.h"
#include "cli/full_number.h"
#include "cli/proximity.h"
#include "cli/result_columns.h"
#include "core/parallel.h"

namespace cli {
namespace {

// Rows are calculated a block at a time, so that a long file needs no memory for all results.
constexpr std::size_t kBlockRows = 4096;

void WriteHeader(bool exact, const OutputUnits& units, std::ostream& out) {
  std::vector<std::string> header{"line", units.Column("s", Quantity::kLength),
                                  units.Column("dZ", Quantity::kLength)};
  AppendFixedHeader(header, units);
  header.push_back("verdict");
  if (exact) {
    AppendExactHeader(header, units);
  }
  header.push_back("error");
  out << CsvRow(header);
}

void WriteRow(const BatchRow& input, const PointResult& r, bool exact, const OutputUnits& units,
              std::ostream& out) {
  std::vector<std::string> row{std::to_string(input.line)};
  row.push_back(r.distancesKnown ? units.Full(Quantity::kLength, r.m.s) : "");
  row.push_back(r.distancesKnown ? units.Full(Quantity::kLength, r.m.dZ) : "");
  AppendFixedValues(row, r, units);
  row.push_back(r.verdict);
  if (exact) {
    AppendExactValues(row, r, units);
  }
  row.push_back(r.error.value_or(""));
  out << CsvRow(row);
}

std::vector<BatchRow> ReadRows(const std::string& name, std::istream& in) {
  std::ifstream file;
  if (name != "-") {
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) {
      throw InputError("it is a directory, not a CSV file");
    }
    file.open(name, std::ios::binary);
    if (!file) {
      throw InputError(std::string("cannot open it: ") + std::strerror(errno));
    }
  }
  std::istream& source = name == "-" ? in : file;
  try {
    std::vector<BatchRow> rows = ReadBatch(source);
    if (!source.bad()) {
      return rows;
    }
  } catch (const std::ios_base::failure&) {
    // The library reports a failed read so: the cause is in errno.
  }
  throw InputError(std::string("cannot read it: ") + std::strerror(errno));
}

}  // namespace

int RunBatch(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string& name = line.batchFile;
  std::vector<BatchRow> rows;
  try {
    rows = ReadRows(name, in);
  } catch (const InputError& error) {
    err << "tovirel-cli: " << (name == "-" ? "standard input" : name) << ": " << error.what()
        << '\n';
    return kExitRefused;
  }

  // Each grade's remanence once, however many rows name it.
  std::set<std::string> notes;
  for (const BatchRow& row : rows) {
    if (row.configuration) {
      notes.insert(row.configuration->notes.begin(), row.configuration->notes.end());
    }
  }
  for (const std::string& note : notes) {
    err << "tovirel-cli: " << note << '\n';
  }

  const OutputUnits units(line.units);
  WriteHeader(line.exact, units, out);
  ProximityNotices notices("rows");
  FailureSummary failures("batch", "rows");
  std::vector<PointResult> results;
  for (std::size_t first = 0; first < rows.size(); first += kBlockRows) {
    const std::size_t count = std::min(kBlockRows, rows.size() - first);
    results.assign(count, PointResult{});
    ParallelFor(count, [&](std::size_t i) {
      const BatchRow& row = rows[first + i];
      if (row.configuration) {
        results[i] = Evaluate(*row.configuration, line.exact);
      } else {
        results[i].error = row.error;
      }
    });
    for (std::size_t i = 0; i < count; ++i) {
      WriteRow(rows[first + i], results[i], line.exact, units, out);
      notices.Add(results[i]);
      failures.Add(results[i]);
    }
  }
  for (const std::string& notice : notices.Lines()) {
    err << "tovirel-cli: " << notice << '\n';
  }
  return failures.Report(err).value_or(kExitDone);
}

}  // namespace cli
