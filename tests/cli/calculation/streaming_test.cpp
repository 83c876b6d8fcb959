// Long runs: results used in order while later ones are calculated, rows written as they come,
// memory bounded whatever the length, a progress bar only where asked for, and a run that stops
// when its output cannot be written.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cli/input/csv.h"
#include "cli/output/live_output.h"
#include "tests/cli/cli_harness.h"

extern char** environ;

namespace cli_test {
namespace {

// ---- Rows flushed as they come, and the progress bar ----

// Counts the flushes that reach the stream's buffer.
class CountingBuffer : public std::stringbuf {
 public:
  int flushes = 0;

 protected:
  int sync() override {
    ++flushes;
    return 0;
  }
};

TEST(LiveOutput, FlushesTheFirstRowAtOnceAndLaterOnesEveryTenthOfASecond) {
  using namespace std::chrono_literals;
  CountingBuffer buffer;
  std::ostream out(&buffer);
  std::ostringstream terminal;
  cli::LiveOutput::Clock::time_point now{};
  cli::LiveOutput live(out, &terminal, 10, "points", [&] { return now; });
  live.RowWritten();
  EXPECT_EQ(buffer.flushes, 1);
  now += 50ms;
  live.RowWritten();
  live.Idle();
  EXPECT_EQ(buffer.flushes, 1);  // the second row waits
  now += 60ms;
  live.Idle();
  EXPECT_EQ(buffer.flushes, 2);   // and comes out while the run waits
  EXPECT_EQ(terminal.str(), "");  // no bar in a run's first half second
  now += 500ms;
  live.RowWritten();
  EXPECT_EQ(terminal.str(), "\r[######--------------]  30%  3/10 points  4.9/s  1 s left\x1b[K");
  live.End();
  EXPECT_TRUE(terminal.str().ends_with("\x1b[K\r\x1b[K"));  // the bar taken off
  EXPECT_EQ(buffer.flushes, 4);
}

TEST(LiveOutput, WritesNoBarWithoutATerminal) {
  using namespace std::chrono_literals;
  std::ostringstream out;
  cli::LiveOutput::Clock::time_point now{};
  cli::LiveOutput live(out, nullptr, 0, "rows", [&] { return now; });
  for (int i = 0; i < 10; ++i) {
    now += 1s;
    out << "row\n";
    live.RowWritten();
  }
  live.End();
  EXPECT_EQ(out.str().size(), 40u);
}

TEST(LiveOutput, ProgressLine) {
  const double kUnknown = NAN;
  EXPECT_EQ(cli::ProgressLine(0, 100'000, kUnknown, 0, "points"),
            "[--------------------]   0%  0/100,000 points");
  EXPECT_EQ(cli::ProgressLine(45'000, 100'000, kUnknown, 9, "points"),
            "[#########-----------]  45%  45,000/100,000 points  5,000/s  11 s left");
  // A batch file: its share read tells the time left, the rows have no total.
  EXPECT_EQ(cli::ProgressLine(1'234'567, 0, 0.25, 100, "rows"),
            "[#####---------------]  25%  1,234,567 rows  12,346/s  5 min 00 s left");
  // From a pipe: only the count and the rate.
  EXPECT_EQ(cli::ProgressLine(12, 0, kUnknown, 4000, "rows"), "12 rows  0.0/s");
  EXPECT_EQ(cli::ProgressLine(10, 10, kUnknown, 7300, "points"),
            "[####################] 100%  10/10 points  0.0/s");
}

// ---- The program's own streams ----

// tovirel-cli started with pipes or files on its standard streams.
class Child {
 public:
  // stdin: a pipe (kept open) when `pipeIn`, else /dev/null; stdout: a pipe when `outFile` is
  // empty, else that file; stderr: `errFile`.
  Child(const std::vector<std::string>& args, bool pipeIn, const std::string& outFile = "",
        const std::string& errFile = "/dev/null") {
    int in[2] = {-1, -1}, out[2] = {-1, -1};
    if ((pipeIn && pipe(in) != 0) || (outFile.empty() && pipe(out) != 0)) {
      throw std::runtime_error("no pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (pipeIn) {
      posix_spawn_file_actions_adddup2(&actions, in[0], 0);
      posix_spawn_file_actions_addclose(&actions, in[1]);
    } else {
      posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    if (outFile.empty()) {
      posix_spawn_file_actions_adddup2(&actions, out[1], 1);
      posix_spawn_file_actions_addclose(&actions, out[0]);
    } else {
      posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_TRUNC, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<std::string> storage{TOVIREL_CLI};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : storage) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, TOVIREL_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    for (const int fd : {in[0], out[1]}) {
      if (fd >= 0) {
        close(fd);
      }
    }
    in_ = in[1];
    out_ = out[0];
    if (spawned != 0) {
      throw std::runtime_error("cannot start " TOVIREL_CLI);
    }
  }
  ~Child() {
    CloseInput();
    if (out_ >= 0) {
      close(out_);
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void Write(const std::string& text) {
    ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void CloseInput() {
    if (in_ >= 0) {
      close(in_);
      in_ = -1;
    }
  }
  // Reads standard output until it holds `lines` lines; gives up after a minute, far longer than
  // a streaming run needs, and returns what came.
  std::string ReadLines(int lines) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::count(read_.begin(), read_.end(), '\n') < lines &&
           std::chrono::steady_clock::now() < deadline) {
      pollfd p{.fd = out_, .events = POLLIN, .revents = 0};
      if (poll(&p, 1, 1000) <= 0) {
        continue;
      }
      char chunk[4096];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) {
        break;
      }
      read_.append(chunk, static_cast<std::size_t>(n));
    }
    return read_;
  }
  bool Running() { return waitpid(pid_, nullptr, WNOHANG) == 0; }
  // Waits for the end: the exit status and the peak memory in kilobytes.
  std::pair<int, long> Wait() {
    int status = 0;
    rusage usage{};
    wait4(pid_, &status, 0, &usage);
    pid_ = -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), usage.ru_maxrss};
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string read_;
};

// A run that would take many minutes to the end.
struct LongRun {
  const char* name;
  std::vector<std::string> args;
};

std::string LongRunName(const testing::TestParamInfo<LongRun>& info) {
  return info.param.name;
}

const auto kLongRuns = testing::Values(
    LongRun{"ForceSweep", {"sweep", "s", "0", "0.02", "100000", "--exact"}},
    LongRun{"FieldSweep", {"sweep", "x", "0", "0.03", "100000", "--exact"}},
    LongRun{"Map", {"map", "0", "0.03", "2000", "-0.03", "0.03", "2000", "--exact"}});

// The first row must come long before the end.
class FirstRowComesAtOnce : public testing::TestWithParam<LongRun> {};

TEST_P(FirstRowComesAtOnce, WhileTheRunGoesOn) {
  Child child(GetParam().args, false);
  const std::string out = child.ReadLines(2);
  ASSERT_GE(std::count(out.begin(), out.end(), '\n'), 2) << out;
  EXPECT_TRUE(child.Running());
}

INSTANTIATE_TEST_SUITE_P(Runs, FirstRowComesAtOnce, kLongRuns, LongRunName);

TEST(Batch, WritesEachRowBeforeTheInputEnds) {
  Child child({"batch", "-"}, true);
  child.Write("s,x\n0.001,0.002\n");
  const std::string first = child.ReadLines(2);
  ASSERT_EQ(std::count(first.begin(), first.end(), '\n'), 2) << first;
  EXPECT_NE(first.find("\n2,"), std::string::npos) << first;
  child.Write("0.002,0.002\n");
  const std::string second = child.ReadLines(3);
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 3) << second;
  child.CloseInput();
  const std::string all = child.ReadLines(4);
  EXPECT_EQ(child.Wait().first, 0);
  EXPECT_EQ(ParseCsv(all).rows.size(), 2u);
}

// One wide line needs no more memory than a short one: its cells past the header are counted,
// not kept, and a line past the bound is refused by its number. Unbounded, a 10 MB line of
// commas took over 500 MB.
TEST(Batch, AWideLineNeedsLittleMemory) {
#if defined(TOVIREL_SANITIZED)  // the program under test is instrumented, not this file
  GTEST_SKIP()
      << "AddressSanitizer's quarantine holds freed memory: the bound is the normal build's";
#endif
  // Written piece by piece: the child's peak counts this process's memory at its start.
  const auto run = [](const std::string& cell, int count) {
    const std::string input = ScratchDir() + "/wide.csv", err = ScratchDir() + "/wide.err";
    {
      std::ofstream file(input);
      file << "s,x\n";
      for (int i = 0; i < count; ++i) {
        file << cell;
      }
      file << "\n0.01,0\n";
    }
    Child child({"batch", input}, false, "/dev/null", err);
    const auto [status, peakKilobytes] = child.Wait();
    std::ifstream in(err);
    return std::make_tuple(status, peakKilobytes,
                           std::string(std::istreambuf_iterator<char>(in), {}));
  };
  const long baseline = std::get<1>(run("0.02,0", 1));
  const struct {
    std::string cell;
    int count;
    int status;
  } cases[] = {{",", 1'000'000, 0}, {",", 10'000'000, 2}, {"0,", 5'000'000, 2}};
  for (const auto& c : cases) {
    const auto [status, peakKilobytes, err] = run(c.cell, c.count);
    EXPECT_LT(peakKilobytes, baseline + 16 * 1024) << c.count << " times " << c.cell;
    EXPECT_EQ(status, c.status) << err;
    if (c.status == 2) {
      EXPECT_NE(err.find(": line 2 is longer than 1048576 bytes\n"), std::string::npos) << err;
    }
  }
}

// A million rows, most of them failing a check at once, so that the run is quick; without
// streaming their records and results alone took several hundred megabytes.
TEST(Batch, AMillionRowsNeedLittleMemory) {
#if defined(TOVIREL_SANITIZED)  // the program under test is instrumented, not this file
  GTEST_SKIP()
      << "AddressSanitizer's quarantine holds freed memory: the bound is the normal build's";
#endif
  const std::string input = ScratchDir() + "/million.csv", output = ScratchDir() + "/million.out";
  {
    std::ofstream file(input);
    file << "D12,s\n";
    for (int i = 0; i < 1'000'000; ++i) {
      file << (i % 10'000 == 0 ? "0.03,0.001\n" : "0.005,0.001\n");
    }
    std::ofstream{output};
  }
  Child child({"batch", input}, false, output);
  const auto [status, peakKilobytes] = child.Wait();
  EXPECT_EQ(status, 0);
  EXPECT_LT(peakKilobytes, 100 * 1024);
  std::ifstream written(output);
  std::size_t lines = 0;
  for (std::string line; std::getline(written, line);) {
    ++lines;
  }
  EXPECT_EQ(lines, 1'000'001u);
}

// Output that cannot be written stops a run at once, with a message and status 1, where
// calculating to the end would take many minutes.
class FullDisk : public testing::TestWithParam<LongRun> {};

TEST_P(FullDisk, StopsTheRun) {
  const std::string err = ScratchDir() + "/full.err";
  Child child(GetParam().args, false, "/dev/full", err);
  EXPECT_EQ(child.Wait().first, 1);
  std::ifstream in(err);
  const std::string message{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(message, "tovirel-cli: cannot write the output\n");
}

INSTANTIATE_TEST_SUITE_P(Runs, FullDisk, kLongRuns, LongRunName);

// A batch from a pipe that stays open: the failed output ends the run at once, without waiting
// for input that may never come.
TEST(FullDisk, StopsABatchWaitingForItsInput) {
  const std::string err = ScratchDir() + "/full-batch.err";
  Child child({"batch", "-"}, true, "/dev/full", err);
  std::string rows = "s,x\n";
  for (int i = 0; i < 5; ++i) {  // few: the failure shows only when the output is flushed
    rows += "0.01,0.002\n";
  }
  child.Write(rows);
  // The input is closed after five seconds at the latest, so that a run that waits still ends.
  std::atomic<bool> ended = false;
  std::thread closer([&] {
    for (int i = 0; i < 250 && !ended; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    child.CloseInput();
  });
  const auto start = std::chrono::steady_clock::now();
  const int status = child.Wait().first;
  const auto waited = std::chrono::steady_clock::now() - start;
  ended = true;
  closer.join();
  EXPECT_EQ(status, 1);
  EXPECT_LT(waited, std::chrono::seconds(3)) << "it waited for input after its output failed";
  std::ifstream in(err);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "tovirel-cli: cannot write the output\n");
}

}  // namespace
}  // namespace cli_test
