#include "numeric/echo_text.h"

namespace numeric {

std::string EchoText(std::string_view text) {
  constexpr std::size_t kShown = 40;
  std::string echo;
  std::size_t shown = 0;  // characters written
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool continuation = (byte & 0xC0) == 0x80;
    if (!continuation && shown == kShown - 3 && text.size() - i > 3) {
      return echo + "...";
    }
    if (byte < 0x20 || byte == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      echo += "\\x";
      echo += kHex[byte >> 4];
      echo += kHex[byte & 0xF];
    } else {
      echo += text[i];
    }
    shown += continuation ? 0 : 1;
  }
  return echo;
}

}  // namespace numeric
