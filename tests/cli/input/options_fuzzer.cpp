// libFuzzer target for the command line's readers: the options (arguments separated by NUL
// bytes), numbers with units for every quantity, magnet grades, temperatures and user materials.
// Any exception other than
// the readers' own errors is reported as a crash, as is a value read with a unit that is not
// finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/input/options.h"
#include "cli/output/output_units.h"
#include "core/grades.h"
#include "core/materials.h"
#include "numeric/unit_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    args.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  try {
    cli::ParseCommandLine(args);
  } catch (const cli::UsageError&) {
  }
  for (const numeric::Quantity q :
       {numeric::Quantity::kLength, numeric::Quantity::kInduction, numeric::Quantity::kAngle,
        numeric::Quantity::kForce, numeric::Quantity::kStiffness}) {
    try {
      const long double value = numeric::ReadNumberWithUnit(text, q);
      if (!std::isfinite(value)) {
        std::fprintf(stderr, "not finite: '%.*s'\n", static_cast<int>(size), text.data());
        std::abort();
      }
    } catch (const numeric::NumberTextError&) {
    }
  }
  core::FindGrade(text);
  try {
    if (!std::isfinite(core::ReadTemperature(text))) {
      std::abort();
    }
  } catch (const core::MaterialTextError&) {
  }
  try {
    const core::Material m = core::ReadMaterial(text);
    if (!std::isfinite(m.Br) || !(m.Br > 0)) {
      std::abort();
    }
  } catch (const core::MaterialTextError&) {
  }
  return 0;
}
