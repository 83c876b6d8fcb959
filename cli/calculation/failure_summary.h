// A run of many points or rows in which every one fails: the tool says so and ends non-zero,
// instead of an empty result that looks like success.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "cli/calculation/evaluation.h"

namespace cli {

class FailureSummary {
 public:
  // The command that runs, and what it counts, in the plural: "sweep", "points".
  FailureSummary(const char* command, const char* unit) : command_(command), unit_(unit) {}

  // `where` names the point or row for the summary: "line 7", "x = 0.02 m".
  void Add(const PointResult& r, const std::string& where = "");

  // When every one of at least one point failed: writes the one-line summary on `err` and
  // returns the exit status, 1 when a floating-point fault is among the failures, else 2.
  std::optional<int> Report(std::ostream& err) const;

 private:
  const char* command_;
  const char* unit_;
  std::size_t count_ = 0, failed_ = 0;
  bool fault_ = false;
  std::optional<std::string> first_;  // the first failure's message
  std::string firstWhere_;
};

}  // namespace cli
