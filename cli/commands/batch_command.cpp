// batch: one CSV row of results per row of the input file, in parallel, never stopping early;
// each row written as soon as it and the rows before it are done, the file read as it goes.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/commands/command_run.h"
#include "cli/commands/commands.h"
#include "cli/input/batch.h"
#include "cli/input/csv.h"
#include "cli/output/full_number.h"
#include "cli/output/live_output.h"
#include "cli/output/result_columns.h"
#include "core/inputs.h"
#include "core/parallel.h"

namespace cli {
namespace {

// Rows read ahead of the one awaited: enough to keep every core busy past a slow row, few
// enough that a file of any length needs little memory.
constexpr std::size_t kWindow = 1024;

// The columns carried through follow "line", in the input's order.
void WriteHeader(const std::vector<std::string>& extra, bool exact, const OutputUnits& units,
                 std::ostream& out) {
  std::vector<std::string> header{"line"};
  header.insert(header.end(), extra.begin(), extra.end());
  header.push_back(units.Column("s", Quantity::kLength));
  header.push_back(units.Column("dZ", Quantity::kLength));
  AppendFixedHeader(header, units);
  header.push_back("verdict");
  if (exact) {
    AppendExactHeader(header, units);
  }
  header.push_back("error");
  out << CsvRow(header);
}

void WriteRow(const BatchRow& input, const PointResult& r, bool exact, const OutputUnits& units,
              CsvRowBuffer& row, std::ostream& out) {
  row.Add(std::to_string(input.line));
  for (const std::string& cell : input.extra) {
    row.Add(cell);
  }
  for (const long double distance : {r.m.s, r.m.dZ}) {
    if (r.distancesKnown) {
      AddFull(row, units, Quantity::kLength, distance);
    } else {
      row.Add("");
    }
  }
  AppendFixedValues(row, r, units);
  row.Add(r.verdict);
  if (exact) {
    AppendExactValues(row, r, units);
  }
  row.Add(r.Problems());
  row.WriteTo(out);
}

// Runs `read`, turning the library's report of a failed read into the file's own message.
template <class Read>
auto Reading(const Read& read) {
  try {
    return read();
  } catch (const std::ios_base::failure&) {
    throw core::InputError(std::string("cannot read it: ") + std::strerror(errno));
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

// The process's standard input read so that a reader waiting for more gives up once `stop` is
// set: a run whose output has failed must not wait for input that may never come.
class StoppableInput : public std::streambuf {
 public:
  StoppableInput(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}

 protected:
  int_type underflow() override {
    while (true) {
      if (stop_) {
        throw core::InputError("the output failed");  // never shown: the output's failure is
      }
      pollfd ready{.fd = fd_, .events = POLLIN, .revents = 0};
      const int polled = ::poll(&ready, 1, 100);
      if (polled == 0 || (polled < 0 && errno == EINTR)) {
        continue;
      }
      const ssize_t n = polled < 0 ? -1 : ::read(fd_, buffer_, sizeof buffer_);
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n < 0) {
        throw core::InputError(std::string("cannot read it: ") + std::strerror(errno));
      }
      if (n == 0) {
        return traits_type::eof();
      }
      setg(buffer_, buffer_, buffer_ + n);
      return traits_type::to_int_type(buffer_[0]);
    }
  }

 private:
  int fd_;
  const std::atomic<bool>& stop_;
  char buffer_[65536];
};

}  // namespace

int RunBatch(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string& name = line.batchFile;
  std::ifstream file;
  std::atomic<bool> outputFailed = false;
  StoppableInput standardInput(STDIN_FILENO, outputFailed);
  std::istream standardStream(&standardInput);
  // The program's own standard input is read through `standardInput`; a stream handed in by a
  // caller is read as it is.
  std::istream& input = &in == &std::cin ? standardStream : in;
  std::optional<BatchReader> reader;
  std::optional<std::uintmax_t> size;
  const auto refuse = [&](const core::InputError& error) {
    err << "tovirel-cli: " << (name == "-" ? "standard input" : name) << ": " << error.what()
        << '\n';
    return kExitRefused;
  };
  try {
    if (name != "-") {
      std::error_code error;
      if (std::filesystem::is_directory(name, error)) {
        throw core::InputError("it is a directory, not a CSV file");
      }
      file.open(name, std::ios::binary);
      if (!file) {
        throw core::InputError(std::string("cannot open it: ") + std::strerror(errno));
      }
    }
    size = FileSize(name);
    Reading([&] { reader.emplace(name == "-" ? input : file, size); });
  } catch (const core::InputError& error) {
    return refuse(error);
  }

  const OutputUnits units(line.units);
  for (const std::string& warning : reader->Warnings()) {
    err << "tovirel-cli: " << (name == "-" ? "standard input" : name) << ": " << warning << '\n';
  }
  WriteHeader(reader->ExtraColumns(), line.exact, units, out);
  LiveOutput live(out, line.progress ? &err : nullptr, 0, "rows");
  CommandRun run(line, err, "batch", "rows");
  // The rows on their way, each in slot line % kWindow with its result and how far the file had
  // been read when it was taken.
  struct Slot {
    BatchRow row;
    PointResult result;
    double fraction = NAN;
  };
  std::vector<Slot> slots(kWindow);
  CsvRowBuffer csvRow;
  // A regular file never keeps a reader waiting; a pipe may, once its buffered input is read.
  const auto takeIsReady = [&] {
    return size.has_value() || (name == "-" ? input : file).rdbuf()->in_avail() > 0;
  };
  // Tells the reader of standard input to stop waiting once the output has failed.
  const auto watching = [&](const auto& use) {
    try {
      use();
    } catch (const OutputError&) {
      outputFailed = true;
      throw;
    }
  };
  try {
    core::RunInOrder({.take =
                          [&](std::size_t i) {
                            std::optional<BatchRow> row = Reading([&] { return reader->Next(); });
                            if (!row) {
                              return false;
                            }
                            Slot& slot = slots[i % kWindow];
                            slot.row = std::move(*row);
                            if (size) {
                              slot.fraction = static_cast<double>(reader->BytesRead()) /
                                              static_cast<double>(*size);
                            }
                            return true;
                          },
                      .run =
                          [&](std::size_t i) {
                            Slot& slot = slots[i % kWindow];
                            if (slot.row.configuration) {
                              slot.result =
                                  Evaluate(*slot.row.configuration, PhysicsOf(line), line.style);
                            } else {
                              slot.result = PointResult{};
                              slot.result.error = slot.row.error;
                            }
                          },
                      .finish =
                          [&](std::size_t i) {
                            const Slot& slot = slots[i % kWindow];
                            if (slot.row.configuration) {
                              run.TellNotes(*slot.row.configuration, &live);
                            }
                            WriteRow(slot.row, slot.result, line.exact, units, csvRow, out);
                            run.Add(slot.result, "line " + std::to_string(slot.row.line));
                            watching([&] { live.RowWritten(slot.fraction); });
                          },
                      .idle = [&] { watching([&] { live.Idle(); }); },
                      .takeIsReady = takeIsReady},
                     kWindow, line.threads);
  } catch (const core::InputError& error) {
    live.End();  // the rows before the failed read stay written
    return refuse(error);
  }
  live.End();
  return run.Finish();
}

}  // namespace cli
