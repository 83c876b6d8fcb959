#include "numeric/decimal_separator.h"
#include "ui/decimal_separator.h"

#include <atomic>

#include "numeric/number_text.h"

namespace {

std::atomic<char32_t> gDecimalSeparator{U'.'};

}  // namespace

void SetDecimalSeparator(char32_t separator) {
  gDecimalSeparator.store(numeric::Utf8Text(separator) ? separator : U'.',
                          std::memory_order_relaxed);
}

char32_t DecimalSeparator() {
  return gDecimalSeparator.load(std::memory_order_relaxed);
}

std::string DecimalSeparatorText() {
  return *numeric::Utf8Text(DecimalSeparator());
}
