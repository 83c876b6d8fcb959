// libFuzzer target for the field-text reader.
//
// Each input is read under three separators ("." and "," and the two-byte U+066B). A text that
// is accepted must give a finite value whose MessageNumberFormat text is accepted again, and
// reading must leave the floating-point environment as it found it. Any other exception than
// InvalidNumberError escapes and is reported as a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numeric/fp_environment.h"
#include "numeric/number_text.h"

namespace {

void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s: '%s'\n", what, text.c_str());
  std::abort();
}

std::uint16_t X87Status() {
  std::uint16_t status;
  __asm__ __volatile__("fnstsw %0" : "=m"(status));
  return status;
}

void Check(const std::string& text, std::string_view separator) {
  long double value;
  const std::uint16_t controlBefore = numeric::X87ControlWord();
  const std::uint16_t statusBefore = X87Status() & 0x7F;
  const std::uint32_t mxcsrBefore = numeric::SseControlStatus();
  try {
    value = numeric::ParseFieldNumber(text, separator);
  } catch (const numeric::InvalidNumberError&) {
    return;
  }
  if (numeric::X87ControlWord() != controlBefore || (X87Status() & 0x7F) != statusBefore ||
      numeric::SseControlStatus() != mxcsrBefore) {
    Fail("environment changed by reading", text);
  }
  if (!std::isfinite(value)) {
    Fail("accepted a text that is not finite", text);
  }
  const std::string written = numeric::MessageNumberFormat(value, separator);
  try {
    numeric::ParseFieldNumber(written, separator);
  } catch (const numeric::InvalidNumberError&) {
    Fail(("written text not read back: " + written).c_str(), text);
  }
  // Every precision, under the sanitizers; near the top of the range a short text may round
  // beyond it, so these are not read back.
  for (int digits = 1; digits <= 19; ++digits) {
    numeric::FormatGeneralNumber(value, digits, digits % 6, separator);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool initialised = [] {
    numeric::InitFloatingPointEnvironment();
    return true;
  }();
  (void)initialised;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string_view separator : {".", ",", "\u066B"}) {
    Check(text, separator);
  }
  return 0;
}
