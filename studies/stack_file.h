// The reading of a stack of magnets: a JSON file
//   {"magnets": [{"D_in": "0", "D_out": "20mm", "h": "10mm", "Br": "N42", "z": "0mm",
//                 "orient": "up", "T": "20C"}, ...]}
// or a table of the same columns (a front end's rows), each magnet read with the input language
// of every other command (core/inputs.h: units, grades, materials, temperatures) and checked as
// the window checks a magnet; magnets that share volume are refused, the pair named.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/inputs.h"
#include "studies/stack.h"

namespace studies {

// The keys of a magnet, in the order --help lists them.
inline constexpr const char* kStackKeys[] = {"D_in",   "D_out", "h",    "z",    "Br",  "material",
                                             "orient", "T",     "free", "load", "name"};

// One value as a front end gives it: a text, a number's text as written in a file (read like a
// field's text), a number taken as it is, true or false, a material's facts, or nothing (null, a
// missing cell: not given).
struct NumberText {
  std::string text;
};
using StackValue = std::variant<std::monostate, std::string, NumberText, long double, bool,
                                std::vector<core::MaterialFact>>;

// A magnet's entries by key, and where it stands: `where` names it in messages ("line 4" of a
// file, "row 2" of a table), `line` is its line in a file (0 for none), and each entry's own line
// (for a file) names the entry.
struct StackEntry {
  std::string key;
  StackValue value;
  int line = 0;
};
struct StackRecord {
  std::vector<StackEntry> entries;
  int line = 0;
};

// A stack that cannot be read: what() is the whole message, "line 7: magnet 2, "h": ...", or for a
// table "magnet 2, "h": ...".
class StackError : public core::InputError {
 public:
  using core::InputError::InputError;
};

// The most magnets a stack takes: its pairs are computed one by one.
inline constexpr std::size_t kMaxStackMagnets = 1000;

// Reads the magnets in order. Required: D_out, h, z, and Br or material (not both); D_in is 0
// unless given, orient up, T 20 C; free false; load only for a free magnet; name a text. Throws
// StackError for an unknown key (with the key it likely misspells), a value of the wrong kind or
// that cannot be read, a failed check, or an overlap.
Stack ReadStack(const std::vector<StackRecord>& records);

// The JSON text of a file: one object with the key "magnets" holding a list of objects. Throws
// StackError, naming the line and the key, for a text that is not JSON or not of that shape, and
// as ReadStack.
Stack ReadStackJson(std::string_view text);

}  // namespace studies
