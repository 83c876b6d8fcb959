// Texts in JSON output.
#pragma once

#include <string>

namespace cli {

// A JSON string: quotes, backslashes and control characters escaped, UTF-8 kept.
std::string JsonString(const std::string& text);

}  // namespace cli
