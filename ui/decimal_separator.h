// The window's decimal separator: "." until the start-up code sets the one of the user's
// regional settings, and again whenever they change. Used on the user-interface thread only.
#pragma once

#include <string>

// A value that is not a Unicode scalar value (0, a surrogate, above U+10FFFF) sets ".".
void SetDecimalSeparator(char32_t separator);
char32_t DecimalSeparator();

// DecimalSeparator() encoded as UTF-8.
std::string DecimalSeparatorText();
