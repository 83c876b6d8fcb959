// Input text quoted back in a message: short, on one line, every byte visible.
#pragma once

#include <string>
#include <string_view>

namespace numeric {

// At most 40 characters of `text`, "..." in place of the rest; control characters (a NUL byte,
// a line break) and DEL written as \xNN. UTF-8 characters are kept whole.
std::string EchoText(std::string_view text);

}  // namespace numeric
