// batch: one CSV row of results per row of the input file, in parallel, never stopping early;
// each row written as soon as it and the rows before it are done, the file read as it goes.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/failure_summary.h"
#include "cli/full_number.h"
#include "cli/live_output.h"
#include "cli/point_notices.h"
#include "cli/result_columns.h"
#include "core/parallel.h"

namespace cli {
namespace {

// Rows read ahead of the one awaited: enough to keep every core busy past a slow row, few
// enough that a file of any length needs little memory.
constexpr std::size_t kWindow = 1024;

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

// Runs `read`, turning the library's report of a failed read into the file's own message.
template <class Read>
auto Reading(const Read& read) {
  try {
    return read();
  } catch (const std::ios_base::failure&) {
    throw InputError(std::string("cannot read it: ") + std::strerror(errno));
  }
}

// The file's size, when it is a regular file whose size tells how far a run has come.
std::optional<std::uintmax_t> FileSize(const std::string& name) {
  std::error_code error;
  if (name == "-" || !std::filesystem::is_regular_file(name, error)) {
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(name, error);
  return error || size == 0 ? std::nullopt : std::optional(size);
}

}  // namespace

int RunBatch(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string& name = line.batchFile;
  std::ifstream file;
  std::optional<BatchReader> reader;
  const auto refuse = [&](const InputError& error) {
    err << "tovirel-cli: " << (name == "-" ? "standard input" : name) << ": " << error.what()
        << '\n';
    return kExitRefused;
  };
  try {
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
    Reading([&] { reader.emplace(name == "-" ? in : file); });
  } catch (const InputError& error) {
    return refuse(error);
  }

  const OutputUnits units(line.units);
  WriteHeader(line.exact, units, out);
  const std::optional<std::uintmax_t> size = FileSize(name);
  LiveOutput live(out, line.progress ? &err : nullptr, 0, "rows");
  core::AccuracyNotices notices("rows");
  FailureSummary failures("batch", "rows");
  std::set<std::string> notes;  // each grade's remanence is told once, however many rows name it
  // The rows on their way, each in slot line % kWindow with its result and how far the file had
  // been read when it was taken.
  struct Slot {
    BatchRow row;
    PointResult result;
    double fraction = NAN;
  };
  std::vector<Slot> slots(kWindow);
  try {
    RunInOrder({.take =
                    [&](std::size_t i) {
                      std::optional<BatchRow> row = Reading([&] { return reader->Next(); });
                      if (!row) {
                        return false;
                      }
                      Slot& slot = slots[i % kWindow];
                      slot.row = std::move(*row);
                      if (size) {
                        slot.fraction =
                            static_cast<double>(reader->BytesRead()) / static_cast<double>(*size);
                      }
                      return true;
                    },
                .run =
                    [&](std::size_t i) {
                      Slot& slot = slots[i % kWindow];
                      if (slot.row.configuration) {
                        slot.result = Evaluate(*slot.row.configuration, line.exact);
                      } else {
                        slot.result = PointResult{};
                        slot.result.error = slot.row.error;
                      }
                    },
                .finish =
                    [&](std::size_t i) {
                      const Slot& slot = slots[i % kWindow];
                      if (slot.row.configuration) {
                        for (const std::string& note : slot.row.configuration->notes) {
                          if (notes.insert(note).second) {
                            live.ClearBar();
                            err << "tovirel-cli: " << note << '\n';
                          }
                        }
                      }
                      WriteRow(slot.row, slot.result, line.exact, units, out);
                      AddToNotices(notices, slot.result);
                      failures.Add(slot.result, "line " + std::to_string(slot.row.line));
                      live.RowWritten(slot.fraction);
                    },
                .idle = [&] { live.Idle(); }},
               kWindow);
  } catch (const InputError& error) {
    live.End();  // the rows before the failed read stay written
    return refuse(error);
  }
  live.End();
  for (const std::string& notice : notices.Lines()) {
    err << "tovirel-cli: " << notice << '\n';
  }
  return failures.Report(err).value_or(kExitDone);
}

}  // namespace cli
