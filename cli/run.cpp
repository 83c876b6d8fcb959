#include "cli/run.h"

#include <new>
#include <stdexcept>

#include "cli/commands/commands.h"
#include "cli/input/options.h"
#include "core/messages.h"
#include "numeric/fp_environment.h"
#include "numeric/number_text.h"

namespace cli {
namespace {

// Check messages and verdicts in the language asked for, lengths in the output's units.
core::MessageStyle MessageStyleOf(const CommandLine& line) {
  core::Language language = core::Language::kEnglish;
  try {
    language = line.language ? *line.language : core::LanguageFromEnvironment();
  } catch (const std::invalid_argument& error) {
    throw UsageError(error.what());
  }
  const OutputUnits units(line.units);
  return {.language = language, .length = [units](long double si) {
            return units.Equation("", Quantity::kLength, si).substr(3);
          }};
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const ChartWriters& charts, bool errIsTerminal) {
  numeric::InitFloatingPointEnvironment();
  try {
    CommandLine line = ParseCommandLine(args);
    if (!line.help && !line.version) {
      line.style = MessageStyleOf(line);
    }
    line.progress = errIsTerminal && !line.quiet;
    int status = kExitDone;
    if (line.help) {
      out << HelpText();
    } else if (line.version) {
      out << "tovirel-cli " TOVIREL_VERSION "\n";
    } else if (line.command == Command::kPoint) {
      status = RunPoint(line, out, err);
    } else if (line.command == Command::kSweep) {
      status = RunSweep(line, charts, out, err);
    } else if (line.command == Command::kSolve) {
      status = RunSolve(line, out, err);
    } else if (line.command == Command::kMap) {
      status = RunMap(line, charts, out, err);
    } else if (line.command == Command::kTolerance) {
      status = RunTolerance(line, charts, out, err);
    } else if (line.command == Command::kPull) {
      status = RunPull(line, out, err);
    } else if (line.command == Command::kStack) {
      status = RunStack(line, charts, in, out, err);
    } else {
      status = RunBatch(line, in, out, err);
    }
    out.flush();
    if (!out) {
      err << "tovirel-cli: cannot write the output\n";
      return kExitFault;
    }
    return status;
  } catch (const UsageError& error) {
    err << "tovirel-cli: " << error.what() << '\n';
    return kExitRefused;
  } catch (const core::InputError& error) {
    err << "tovirel-cli: " << error.what() << '\n';
    return kExitRefused;
  } catch (const std::bad_alloc&) {
    err << "tovirel-cli: out of memory\n";
    return kExitFault;
  } catch (const std::exception& error) {
    err << "tovirel-cli: " << error.what() << '\n';
    return kExitFault;
  }
}

}  // namespace cli
