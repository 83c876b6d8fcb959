/*
 * Reads a JSON text in one pass, by recursive descent, into a tree of Value nodes. Parse drops a
 * byte order mark and hands the rest to Parser, whose ParseValue picks a reader by the first
 * character and recurses through ParseObject and ParseArray. The readers share one position, one
 * line count and the key being read, and leave the position just after what they took. The first
 * error ends the reading with a SyntaxError, so no partial tree is returned.
 */
#include "core/json_document.h"

#include <cctype>
#include <cstdint>

#include "numeric/echo_text.h"

namespace core::json {
namespace {

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Value Document() {
    SkipBlanks();
    if (AtEnd()) {
      Fail("the file holds no JSON value");
    }
    Value value = ParseValue(0);
    SkipBlanks();
    if (!AtEnd()) {
      Fail("more text after the JSON value: " + Quoted());
    }
    return value;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The '\0' at the end matches no token, so callers can test the next character without asking
  // AtEnd first.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
      if (Peek() == '\n') {
        // Lines are counted here alone. That is enough because ParseString refuses a raw line
        // break, so breaks are passed only between tokens.
        ++line_;
      }
      ++pos_;
    }
  }

  // The text at the current place, for messages.
  std::string Quoted() const {
    if (AtEnd()) {
      return "the end of the file";
    }
    std::string_view rest = text_.substr(pos_, 12);
    rest = rest.substr(0, rest.find('\n'));
    return "'" + numeric::EchoText(std::string(rest)) + "'";
  }

  [[noreturn]] void Fail(const std::string& reason) const {
    // line_ is where the reading stopped, after any blanks skipped, which can be below the line
    // that lacks a comma.
    throw SyntaxError(line_, key_.empty() ? reason : "in the value of \"" + key_ + "\": " + reason);
  }

  void Expect(char c, const char* after) {
    SkipBlanks();
    if (Peek() != c) {
      Fail(std::string("expected '") + c + "' " + after + ", found " + Quoted());
    }
    ++pos_;
  }

  Value ParseValue(std::size_t depth) {
    // The outermost value has depth 0, so 64 lists inside one another are read and a value inside
    // the 64th is refused. The test stands before the recursion and so bounds the use of the
    // stack.
    if (depth >= kMaxDepth) {
      Fail("values nested more than " + std::to_string(kMaxDepth) + " deep");
    }
    SkipBlanks();
    Value value;
    value.line = line_;
    const char c = Peek();
    if (c == '{') {
      value.kind = Value::Kind::kObject;
      ParseObject(value, depth);
    } else if (c == '[') {
      value.kind = Value::Kind::kArray;
      ParseArray(value, depth);
    } else if (c == '"') {
      value.kind = Value::Kind::kString;
      value.text = ParseString();
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      value.kind = Value::Kind::kNumber;
      value.text = ParseNumber();
    } else if (Word("true")) {
      value.kind = Value::Kind::kBool;
      value.boolean = true;
    } else if (Word("false")) {
      value.kind = Value::Kind::kBool;
    } else if (Word("null")) {
      value.kind = Value::Kind::kNull;
    } else {
      Fail("expected a value, found " + Quoted());
    }
    return value;
  }

  // Moves on only when the whole word matches, so ParseValue can try one word after another at the
  // same place. In truex the word is taken, and the caller then refuses the x.
  bool Word(std::string_view word) {
    if (text_.substr(pos_, word.size()) != word) {
      return false;
    }
    pos_ += word.size();
    return true;
  }

