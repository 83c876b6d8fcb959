// Likeness of names, for saying which known name a misspelt one meant.
#pragma once

#include <string_view>

namespace core {

// Equal but for the letter case of ASCII letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);
// One character inserted, deleted or replaced, or two neighbours swapped, or letter case alone.
bool OneEditApart(std::string_view a, std::string_view b);

}  // namespace core
