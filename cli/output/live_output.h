// What a long run shows while it runs: its rows as they come, and a progress bar on a terminal.
#pragma once

#include <chrono>
#include <cmath>
#include <cstddef>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace cli {

// The progress bar's line: a bar, the share done, the count, the rate and the time left, as in
// "[#########-----------]  45%  4,500/10,000 points  1,234/s  4 s left". `total` 0: not known
// (a batch read from a pipe); `fraction` of the work done when it is known otherwise than by
// counting (a batch file's bytes read), else NaN.
std::string ProgressLine(std::size_t done, std::size_t total, double fraction, double seconds,
                         const char* unit);

// The rows could not be written (a full disk, a closed pipe): the run stops there.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LiveOutput {
 public:
  using Clock = std::chrono::steady_clock;

  // Rows go to `out`; the bar to `terminal` when it is given (nullptr: no bar). `now` tells the
  // time (tests pass their own clock).
  LiveOutput(std::ostream& out, std::ostream* terminal, std::size_t total, const char* unit,
             std::function<Clock::time_point()> now = Clock::now);
  // One more row has been written to `out`: the first is flushed at once, later ones at least
  // every tenth of a second, so that a reader sees them come without a write per row. These
  // and End() throw OutputError when `out` fails.
  void RowWritten(double fraction = NAN);
  // Nothing new has come: flushes what waits, redraws the bar when it is due.
  void Idle();
  // Takes the bar off the terminal before a message; it comes back at the next refresh.
  void ClearBar();
  // Takes the bar off the terminal and flushes the rows, before the run's closing messages.
  void End();

 private:
  void Flush(Clock::time_point now);  // throws OutputError when `out` has failed
  void Refresh();

  std::ostream& out_;
  std::ostream* terminal_;
  std::size_t total_;
  const char* unit_;
  std::function<Clock::time_point()> now_;
  std::size_t done_ = 0;
  double fraction_ = NAN;
  bool unflushed_ = false;
  bool drawn_ = false;
  Clock::time_point start_ = now_(), lastFlush_ = start_, lastDraw_ = start_;
};

}  // namespace cli