  void ParseObject(Value& value, std::size_t depth) {
    ++pos_;
    // A value that is an object puts its own keys in key_. Each level restores the outer key after
    // a value, so a later message does not name a key already finished.
    const std::string outerKey = key_;
    SkipBlanks();
    if (Peek() == '}') {
      ++pos_;
      return;
    }
    while (true) {
      SkipBlanks();
      if (Peek() != '"') {
        Fail("expected a key in quotes, found " + Quoted());
      }
      Member member;
      member.line = line_;
      member.key = ParseString();
      for (const Member& earlier : value.members) {
        if (earlier.key == member.key) {
          key_ = outerKey;
          throw SyntaxError(member.line, "\"" + numeric::EchoText(member.key) +
                                             "\" is given twice in one object (first on line " +
                                             std::to_string(earlier.line) + ")");
        }
      }
      key_ = numeric::EchoText(member.key);
      Expect(':', "after the key");
      member.value = ParseValue(depth + 1);
      key_ = outerKey;
      // Built before the move below, which leaves member.key with unspecified content.
      const std::string after = "after the value of \"" + numeric::EchoText(member.key) + "\"";
      value.members.push_back(std::move(member));
      SkipBlanks();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == '}') {
        ++pos_;
        return;
      }
      Fail("expected ',' or '}' " + after + ", found " + Quoted());
    }
  }

  void ParseArray(Value& value, std::size_t depth) {
    ++pos_;
    SkipBlanks();
    if (Peek() == ']') {
      ++pos_;
      return;
    }
    while (true) {
      // key_ is left alone here, so an error in a plain item names the key that holds the list.
      // With ']' right after a comma, ParseValue finds no value and fails.
      value.items.push_back(ParseValue(depth + 1));
      SkipBlanks();
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == ']') {
        ++pos_;
        return;
      }
      Fail("expected ',' or ']' after an item of the list, found " + Quoted());
    }
  }

  unsigned Hex4() {
    unsigned code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Peek();
      if (!std::isxdigit(static_cast<unsigned char>(c))) {
        Fail("\\u needs four hexadecimal digits");
      }
      // Each digit moves the earlier ones up one place of 16: 00e9 gives 0, 0, 14, then 14 * 16 +
      // 9 = 233.
      code = code * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                                   ? c - '0'
                                                   : std::tolower(c) - 'a' + 10);
      ++pos_;
    }
    return code;
  }

  // The first byte's high bits tell the length and each later byte carries six bits: 0xB0 becomes
  // 0xC2 0xB0, since 0xB0 >> 6 is 2 and 0xB0 & 0x3F is 0x30.
  static void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string ParseString() {
    ++pos_;  // the opening quote
    std::string out;
    while (true) {
      if (AtEnd()) {
        Fail("a text in quotes is not closed");
      }
      const char c = text_[pos_++];
      if (c == '"') {
        return out;
      }
      if (static_cast<unsigned char>(c) < 0x20) {
        --pos_;
        Fail(c == '\n' ? "a text in quotes is not closed on its line"
                       : "a control character inside a text in quotes");
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      const char e = Peek();
      // At the end of the text this goes one past it; the default case steps back before Fail uses
      // the position's state.
      ++pos_;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          std::uint32_t code = Hex4();
          if (code >= 0xD800 && code < 0xDC00 && Word("\\u")) {
            const unsigned low = Hex4();
            if (low < 0xDC00 || low >= 0xE000) {
              Fail("\\u: a high surrogate without its low one");
            }
            // Ten bits come from each half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xD800 && code < 0xE000) {
            Fail("\\u: a surrogate without its pair");
          }
          AppendUtf8(out, code);
          break;
        }
        default:
          --pos_;
          Fail("an unknown escape after \\ in a text in quotes");
      }
    }
  }

  std::string ParseNumber() {
    const std::size_t start = pos_;
    const auto digits = [&] {
      const std::size_t first = pos_;
      while (std::isdigit(static_cast<unsigned char>(Peek()))) {
        ++pos_;
      }
      return pos_ > first;
    };
    if (Peek() == '-') {
      ++pos_;
    }
    // A leading 0 stands alone: 01 is read as 0, and the caller then refuses the 1.
    if (Peek() == '0') {
      ++pos_;
    } else if (!digits()) {
      Fail("a number needs digits after '-'");
    }
    if (Peek() == '.') {
      ++pos_;
      if (!digits()) {
        Fail("a number needs digits after its '.'");
      }
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++pos_;
      if (Peek() == '+' || Peek() == '-') {
        ++pos_;
      }
      if (!digits()) {
        Fail("a number needs digits in its exponent");
      }
    }
    if (std::isalpha(static_cast<unsigned char>(Peek())) || Peek() == '_') {
      Fail("a number followed by " + Quoted() + ": a number with a unit goes in quotes (\"10mm\")");
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::string key_;  // whose value is being read, for messages
};

}  // namespace

// A linear search; a tree from Parse has at most one match, since double keys are refused. The
// pointer leads into members and holds only while they are unchanged. A parsed value that is no
// object gives nullptr.
const Value* Value::Find(std::string_view key) const {
  for (const Member& member : members) {
    if (member.key == key) {
      return &member.value;
    }
  }
  return nullptr;
}

const char* KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::kNull:
      return "null";
    case Value::Kind::kBool:
      return "true or false";
    case Value::Kind::kNumber:
      return "a number";
    case Value::Kind::kString:
      return "a text";
    case Value::Kind::kArray:
      return "a list";
    case Value::Kind::kObject:
      return "an object";
  }
  return "";
}

SyntaxError::SyntaxError(int line, const std::string& reason)
    : numeric::ReasonError("line " + std::to_string(line) + ": " + reason), line_(line) {}

Value Parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);  // the byte order mark some editors write before UTF-8
  }
  return Parser(text).Document();
}

}  // namespace core::json
