#include "cli/input/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>

#include "core/materials.h"
#include "core/messages.h"
#include "numeric/echo_text.h"
#include "numeric/number_text.h"
#include "numeric/unit_number.h"

namespace cli {
namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         std::equal(
             tail.begin(), tail.end(), text.end() - static_cast<long>(tail.size()),
             [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool LooksLikeOption(std::string_view arg) {
  return arg.starts_with("--");
}

SweepVariable ReadSweepVariable(const std::string& text) {
  for (SweepVariable v :
       {SweepVariable::kS, SweepVariable::kDZ, SweepVariable::kX, SweepVariable::kZ,
        SweepVariable::kT1, SweepVariable::kT2, SweepVariable::kT}) {
    if (text == SweepVariableName(v)) {
      return v;
    }
  }
  throw UsageError("sweep VAR: '" + numeric::EchoText(text) +
                   "' is not one of s, dZ, x, z, T1, T2, T");
}

long double ReadQuantity(const std::string& what, const std::string& text, Quantity q) {
  try {
    return numeric::ReadNumberWithUnit(text, q);
  } catch (const numeric::NumberTextError& error) {
    throw UsageError(what + ": " + error.what());
  }
}

long double ReadSweepEnd(const char* what, const std::string& text, SweepVariable variable) {
  if (IsTemperature(variable)) {
    try {
      return core::ReadTemperature(text);
    } catch (const core::MaterialTextError& error) {
      throw UsageError(std::string("sweep ") + what + ": " + error.what());
    }
  }
  return ReadQuantity(std::string("sweep ") + what, text, Quantity::kLength);
}

std::size_t ReadCount(const std::string& what, const std::string& text, std::size_t largest,
                      std::size_t least = 1) {
  const auto fail = [&] {
    return UsageError(what + ": '" + numeric::EchoText(text) + "' is not a whole number from " +
                      std::to_string(least) + " to " + std::to_string(largest));
  };
  if (text.empty() || text.size() > 6 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    throw fail();
  }
  const std::size_t count = std::stoul(text);
  if (count < least || count > largest) {
    throw fail();
  }
  return count;
}

std::size_t ReadSweepCount(const std::string& text) {
  return ReadCount("sweep N", text, kMaxSweepPoints);
}

// map's XFROM XTO NX ZFROM ZTO NZ: a grid of two points a side at least, so that it has an area
// to draw, and of radii that are not negative.
void ReadMapGrid(const std::vector<std::string>& args, CommandLine& line) {
  const auto end = [&](const char* what, const std::string& text) {
    return ReadQuantity(std::string("map ") + what, text, Quantity::kLength);
  };
  line.mapX = {end("XFROM", args[1]), end("XTO", args[2]),
               ReadCount("map NX", args[3], kMaxSweepPoints, 2)};
  line.mapZ = {end("ZFROM", args[4]), end("ZTO", args[5]),
               ReadCount("map NZ", args[6], kMaxSweepPoints, 2)};
  if (line.mapX.from < 0 || line.mapX.to < 0) {
    throw UsageError("map XFROM, XTO: radii from the axis, not negative");
  }
  if (line.mapX.from == line.mapX.to || line.mapZ.from == line.mapZ.to) {
    throw UsageError(std::string("map ") +
                     (line.mapX.from == line.mapX.to ? "XFROM, XTO" : "ZFROM, ZTO") +
                     ": the same value, so the map has no area");
  }
  if (line.mapX.count * line.mapZ.count > kMaxMapPoints) {
    throw UsageError("map NX x NZ: " + std::to_string(line.mapX.count * line.mapZ.count) +
                     " points, more than " + std::to_string(kMaxMapPoints));
  }
}

// The command and its own arguments; returns the index of the first option.
std::size_t ReadCommand(const std::vector<std::string>& args, CommandLine& line) {
  const std::string& name = args[0];
  if (name == "point") {
    line.command = Command::kPoint;
    return 1;
  }
  if (name == "sweep") {
    line.command = Command::kSweep;
    if (args.size() < 5 || std::any_of(args.begin() + 1, args.begin() + 5,
                                       [](auto& a) { return LooksLikeOption(a); })) {
      throw UsageError("sweep needs VAR FROM TO N, as in: sweep s 0 0.02 101");
    }
    line.variable = ReadSweepVariable(args[1]);
    line.from = ReadSweepEnd("FROM", args[2], line.variable);
    line.to = ReadSweepEnd("TO", args[3], line.variable);
    line.count = ReadSweepCount(args[4]);
    return 5;
  }
  if (name == "solve") {
    line.command = Command::kSolve;
    if (args.size() < 2 || LooksLikeOption(args[1])) {
      throw UsageError("solve needs VAR, as in: solve s --F12 -50 --from 0 --to 0.02");
    }
    line.variable = ReadSweepVariable(args[1]);
    if (line.variable != SweepVariable::kS && line.variable != SweepVariable::kDZ) {
      throw UsageError("solve VAR: '" + numeric::EchoText(args[1]) + "' is not s or dZ");
    }
    line.count = kDefaultSolveSteps;
    return 2;
  }
  if (name == "map") {
    line.command = Command::kMap;
    if (args.size() < 7 || std::any_of(args.begin() + 1, args.begin() + 7,
                                       [](auto& a) { return LooksLikeOption(a); })) {
      throw UsageError("map needs XFROM XTO NX ZFROM ZTO NZ, as in: map 0 0.03 61 -0.04 0.04 161");
    }
    ReadMapGrid(args, line);
    return 7;
  }
  if (name == "tolerance") {
    line.command = Command::kTolerance;
    return 1;
  }
  if (name == "batch") {
    line.command = Command::kBatch;
    if (args.size() < 2 || LooksLikeOption(args[1])) {
      throw UsageError("batch needs FILE.csv, or - for standard input");
    }
    line.batchFile = args[1];
    return 2;
  }
  if (name.starts_with("-")) {
    throw UsageError("missing command: point, sweep, map, solve, batch or tolerance (see --help)");
  }
  throw UsageError("unknown command '" + numeric::EchoText(name) +
                   "': use point, sweep, map, solve, batch or tolerance (see --help)");
}

// --size WxH: a width of 480 to 4000 pixels, a height of 360 to 4000.
void ReadPictureSize(const std::string& value, CommandLine& line) {
  const std::size_t x = value.find_first_of("xX");
  const auto side = [&](std::string_view text, int lo, int& to) {
    int v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || v < lo ||
        v > 4000) {
      return false;
    }
    to = v;
    return true;
  };
  const std::string_view text(value);
  if (x == std::string::npos || !side(text.substr(0, x), 480, line.plotWidth) ||
      !side(text.substr(x + 1), 360, line.plotHeight)) {
    throw UsageError("option --size: '" + numeric::EchoText(value) +
                     "' is not WIDTHxHEIGHT in pixels, 480 to 4000 wide and 360 to 4000 high");
  }
}

// A whole number from `least` to `largest`, written in decimal digits.
std::uint64_t ReadWholeNumber(const std::string& option, const std::string& value,
                              std::uint64_t least, std::uint64_t largest) {
  std::uint64_t n = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || n < least ||
      n > largest) {
    throw UsageError("option " + option + ": '" + numeric::EchoText(value) +
                     "' is not a whole number from " + std::to_string(least) + " to " +
                     std::to_string(largest));
  }
  return n;
}

// --tol-NAME: the inputs that may vary (the lengths and the remanences), or nothing.
std::optional<core::Input> ToleratedInput(const std::string& name) {
  if (!name.starts_with("tol-")) {
    return std::nullopt;
  }
  const std::optional<core::Input> input = core::FindInput(name.substr(4));
  if (!input || *input == core::Input::kOrient1 || *input == core::Input::kX ||
      *input == core::Input::kZ) {
    return std::nullopt;
  }
  return input;
}

// --T-range FROM..TO, or one temperature, each with its unit.
std::pair<long double, long double> ReadTemperatureRange(const std::string& value) {
  const std::size_t dots = value.find("..");
  const auto read = [&](const std::string& text) {
    if (text.find('\0') != std::string::npos) {
      throw UsageError("option --T-range: '" + numeric::EchoText(value) + "' holds a NUL byte");
    }
    try {
      return core::ReadTemperature(text);
    } catch (const core::MaterialTextError& error) {
      throw UsageError("option --T-range: " + std::string(error.what()));
    }
  };
  if (dots == std::string::npos) {
    const long double t = read(value);
    return {t, t};
  }
  const long double from = read(value.substr(0, dots)), to = read(value.substr(dots + 2));
  if (!(from <= to)) {
    throw UsageError("option --T-range: '" + numeric::EchoText(value) +
                     "' goes down: give the lower temperature first");
  }
  return {from, to};
}

// The options after the command: each at most once.
void ReadOptions(const std::vector<std::string>& args, std::size_t first, CommandLine& line,
                 std::set<std::string>& seen) {
  for (std::size_t i = first; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!LooksLikeOption(arg)) {
      throw UsageError("unexpected argument '" + numeric::EchoText(arg) + "'");
    }
    const std::size_t equals = arg.find('=');
    const std::string name =
        arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const std::string option = "--" + name;
    const std::optional<core::Input> input = core::FindInput(name);
    static const std::set<std::string> kOthers = {
        "exact",       "quiet", "format",    "plot",      "units",    "lang",
        "F12",         "peak",  "float",     "load",      "from",     "to",
        "steps",       "size",  "material1", "material2", "material", "T1",
        "T2",          "T",     "threads",   "samples",   "seed",     "distribution",
        "fixed-rules", "tol",   "T-range",   "demag",     "limit"};
    const std::optional<core::Input> tolerated = ToleratedInput(name);
    if (!input && !tolerated && !kOthers.contains(name)) {
      throw UsageError("unknown option " + numeric::EchoText(option));
    }
    if (!seen.insert(name).second) {
      throw UsageError("option " + option + " is given twice");
    }
    if (name == "exact" || name == "peak" || name == "quiet" || name == "float" ||
        name == "demag" || name == "fixed-rules") {
      if (equals != std::string::npos) {
        throw UsageError("option " + option + " takes no value");
      }
      if (name == "fixed-rules") {
        line.tolerances.physics = studies::TolerancePhysics::kFixedRules;
      } else {
        (name == "exact"   ? line.exact
         : name == "peak"  ? line.peak
         : name == "float" ? line.floating
         : name == "quiet" ? line.quiet
                           : line.demagnetisation) = true;
      }
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
      value = args[++i];
    } else {
      throw UsageError("option " + option + " needs a value");
    }
    if (input) {
      line.inputs[static_cast<std::size_t>(*input)] = std::move(value);
    } else if (tolerated) {
      const bool remanence = core::kInputInfo[static_cast<std::size_t>(*tolerated)].kind ==
                             core::InputKind::kRemanence;
      line.tolerances.plusMinus[static_cast<std::size_t>(*tolerated)] =
          ReadQuantity(option, value, remanence ? Quantity::kInduction : Quantity::kLength);
    } else if (name == "tol") {
      line.tolerances.length = ReadQuantity(option, value, Quantity::kLength);
    } else if (name == "limit") {
      line.forceLimit = ReadQuantity(option, value, Quantity::kForce);
      if (!std::isfinite(*line.forceLimit)) {
        throw UsageError("option --limit: '" + numeric::EchoText(value) +
                         "' is not a finite force");
      }
    } else if (name == "T-range") {
      line.tolerances.temperature = ReadTemperatureRange(value);
    } else if (name == "samples") {
      line.samples = ReadWholeNumber(option, value, 1, kMaxToleranceSamples);
    } else if (name == "seed") {
      line.seed = ReadWholeNumber(option, value, 0, std::numeric_limits<std::uint64_t>::max());
    } else if (name == "threads") {
      line.threads = static_cast<unsigned>(ReadWholeNumber(option, value, 1, kMaxThreads));
    } else if (name == "distribution") {
      if (value == "uniform") {
        line.tolerances.distribution = studies::Distribution::kUniform;
      } else if (value == "normal") {
        line.tolerances.distribution = studies::Distribution::kNormal;
      } else {
        throw UsageError("option --distribution: '" + numeric::EchoText(value) +
                         "' is not uniform or normal");
      }
    } else if (name.starts_with("material")) {
      if (name != "material2") {
        line.materials.material1 = value;
      }
      if (name != "material1") {
        line.materials.material2 = value;
      }
      if (name == "material") {
        line.materials.material1Name = line.materials.material2Name = "material";
      }
    } else if (name.starts_with("T")) {
      if (name != "T2") {
        line.materials.T1 = value;
      }
      if (name != "T1") {
        line.materials.T2 = value;
      }
      if (name == "T") {
        line.materials.T1Name = line.materials.T2Name = "T";
      }
    } else if (name == "format") {
      if (value == "text") {
        line.format = Format::kText;
      } else if (value == "json") {
        line.format = Format::kJson;
      } else if (value == "csv") {
        line.format = Format::kCsv;
      } else {
        throw UsageError("option --format: '" + numeric::EchoText(value) +
                         "' is not text, json or csv");
      }
    } else if (name == "F12") {
      line.target = ReadQuantity("option --F12", value, Quantity::kForce);
    } else if (name == "load") {
      try {
        line.load = studies::ReadLoad(value);
      } catch (const numeric::NumberTextError& error) {
        throw UsageError("option --load: " + std::string(error.what()));
      }
    } else if (name == "from" || name == "to") {
      (name == "from" ? line.from : line.to) = ReadQuantity(option, value, Quantity::kLength);
    } else if (name == "steps") {
      line.count = ReadCount("option --steps", value, kMaxSolveSteps);
    } else if (name == "lang") {
      line.language = core::FindLanguage(value);
      if (!line.language) {
        throw UsageError("option --lang: '" + numeric::EchoText(value) + "' is not en or ru");
      }
    } else if (name == "units") {
      if (value == "si") {
        line.units = UnitSystem::kSi;
      } else if (value == "mm") {
        line.units = UnitSystem::kMm;
      } else {
        throw UsageError("option --units: '" + numeric::EchoText(value) + "' is not si or mm");
      }
    } else if (name == "size") {
      ReadPictureSize(value, line);
    } else {
      if (!EndsWithIgnoringCase(value, ".svg") && !EndsWithIgnoringCase(value, ".png")) {
        throw UsageError("option --plot: '" + numeric::EchoText(value) +
                         "' does not end in .svg or .png");
      }
      line.plotFile = std::move(value);
    }
  }
}

