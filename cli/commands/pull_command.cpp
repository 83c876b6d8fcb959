// pull: the pull of magnet 1 on an ideal steel plate at a gap, on the exact physics.
#include <cmath>
#include <optional>
#include <string>

#include "cli/commands/command_run.h"
#include "cli/commands/commands.h"
#include "cli/commands/plate_pull_run.h"
#include "cli/output/json_string.h"
#include "numeric/number_text.h"

namespace cli {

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
  const OutputUnits units(line.units);
  const auto text = [&](Quantity q, long double si) {
    return numeric::MessageNumberFormat(units.Convert(q, si), ".");
  };
  if (line.format == Format::kJson) {
    out << "{\n  \"gap\": {\"value\": " << units.Full(Quantity::kLength, line.gap)
        << ", \"unit\": " << JsonString(units.Unit(Quantity::kLength)) << "},\n"
        << "  \"pull\": {\"value\": " << units.Full(Quantity::kForce, *pull)
        << ", \"unit\": " << JsonString(units.Unit(Quantity::kForce))
        << ", \"text\": " << JsonString(text(Quantity::kForce, *pull)) << "},\n"
        << "  \"plate\": " << JsonString(kIdealPlate) << "\n}\n";
  } else {
    out << "gap = " << text(Quantity::kLength, line.gap) << ' ' << units.Unit(Quantity::kLength)
        << '\n'
        << "pull = " << text(Quantity::kForce, *pull) << ' ' << units.Unit(Quantity::kForce)
        << (*pull > 0 ? " (toward the plate)" : "") << '\n'
        << "plate: " << kIdealPlate << '\n';
  }
  return run.Finish();
}

}  // namespace cli
