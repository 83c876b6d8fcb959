// Why a point, a row or a configuration has no result, in one shape for every front end: an
// input that cannot be read or a failed check (its message), or a floating-point fault.
#pragma once

#include <string>

namespace core {

struct Failure {
  std::string reason;  // the message as the front end shows it
  bool fault = false;  // a floating-point fault, not an unreadable input or a failed check
  bool operator==(const Failure&) const = default;
};

}  // namespace core
