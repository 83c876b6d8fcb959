/*
 * Paces a long run's output: rows are flushed in batches and a one-line bar is redrawn in place on
 * a terminal. There is no timer. RowWritten and Idle both go through Refresh, which compares one
 * clock reading with the last flush and the last draw, so waiting rows appear only while one of
 * the two keeps being called. Flush alone tests the stream's state, and End comes last, since it
 * flushes whatever the interval held back.
 */
#include "cli/output/live_output.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace cli {
namespace {

constexpr auto kFlushEvery = std::chrono::milliseconds(100);
constexpr auto kDrawEvery = std::chrono::milliseconds(200);
// A run that ends sooner shows no bar at all.
constexpr auto kFirstDraw = std::chrono::milliseconds(500);
constexpr int kBarWidth = 20;

// 1234567 as "1,234,567".
std::string Grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  // Working from the right keeps the positions still to come valid: 1234567 takes a comma at 4,
  // then at 1.
  for (std::size_t at = digits.size(); at > 3; at -= 3) {
    digits.insert(at - 3, ",");
  }
  return digits;
}

std::string Duration(double seconds) {
  // Rounding comes before the choice of form, so 59.6 gives "1 min 00 s" and not "60 s".
  const long s = std::lround(seconds);
  char text[32];
  if (s < 60) {
    std::snprintf(text, sizeof text, "%ld s", s);
  } else if (s < 3600) {
    std::snprintf(text, sizeof text, "%ld min %02ld s", s / 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld h %02ld min", s / 3600, s / 60 % 60);
  }
  return text;
}

std::string Rate(double perSecond) {
  if (perSecond >= 100) {
    return Grouped(static_cast<std::size_t>(std::lround(perSecond)));
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", perSecond);
  return text;
}

}  // namespace

std::string ProgressLine(std::size_t done, std::size_t total, double fraction, double seconds,
                         const char* unit) {
  if (std::isnan(fraction) && total > 0) {
    fraction = static_cast<double>(done) / static_cast<double>(total);
  }
  std::string line;
  if (!std::isnan(fraction)) {
    // Keeps both string lengths below from going negative, as when more rows come than `total`
    // foretold.
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int filled = static_cast<int>(fraction * kBarWidth);
    line = "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "] ";
    char percent[8];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(fraction * 100));
    line += percent;
    line += "  ";
  }
  line += Grouped(done);
  if (total > 0) {
    line += "/" + Grouped(total);
  }
  line += std::string(" ") + unit;
  if (seconds > 0 && done > 0) {
    line += "  " + Rate(static_cast<double>(done) / seconds) + "/s";
    if (!std::isnan(fraction) && fraction > 0 && fraction < 1) {
      // Takes the average pace so far for the rest: 10 s at a fraction of 0.25 leave 30 s.
      line += "  " + Duration(seconds * (1 - fraction) / fraction) + " left";
    }
  }
  return line;
}

LiveOutput::LiveOutput(std::ostream& out, std::ostream* terminal, std::size_t total,
                       const char* unit, std::function<Clock::time_point()> now)
    : out_(out), terminal_(terminal), total_(total), unit_(unit), now_(std::move(now)) {}

void LiveOutput::RowWritten(double fraction) {
  ++done_;
  fraction_ = fraction;
  unflushed_ = true;
  // lastFlush_ starts at the construction time, so without this a quick first row would wait out
  // the interval.
  if (done_ == 1) {
    Flush(now_());
  }
  Refresh();
}

void LiveOutput::Idle() {
  Refresh();
}

void LiveOutput::Flush(Clock::time_point now) {
  out_.flush();
  unflushed_ = false;
  lastFlush_ = now;
  if (!out_) {
    throw OutputError("cannot write the output");
  }
}

void LiveOutput::Refresh() {
  const Clock::time_point now = now_();
  if (unflushed_ && now - lastFlush_ >= kFlushEvery) {
    Flush(now);
  }
  if (terminal_ != nullptr && now - start_ >= kFirstDraw && now - lastDraw_ >= kDrawEvery) {
    const double seconds = std::chrono::duration<double>(now - start_).count();
    *terminal_ << '\r' << ProgressLine(done_, total_, fraction_, seconds, unit_) << "\x1b[K"
               << std::flush;
    drawn_ = true;
    lastDraw_ = now;
  }
}

void LiveOutput::ClearBar() {
  // drawn_ becomes true only where terminal_ is not null, so it serves as the null test too.
  if (drawn_) {
    *terminal_ << "\r\x1b[K" << std::flush;
    drawn_ = false;
  }
}

void LiveOutput::End() {
  ClearBar();
  Flush(now_());
}

}  // namespace cli
