// The decimal separator of the user's regional settings, and a character's UTF-8 text.
#include <langinfo.h>
#include <locale.h>

#include <optional>
#include <string>

#include "numeric/decimal_separator.h"

namespace numeric {

namespace {

bool IsScalarValue(char32_t c) {
  return c != 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// The code point of a text holding exactly one well-formed UTF-8 character.
std::optional<char32_t> SingleUtf8Character(const std::string& text) {
  if (text.empty()) {
    return std::nullopt;
  }
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    length = 1;
    c = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (text.size() != length) {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) {
      return std::nullopt;
    }
    c = (c << 6) | (byte & 0x3F);
  }
  // Reject overlong forms: each length has its smallest code point.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || !IsScalarValue(c)) {
    return std::nullopt;
  }
  return c;
}

}  // namespace

std::optional<std::string> Utf8Text(char32_t c) {
  if (!IsScalarValue(c)) {
    return std::nullopt;
  }
  std::string text;
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
  return text;
}

char32_t RegionalDecimalSeparator() {
  // The locale name "" makes glibc take the name from LC_ALL, LC_NUMERIC and LANG in that order;
  // a separate locale object leaves the process's global locale alone.
  const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) {
    return U'.';
  }
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  const std::string radixText = radix != nullptr ? radix : "";
  freelocale(numeric);
  return SingleUtf8Character(radixText).value_or(U'.');
}

}  // namespace numeric
