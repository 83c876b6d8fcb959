// A chart that could not be written.
#pragma once

#include <stdexcept>

namespace charts {

class ChartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace charts