// Options that the command does not take.
void CheckOptionsFitCommand(const CommandLine& line, const std::set<std::string>& seen) {
  const auto refuse = [&](const std::string& name, const std::string& why) {
    if (seen.contains(name)) {
      throw UsageError("option --" + name + " " + why);
    }
  };
  if (line.command != Command::kPoint && line.command != Command::kTolerance) {
    refuse("format", "applies to point and tolerance only: sweep, map, solve and batch write CSV");
  }
  if (line.command == Command::kTolerance && line.format == Format::kCsv) {
    throw UsageError("option --format: tolerance writes text or json");
  }
  if (line.command != Command::kSweep && line.command != Command::kMap &&
      line.command != Command::kTolerance) {
    refuse("plot", "applies to sweep, map and tolerance only");
  }
  if (line.command == Command::kPoint) {
    refuse("threads",
           "applies to the commands that calculate many points: sweep, map, solve, "
           "batch and tolerance");
  }
  if (line.command != Command::kTolerance) {
    for (const std::string& name : seen) {
      if (name.starts_with("tol") || name == "samples" || name == "seed" ||
          name == "distribution" || name == "fixed-rules" || name == "T-range" || name == "limit") {
        refuse(name, "applies to tolerance only");
      }
    }
  } else if (seen.contains("T-range") &&
             (seen.contains("T") || seen.contains("T1") || seen.contains("T2"))) {
    throw UsageError(
        "option --T-range takes both magnets through its temperatures: give it "
        "without --T, --T1 and --T2");
  } else if (line.exact && seen.contains("fixed-rules")) {
    throw UsageError(
        "options --exact and --fixed-rules exclude each other: tolerance takes the "
        "exact physics unless --fixed-rules is given");
  }
  if (line.command != Command::kPoint && line.command != Command::kSweep) {
    refuse("demag", "applies to point and sweep only");
  }
  if (!line.plotFile) {
    refuse("size", "sizes the picture of --plot, which is not given");
  }
  if (line.command == Command::kMap) {
    for (const char* name : {"x", "z"}) {
      refuse(name, "cannot be given with map: the map sets it");
    }
  }
  for (const char* both : {"T", "material"}) {
    for (const char* magnet : {"1", "2"}) {
      if (seen.contains(both) && seen.contains(both + std::string(magnet))) {
        throw UsageError(std::string("options --") + both + " and --" + both + magnet +
                         " exclude each other: --" + both + " sets both magnets");
      }
    }
  }
  if (line.command == Command::kBatch) {
    for (const core::InputInfo& info : core::kInputInfo) {
      refuse(info.name, "cannot be given with batch: the file's columns give the inputs");
    }
    for (const char* name : {"material1", "material2", "material", "T1", "T2", "T"}) {
      refuse(name, "cannot be given with batch: the file's columns give the inputs");
    }
  }
  if (line.command != Command::kSolve) {
    for (const char* name : {"F12", "peak", "float", "load", "from", "to", "steps"}) {
      refuse(name, "applies to solve only");
    }
  } else {
    const std::string solved = SweepVariableName(line.variable);
    for (const char* name : {"s", "dZ"}) {
      refuse(name, "cannot be given with solve " + solved + ": the solve sets it");
    }
    const int goals = line.target.has_value() + line.peak + line.floating;
    if (goals == 0) {
      throw UsageError("solve needs one of --F12 TARGET, --peak and --float");
    }
    if (goals > 1) {
      std::string given;
      for (const char* name : {"F12", "peak", "float"}) {
        if (seen.contains(name)) {
          given += std::string(given.empty() ? "options --" : " and --") + name;
        }
      }
      throw UsageError(given + " exclude each other: solve seeks one of them at a time");
    }
    if (seen.contains("load") && !line.floating) {
      throw UsageError("option --load applies to solve --float only");
    }
    if (!seen.contains("from") || !seen.contains("to")) {
      throw UsageError("solve needs the range --from A --to B");
    }
    if (!(line.from < line.to)) {
      throw UsageError("solve: --from must be below --to");
    }
  }
  if (line.command == Command::kSweep) {
    const std::string swept = SweepVariableName(line.variable);
    const bool distance = line.variable == SweepVariable::kS || line.variable == SweepVariable::kDZ;
    std::vector<std::string> set{swept};
    if (distance) {
      set = {"s", "dZ"};
    } else if (IsTemperature(line.variable)) {
      set = line.variable == SweepVariable::kT ? std::vector<std::string>{"T", "T1", "T2"}
                                               : std::vector<std::string>{swept, "T"};
    }
    for (const std::string& name : set) {
      refuse(name, "cannot be given with sweep " + swept + ": the sweep sets it");
    }
    if (line.variable == SweepVariable::kX || line.variable == SweepVariable::kZ) {
      refuse("demag", "does not apply to sweep " + swept +
                          ": the field point leaves the magnets as they are (use point --demag)");
    }
  }
}

}  // namespace

const char* SweepVariableName(SweepVariable variable) {
  switch (variable) {
    case SweepVariable::kS:
      return "s";
    case SweepVariable::kDZ:
      return "dZ";
    case SweepVariable::kX:
      return "x";
    case SweepVariable::kZ:
      return "z";
    case SweepVariable::kT1:
      return "T1";
    case SweepVariable::kT2:
      return "T2";
    case SweepVariable::kT:
      return "T";
  }
  return "s";
}

bool IsTemperature(SweepVariable variable) {
  return variable == SweepVariable::kT1 || variable == SweepVariable::kT2 ||
         variable == SweepVariable::kT;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  if (std::any_of(args.begin(), args.end(), [](auto& a) { return a == "--help" || a == "-h"; })) {
    line.help = true;
    return line;
  }
  if (std::find(args.begin(), args.end(), "--version") != args.end()) {
    line.version = true;
    return line;
  }
  if (args.empty()) {
    throw UsageError("missing command: point, sweep, map, solve, batch or tolerance (see --help)");
  }
  std::set<std::string> seen;
  ReadOptions(args, ReadCommand(args, line), line, seen);
  CheckOptionsFitCommand(line, seen);
  return line;
}

}  // namespace cli
