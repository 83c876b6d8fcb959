// pull: the pull of magnet 1 on an ideal steel plate at a gap, on the exact physics; with --real
// also the real magnet's (its recoil permeability), the plate staying ideal.
#include <cmath>
#include <optional>
#include <string>

#include "cli/commands/command_run.h"
#include "cli/commands/commands.h"
#include "cli/commands/plate_pull_run.h"
#include "cli/output/full_number.h"
#include "cli/output/json_string.h"
#include "numeric/number_text.h"

namespace cli {
namespace {

// The real magnet's pull beside the ideal one, with its share from it.
void WriteRealPull(const std::optional<long double>& real, const std::string& why,
                   long double ideal, long double mur, const OutputUnits& units,
                   std::ostream& out) {
  // A missing real pull becomes a printed line with its reason; the ideal pull has already been
  // written and the exit status does not change here.
  if (!real) {
    out << "real pull = none: " << why << '\n';
    return;
  }
  out << "real pull = " << numeric::MessageNumberFormat(units.Convert(Quantity::kForce, *real), ".")
      << ' ' << units.Unit(Quantity::kForce)
      << " (mu_r = " << numeric::MessageNumberFormat(mur, ".") << ")";
  // An ideal pull of 0 would make the ratio a division by zero, and equal pulls have no share to
  // tell. For example, a real pull of 9.5 beside an ideal 10 gives 100 * (0.95 - 1) = -5 percent.
  if (ideal != 0 && *real != ideal) {
    out << ", " << numeric::ResultNumberFormat(100 * (*real / ideal - 1), ".")
        << " % from the ideal magnet's pull";
  }
  out << '\n';
}

}  // namespace

// Refused inputs and a failed ideal pull both return before anything reaches out, so a partial
// answer is never printed. A failed real pull does not stop the command: it is reported within the
// output.
int RunPull(const CommandLine& line, std::ostream& out, std::ostream& err) {
  CommandRun run(line, err, "pull");
  const core::Configuration c = run.ReadInputs();
  if (const std::optional<std::string> refused = PullRefusal(c, line.style)) {
    err << "tovirel-cli: " << *refused << '\n';
    return kExitRefused;
  }
  std::string why;
  const std::optional<long double> pull = PlatePullOf(c, line.gap, &why);
  if (!pull) {
    err << "tovirel-cli: the pull cannot be computed: " << why << '\n';
    return kExitFault;
  }
  std::optional<long double> real;
  std::string realWhy;
  // real also stays empty when --real was not given, so the output code below tests line.real
  // first to tell "not asked" from "failed".
  if (line.real) {
    real = RealPlatePullOf(c, line.gap, &realWhy);
  }
  const long double mur = PlateMur(c);
  const OutputUnits units(line.units);
  const auto text = [&](Quantity q, long double si) {
    return numeric::MessageNumberFormat(units.Convert(q, si), ".");
  };
  if (line.format == Format::kJson) {
    out << "{\n  \"gap\": {\"value\": " << units.Full(Quantity::kLength, line.gap)
        << ", \"unit\": " << JsonString(units.Unit(Quantity::kLength)) << "},\n"
        << "  \"pull\": {\"value\": " << units.Full(Quantity::kForce, *pull)
        << ", \"unit\": " << JsonString(units.Unit(Quantity::kForce))
        << ", \"text\": " << JsonString(text(Quantity::kForce, *pull));
    // Without --real these keys are absent. With it mur is always written, while a failed real
    // pull gives null and its reason under real_error, which keeps the JSON valid.
    if (line.real) {
      if (real) {
        out << ", \"real\": " << units.Full(Quantity::kForce, *real);
      } else {
        out << ", \"real\": null, \"real_error\": " << JsonString(realWhy);
      }
      out << ", \"mur\": " << FullNumber(mur);
    }
    out << "},\n"
        << "  \"plate\": " << JsonString(kIdealPlate) << "\n}\n";
  } else {
    // The direction is named only for a pull above 0; a pull of exactly 0 gets none.
    out << "gap = " << text(Quantity::kLength, line.gap) << ' ' << units.Unit(Quantity::kLength)
        << '\n'
        << "pull = " << text(Quantity::kForce, *pull) << ' ' << units.Unit(Quantity::kForce)
        << (*pull > 0 ? " (toward the plate)" : "") << '\n';
    if (line.real) {
      WriteRealPull(real, realWhy, *pull, mur, units, out);
    }
    out << "plate: " << kIdealPlate << '\n';
  }
  return run.Finish();
}

}  // namespace cli
