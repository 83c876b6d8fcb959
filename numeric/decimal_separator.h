// The decimal separator of the user's regional settings, and the UTF-8 text of one character, in
// which the front ends hand the separator to the number texts (numeric/number_text.h).
#pragma once

#include <optional>
#include <string>

namespace numeric {

// A character encoded as UTF-8; nothing for a code that is not a Unicode scalar value (0, a
// surrogate, above U+10FFFF).
std::optional<std::string> Utf8Text(char32_t c);

// The decimal separator of the user's regional settings: the radix character of the numeric
// locale named by the environment (LC_ALL, then LC_NUMERIC, then LANG). The process's global
// locale is neither read nor changed. Gives "." when that locale cannot be loaded or its radix
// character is not exactly one UTF-8 character.
char32_t RegionalDecimalSeparator();

}  // namespace numeric
