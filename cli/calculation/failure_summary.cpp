/*
 * Counts a run's results and, only if there was at least one and all failed, reports the first
 * failure's reason and picks the exit status.
 */
#include "cli/calculation/failure_summary.h"

#include "cli/commands/commands.h"

namespace cli {

void FailureSummary::Add(const PointResult& r, const std::string& where) {
  ++count_;
  if (r.failure) {
    ++failed_;
    fault_ = fault_ || r.failure->fault;
    if (!first_) {
      first_ = r.failure->reason;
      firstWhere_ = where.empty() ? "" : " (" + where + ")";
    }
  }
}

std::optional<int> FailureSummary::Report(std::ostream& err) const {
  if (count_ == 0 || failed_ < count_) {
    return std::nullopt;
  }
  // The singular is made by dropping the last letter, "rows" to "row", so the unit must be a
  // plural in plain s.
  const std::string unit(unit_);
  err << "tovirel-cli: " << command_ << ": "
      << (count_ == 1 ? "its one " + unit.substr(0, unit.size() - 1) + firstWhere_ + " fails: "
                      : "all " + std::to_string(count_) + " " + unit + " fail, the first" +
                            firstWhere_ + " with: ")
      << *first_ << '\n';
  return fault_ ? kExitFault : kExitRefused;
}

}  // namespace cli
