#include "cli/full_number.h"

#include <charconv>
#include <cmath>

#include "core/number_text.h"

namespace cli {

std::string FullNumber(long double value) {
  if (std::isnan(value)) {
    return "nan";  // whatever the sign and payload
  }
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 20);
  return error == std::errc() ? std::string(buffer, end) : std::string("nan");
}

std::string ShortNumber(long double value) {
  return FormatGeneralNumber(value, 3, 0, ".");
}

}  // namespace cli
