// A JSON text read into a tree that remembers the line of every value and key, so that a reader of
// a file made by hand can say where a value it refuses stands. Numbers keep their text: a reader
// reads them by the input language's own rules (a JSON number is a number of the window's
// syntax), so that 0.01 in a file gives the bits of the text "0.01".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/reason_error.h"

namespace core::json {

struct Member;

struct Value {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  int line = 0;  // of the value's first character, from 1
  bool boolean = false;
  std::string text;             // a number's text as written, or a string's characters (UTF-8)
  std::vector<Value> items;     // of an array
  std::vector<Member> members;  // of an object, in the file's order

  // The member named `key`, or nullptr.
  const Value* Find(std::string_view key) const;
};

struct Member {
  std::string key;
  int line = 0;  // of the key
  Value value;
};

// "a number", "a text", "an object", ... for messages.
const char* KindName(Value::Kind kind);

// A text that is not JSON, or that nests deeper than kMaxDepth. what() is "line N: reason", the
// reason naming the key whose value was being read ("in the value of "h": ...").
class SyntaxError : public numeric::ReasonError {
 public:
  SyntaxError(int line, const std::string& reason);
  int Line() const { return line_; }

 private:
  int line_;
};

inline constexpr std::size_t kMaxDepth = 64;

// The one value of the text (RFC 8259: blanks around it, nothing else after it; a UTF-8 byte
// order mark before it is skipped). Keys may repeat
// in JSON; here a key given twice in one object is refused, as an input given twice is.
Value Parse(std::string_view text);

}  // namespace core::json
