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
constexpr std::size_t kRowsAhead = 1024;

// The columns carried through follow "line", in the input's order; --real's follow the exact
// ones, named and ordered as point's.
void WriteHeader(const std::vector<std::string>& extra, bool exact, bool real,
                 const OutputUnits& units, std::ostream& out) {
  std::vector<std::string> header{"line"};
  header.insert(header.end(), extra.begin(), extra.end());
  header.push_back(units.Column("s", Quantity::kLength));
  header.push_back(units.Column("dZ", Quantity::kLength));
  AppendFixedHeader(header, units);
  header.push_back("verdict");
  if (exact) {
    AppendExactHeader(header, units);
  }
  if (real) {
    header.push_back(units.Column("real F12", Quantity::kForce));
    header.push_back("mur1");
    header.push_back("mur2");
  }
  header.push_back("error");
  out << CsvRow(header);
}

// A row's real force that cannot be had leaves its cell empty and says why in the error column,
// after the row's other problems; the mu_r cells stay empty where the row was not calculated.
void WriteRow(const BatchRow& input, const PointResult& r, bool exact, bool real,
              const OutputUnits& units, CsvRowBuffer& row, std::ostream& out) {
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
  std::string problems = r.Problems();
  if (real) {
    if (r.real) {
      AddFull(row, units, Quantity::kForce, r.real->F12);
    } else {
      row.Add("");
    }
    const bool calculated = !r.failure;
    row.Add(calculated ? FullNumber(r.mu.mur1) : "");
    row.Add(calculated ? FullNumber(r.mu.mur2) : "");
    if (!r.realWhy.empty()) {
      problems += (problems.empty() ? "" : "; ") + ("real F12: " + r.realWhy);
    }
  }
  row.Add(problems);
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

namespace {

// The rows on their way, each in slot line % kRowsAhead with its result and how far the file had
// been read when it was taken.
struct Slot {
  BatchRow row;
  PointResult result;
  double fraction = NAN;
};

// Opens the named file (or takes standard input) and reads its header; throws InputError.
void OpenBatch(const std::string& name, std::ifstream& file, std::istream& input,
               std::optional<std::uintmax_t>& size, std::optional<BatchReader>& reader) {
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
}

// The rows of an open batch, read, calculated on the workers and written in their order.
class BatchRows {
 public:
  BatchRows(const CommandLine& line, BatchReader& reader, std::istream& input,
            std::optional<std::uintmax_t> size, std::atomic<bool>& outputFailed, std::ostream& out,
            std::ostream& err)
      : line_(line),
        reader_(reader),
        input_(input),
        size_(size),
        outputFailed_(outputFailed),
        out_(out),
        units_(line.units),
        live_(out, line.progress ? &err : nullptr, 0, "rows"),
        run_(line, err, "batch", "rows"),
        slots_(kRowsAhead) {}

  // Throws InputError for a row that cannot be read; the rows before it stay written.
  void Run() {
    try {
      core::RunInOrder(
          {.take = [&](std::size_t i) { return Take(i); },
           .run = [&](std::size_t i) { Calculate(i); },
           .finish = [&](std::size_t i) { Write(i); },
           .idle = [&] { Watching([&] { live_.Idle(); }); },
           // A regular file never keeps a reader waiting; a pipe may, once its
           // buffered input is read.
           .takeIsReady = [&] { return size_.has_value() || input_.rdbuf()->in_avail() > 0; }},
          kRowsAhead, line_.threads);
    } catch (const core::InputError&) {
      live_.End();
      throw;
    }
    live_.End();
  }

  int Finish() { return run_.Finish(); }

 private:
  bool Take(std::size_t i) {
    std::optional<BatchRow> row = Reading([&] { return reader_.Next(); });
    if (!row) {
      return false;
    }
    Slot& slot = slots_[i % kRowsAhead];
    slot.row = std::move(*row);
    if (size_) {
      slot.fraction = static_cast<double>(reader_.BytesRead()) / static_cast<double>(*size_);
    }
    return true;
  }

  void Calculate(std::size_t i) {
    Slot& slot = slots_[i % kRowsAhead];
    if (slot.row.configuration) {
      if (line_.real) {
        AddRecoilNotes(*slot.row.configuration);  // told with the row's other notes
      }
      slot.result = Evaluate(*slot.row.configuration, PhysicsOf(line_), line_.style);
      studies::JudgeForce(slot.result);  // on the worker
    } else {
      slot.result = PointResult{};
      slot.result.failure = core::Failure{slot.row.error};
    }
  }

  void Write(std::size_t i) {
    const Slot& slot = slots_[i % kRowsAhead];
    if (slot.row.configuration) {
      run_.TellNotes(*slot.row.configuration, &live_);
    }
    WriteRow(slot.row, slot.result, line_.exact || line_.real, line_.real, units_, csvRow_, out_);
    run_.Add(slot.result, "line " + std::to_string(slot.row.line));
    Watching([&] { live_.RowWritten(slot.fraction); });
  }

  // Tells the reader of standard input to stop waiting once the output has failed.
  template <class Use>
  void Watching(const Use& use) {
    try {
      use();
    } catch (const OutputError&) {
      outputFailed_ = true;
      throw;
    }
  }

  const CommandLine& line_;
  BatchReader& reader_;
  std::istream& input_;
  const std::optional<std::uintmax_t> size_;
  std::atomic<bool>& outputFailed_;
  std::ostream& out_;
  const OutputUnits units_;
  LiveOutput live_;
  CommandRun run_;
  std::vector<Slot> slots_;
  CsvRowBuffer csvRow_;
};

}  // namespace

int RunBatch(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string& name = line.batchFile;
  const auto refuse = [&](const core::InputError& error) {
    err << "tovirel-cli: " << (name == "-" ? "standard input" : name) << ": " << error.what()
        << '\n';
    return kExitRefused;
  };
  std::ifstream file;
  std::atomic<bool> outputFailed = false;
  StoppableInput standardInput(STDIN_FILENO, outputFailed);
  std::istream standardStream(&standardInput);
  // The program's own standard input is read through `standardInput`; a stream handed in by a
  // caller is read as it is.
  std::istream& given = &in == &std::cin ? standardStream : in;
  std::optional<BatchReader> reader;
  std::optional<std::uintmax_t> size;
  try {
    OpenBatch(name, file, given, size, reader);
  } catch (const core::InputError& error) {
    return refuse(error);
  }
  for (const std::string& warning : reader->Warnings()) {
    err << "tovirel-cli: " << (name == "-" ? "standard input" : name) << ": " << warning << '\n';
  }
  WriteHeader(reader->ExtraColumns(), line.exact || line.real, line.real, OutputUnits(line.units),
              out);
  BatchRows rows(line, *reader, name == "-" ? given : file, size, outputFailed, out, err);
  try {
    rows.Run();
  } catch (const core::InputError& error) {
    return refuse(error);
  }
  return rows.Finish();
}

}  // namespace cli
