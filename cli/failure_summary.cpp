#include "cli/failure_summary.h"

#include "cli/commands.h"

namespace cli {

void FailureSummary::Add(const PointResult& r) {
  ++count_;
  if (r.error) {
    ++failed_;
    fault_ = fault_ || r.fault;
    if (!first_) {
      first_ = r.error;
    }
  }
}

std::optional<int> FailureSummary::Report(std::ostream& err) const {
  if (count_ == 0 || failed_ < count_) {
    return std::nullopt;
  }
  const std::string unit(unit_);
  err << "tovirel-cli: " << command_ << ": "
      << (count_ == 1 ? "its one " + unit.substr(0, unit.size() - 1) + " fails: "
                      : "all " + std::to_string(count_) + " " + unit + " fail, the first with: ")
      << *first_ << '\n';
  return fault_ ? kExitFault : kExitRefused;
}

}  // namespace cli
