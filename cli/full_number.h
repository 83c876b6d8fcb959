// Numbers written in full for scripts: every value of the extended type read back bit for bit.
#pragma once

#include <cstddef>
#include <string>

namespace cli {

// 21 significant digits in scientific notation, "-1.49930417062848066640e+02", independent of
// the locale and of the C library: the exact value rounded to nearest, ties to even, as printf's
// "%.20Le" writes it; "inf", "-inf" and "nan" for the values that are not finite.
std::string FullNumber(long double value);

// The same text written at `out`, which has room for kFullNumberSize characters; returns its end.
inline constexpr std::size_t kFullNumberSize = 32;
char* WriteFullNumber(char* out, long double value);

// A short text of a relative difference for messages: 3 significant digits, "." separator.
std::string ShortNumber(long double value);

}  // namespace cli
