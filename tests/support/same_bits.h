#pragma once

#include <cstring>

// Whether two long doubles have the same 80 bits of value; the rest of their storage is padding.
inline bool SameBits(long double a, long double b) {
  return std::memcmp(&a, &b, 10) == 0;
}
