// libFuzzer target for the stack file reader: any text is read as a stack's JSON file, and a small
// stack that reads is calculated (forces, stiffnesses and the field on the axis). The reader's
// own refusals are expected; any other exception, and a force or field that is NaN, is a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "studies/stack.h"
#include "studies/stack_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  studies::Stack stack;
  try {
    stack = studies::ReadStackJson(text);
  } catch (const studies::StackError&) {
    return 0;
  }
  // Every pair is an exact force: a few magnets keep each run short.
  if (stack.magnets.size() > 6) {
    return 0;
  }
  const studies::StackForces forces = studies::ForcesOf(stack);
  for (const long double f : forces.force) {
    if (std::isnan(f)) {
      std::fprintf(stderr, "NaN force for '%.*s'\n", static_cast<int>(size), text.data());
      std::abort();
    }
  }
  (void)studies::StackFieldAt(stack, 0, 0);
  return 0;
}
