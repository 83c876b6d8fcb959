/*
 * Compares names regardless of letter case, either whole or allowing one typing slip, by finding
 * the first difference and requiring the remainders to agree.
 */
#include "core/name_match.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace core {
namespace {

char Lower(char c) {
  // tolower is undefined for negative values other than EOF, which a plain char may hold.
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Lower(x) == Lower(y); });
}

bool OneEditApart(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) {
    std::swap(a, b);
  }
  if (a.size() > b.size() + 1) {
    return false;
  }
  std::size_t first = 0;
  while (first < b.size() && Lower(a[first]) == Lower(b[first])) {
    ++first;
  }
  // For "magnet" and "magnt", first is 4; skipping the "e" leaves "t" on both sides.
  if (a.size() != b.size()) {
    return SameIgnoringCase(a.substr(first + 1), b.substr(first));  // a has one more
  }
  if (first == a.size() || SameIgnoringCase(a.substr(first + 1), b.substr(first + 1))) {
    return true;  // letter case alone, or one replaced
  }
  // The length test keeps both first + 1 reads in range.
  return first + 1 < a.size() && Lower(a[first]) == Lower(b[first + 1]) &&
         Lower(a[first + 1]) == Lower(b[first]) &&
         SameIgnoringCase(a.substr(first + 2), b.substr(first + 2));
}

}  // namespace core
