// The option lists of --help, written from the option table: the usage forms of every command and
// the list of inputs.
#pragma once

#include <string>

namespace cli {

// "  tovirel-cli point [INPUTS] [--format text|json|csv] ...", one form after another, each
// wrapped at 94 characters with its continuation lines indented.
std::string UsageLines();
// "  --D11 0.01     hole diameter of magnet 1 ...", one line for each input option.
std::string InputLines();

}  // namespace cli
