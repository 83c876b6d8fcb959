/*
 * Runs the command line for the tests in two ways: inside this process, with string streams
 * standing in for the standard ones, or as a child process whose standard streams are files in the
 * scratch directory. Both give back the same Outcome, so a test can check either alike. ParseCsv
 * then turns the output into rows of text keyed by column name, and Full turns single cells into
 * numbers, as Crossings does while it walks a sweep. The remaining functions build arguments, pick
 * values out of JSON and set up a matching magnet system.
 */
#include "tests/cli/cli_harness.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "charts/chart_files.h"
#include "charts/offscreen_gui.h"
#include "cli/input/csv.h"
#include "cli/run.h"
#include "tests/support/magnet_systems.h"

extern char** environ;

namespace cli_test {
namespace {

// The charts as the program draws them; the test process's application made on first use.
void StartGui() {
  static const charts::OffscreenGui gui;
}

const cli::ChartWriters kChartWriters{
    .line =
        [](const charts::LineChart& chart, const std::string& file) {
          StartGui();
          charts::WriteLineChart(chart, file);
        },
    .map =
        [](const charts::FieldMap& map, const std::string& file) {
          StartGui();
          charts::WriteFieldMap(map, file);
        }};

}  // namespace

Outcome RunInProcess(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  Outcome o;
  o.status = cli::Run(args, in, out, err, kChartWriters);
  o.out = out.str();
  o.err = err.str();
  return o;
}

Outcome RunProgram(const std::vector<std::string>& args, const std::string& input) {
  // Files rather than pipes: nothing to pump while the program runs, and no deadlock.
  const std::string dir = ScratchDir();
  // The names are the same for every run, so each run overwrites the files of the one before; the
  // results are therefore read into the Outcome before returning, and two runs must not overlap.
  const std::string inPath = dir + "/stdin", outPath = dir + "/stdout", errPath = dir + "/stderr";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the child opens it.
  std::ofstream(inPath, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // All strings must be in place before their pointers are taken below, since a later insertion
  // could move them. The first is the program itself, as argv[0].
  std::vector<std::string> argv_storage{TOVIREL_CLI};
  argv_storage.insert(argv_storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_storage) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, TOVIREL_CLI, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns an error number instead of setting errno; pid may only be waited for when
  // it is 0.
  if (spawned != 0) {
    throw std::runtime_error("cannot start " TOVIREL_CLI);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  Outcome o;
  // A child killed by a signal gets the shell's convention: SIGABRT (6) gives 134.
  o.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  o.out = ReadWhole(outPath);
  o.err = ReadWhole(errPath);
  return o;
}

Table ParseCsv(const std::string& text) {
  std::istringstream in(text);
  const std::vector<cli::CsvRecord> records = cli::ReadCsv(in);
  Table table;
  if (records.empty()) {
    return table;
  }
  table.header = records.front().fields;
  // Record 0 is the header, so r also numbers the data rows from 1 in the error message.
  for (std::size_t r = 1; r < records.size(); ++r) {
    if (records[r].fields.size() != table.header.size()) {
      throw std::runtime_error("CSV row " + std::to_string(r) + " has the wrong number of cells");
    }
    std::map<std::string, std::string> row;
    for (std::size_t i = 0; i < table.header.size(); ++i) {
      // With a repeated column name the rightmost cell wins.
      row[table.header[i]] = records[r].fields[i];
    }
    table.rows.push_back(std::move(row));
  }
  return table;
}

long double Full(const std::string& text) {
  if (text.empty()) {
    return std::nanl("");
  }
  long double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses a number with anything after it, such as "5mm".
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::runtime_error("not a number: " + text);
  }
  return value;
}

std::vector<std::pair<long double, long double>> Crossings(const Table& sweep,
                                                           const std::string& var,
                                                           const std::string& value,
                                                           long double target) {
  std::vector<std::pair<long double, long double>> crossings;
  for (std::size_t i = 0; i + 1 < sweep.rows.size(); ++i) {
    const long double f0 = Full(sweep.rows[i].at(value)), f1 = Full(sweep.rows[i + 1].at(value));
    // A value equal to the target counts as not below it, so a rise 3, 5, 7 through 5 gives one
    // interval, the first. Only neighbouring rows are compared: a crossing hidden by an empty cell
    // is not reported.
    if (!std::isnan(f0) && !std::isnan(f1) && (f0 < target) != (f1 < target)) {
      crossings.emplace_back(Full(sweep.rows[i].at(var)), Full(sweep.rows[i + 1].at(var)));
    }
  }
  return crossings;
}

std::string ScratchDir() {
  struct Scratch {
    std::string path =
        (std::filesystem::temp_directory_path() / "tovirel-cli-test-XXXXXX").string();
    Scratch() {
      // mkdtemp writes the final name over the X's in path itself.
      if (mkdtemp(path.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch directory");
      }
    }
    ~Scratch() { std::filesystem::remove_all(path); }
  };
  static const Scratch scratch;
  return scratch.path;
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::string Member(const std::string& json, const std::string& key, std::size_t from) {
  const std::size_t at = json.find("\"" + key + "\": ", from);
  if (at == std::string::npos) {
    return "";
  }
  // The 4 counts two quotes, the colon and the space: in "s": 2 found at 0, the value begins at 5.
  // A string value keeps its quotes.
  const std::size_t begin = at + key.size() + 4;
  return json.substr(begin, json.find_first_of(",\n}", begin) - begin);
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Cylinders(const std::vector<std::string>& more) {
  std::vector<std::string> args{"point", "--D11", "0",    "--D12", "20mm", "--h1", "20mm", "--D21",
                                "0",     "--D22", "20mm", "--h2",  "20mm", "--s",  "2mm"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

model::MagnetSystem CylindersSystem(long double Br1, long double Br2) {
  // The 0.002 is the 2mm gap given in Cylinders; the two must change together.
  model::MagnetSystem m = test_systems::ReferenceCylinders(0.002L, 1, 0, Br2);
  m.Br1 = Br1;
  return m;
}

}  // namespace cli_test
