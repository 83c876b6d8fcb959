/*
 * Turns the program's arguments into a CommandLine, or throws a UsageError at the first fault it
 * finds. ParseCommandLine passes one CommandLine through three stages: ReadCommand takes the
 * command and its positional values, ReadOptions reads each option through its row of the option
 * table, and CheckOptionsFitCommand judges the options together. The order matters: reading an
 * option may depend on the command, and rules between options can be judged only when all of them
 * are known. GivenOptions, shared by the last two stages, records which options were typed, which
 * the values in CommandLine cannot show.
 */
#include "cli/input/options.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/input/option_readers.h"
#include "cli/input/option_table.h"
#include "core/materials.h"
#include "numeric/echo_text.h"

namespace cli {
namespace {

using readers::ReadCount;
using readers::ReadQuantity;

// Two dashes make an option, one does not: "-50" can stand as a negative number and "-" as
// standard input.
bool LooksLikeOption(std::string_view arg) {
  return arg.starts_with("--");
}

// Compares with the texts of SweepVariableName, case included, so "DZ" is refused. A new variable
// must join this list as well as that switch, or it can never be chosen.
SweepVariable ReadSweepVariable(const std::string& text) {
  for (SweepVariable v : {SweepVariable::kS, SweepVariable::kDZ, SweepVariable::kX,
                          SweepVariable::kZ, SweepVariable::kT1, SweepVariable::kT2,
                          SweepVariable::kT, SweepVariable::kGap, SweepVariable::kOffset}) {
    if (text == SweepVariableName(v)) {
      return v;
    }
  }
  throw UsageError("sweep VAR: '" + numeric::EchoText(text) +
                   "' is not one of s, dZ, x, z, T1, T2, T, gap, offset");
}

// Gap and offset are lengths, like s, dZ, x and z. The sign is not judged here: CheckSideSweep
// refuses negative gaps and offsets, while the other sweeps may start below zero.
long double ReadSweepEnd(const char* what, const std::string& text, SweepVariable variable) {
  if (IsTemperature(variable)) {
    return core::Labelled<UsageError>(std::string("sweep ") + what,
                                      [&] { return core::ReadTemperature(text); });
  }
  return ReadQuantity(std::string("sweep ") + what, text, Quantity::kLength);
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
  // Braces evaluate their elements from left to right, so when several arguments are bad the
  // leftmost is the one reported.
  line.mapX = {end("XFROM", args[1]), end("XTO", args[2]),
               ReadCount("map NX", args[3], kMaxSweepPoints, 2)};
  line.mapZ = {end("ZFROM", args[4]), end("ZTO", args[5]),
               ReadCount("map NZ", args[6], kMaxSweepPoints, 2)};
  // Only the radii are held to this; heights may be negative, as in "map 0 0.03 61 -0.04 0.04
  // 161".
  if (line.mapX.from < 0 || line.mapX.to < 0) {
    throw UsageError("map XFROM, XTO: radii from the axis, not negative");
  }
  // Only equal ends are refused, so a range may run downwards. When both sides are flat, the
  // message names X.
  if (line.mapX.from == line.mapX.to || line.mapZ.from == line.mapZ.to) {
    throw UsageError(std::string("map ") +
                     (line.mapX.from == line.mapX.to ? "XFROM, XTO" : "ZFROM, ZTO") +
                     ": the same value, so the map has no area");
  }
  // Each side has its own limit in ReadCount, but two permitted sides can still multiply to too
  // many points. For 61 by 161 the product tested is 9821.
  if (line.mapX.count * line.mapZ.count > kMaxMapPoints) {
    throw UsageError("map NX x NZ: " + std::to_string(line.mapX.count * line.mapZ.count) +
                     " points, more than " + std::to_string(kMaxMapPoints));
  }
}

// The command and its own arguments; returns the index of the first option.
std::size_t ReadCommand(const std::vector<std::string>& args, CommandLine& line) {
  // Reads args[0] unchecked: the caller must have ruled out an empty list.
  const std::string& name = args[0];
  if (name == "point") {
    line.command = Command::kPoint;
    return 1;
  }
  if (name == "sweep") {
    line.command = Command::kSweep;
    // The size test has to come first, since begin() + 5 would lie past the end of a shorter list.
    // An option among the four words means that one was left out, as in "sweep s 0 --exact".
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
    // ReadSweepVariable accepts every sweep variable; a solve moves the magnets, so only the two
    // distances get past this.
    if (line.variable != SweepVariable::kS && line.variable != SweepVariable::kDZ) {
      throw UsageError("solve VAR: '" + numeric::EchoText(args[1]) + "' is not s or dZ");
    }
    // Set before the options are read, so a reader that stores a count later replaces this
    // default.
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
  if (name == "pull") {
    line.command = Command::kPull;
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
  if (name == "stack") {
    line.command = Command::kStack;
    if (args.size() < 2 || LooksLikeOption(args[1])) {
      throw UsageError("stack needs FILE.json, or - for standard input");
    }
    line.batchFile = args[1];
    return 2;
  }
  // An option in first place means that the command was left out: "point --quiet" is read,
  // "--quiet point" ends here.
  if (name.starts_with("-")) {
    throw UsageError(
        "missing command: point, sweep, map, solve, batch, tolerance, pull or stack (see --help)");
  }
  throw UsageError("unknown command '" + numeric::EchoText(name) +
                   "': use point, sweep, map, solve, batch, tolerance, pull or stack (see --help)");
}

// The options given, by name without "--", with their value texts ("" for one that takes none).
using GivenOptions = std::map<std::string, std::string>;

// "--NAME" or "--NAME=VALUE".
struct OptionArgument {
  std::string name;
  // Absent without "=", but present and empty for "--NAME=", which TakeValue treats as a value
  // given.
  std::optional<std::string> value;
};

// Splits at the first "=" only, so a value may hold more of them: "--material1=KEY=VALUE" gives
// "material1" and "KEY=VALUE". As the text begins with "--", that "=" is at index 2 or later and
// equals - 2 cannot wrap; for "--F12=-50" it is 5, which leaves a name of 3 characters.
OptionArgument SplitOption(const std::string& arg) {
  if (!LooksLikeOption(arg)) {
    throw UsageError("unexpected argument '" + numeric::EchoText(arg) + "'");
  }
  const std::size_t equals = arg.find('=');
  if (equals == std::string::npos) {
    return {arg.substr(2), std::nullopt};
  }
  return {arg.substr(2, equals - 2), arg.substr(equals + 1)};
}

// The reference is to a row of the constant table, so it stays valid for the whole run.
const OptionEntry& KnownOption(const std::string& name) {
  const OptionEntry* option = FindOption(name);
  if (option == nullptr) {
    throw UsageError("unknown option " + numeric::EchoText("--" + name));
  }
  return *option;
}

// The option's value: after "=", or else the next argument unless that is an option.
std::string TakeValue(const OptionEntry& entry, const std::string& option,
                      std::optional<std::string> given, const std::vector<std::string>& args,
                      std::size_t& i, const CommandLine& line) {
  // Even an empty value is refused here, so "--exact=" fails as "--exact=1" does.
  if (!entry.TakesValue()) {
    if (given) {
      throw UsageError("option " + option + " takes no value");
    }
    return {};
  }
  if (entry.words > 1) {
    // Told before its words are looked for: a command that does not take it has no use for them.
    if ((entry.commands & Mask(line.command)) == 0) {
      throw UsageError("option " + option + " " + std::string(entry.refusal));
    }
    // The first word may follow "="; the others are the next arguments.
    std::string words = given ? std::move(*given) : std::string();
    // With "--sweep z 0 0.1 11" the loop runs from 0 and takes four arguments; with "--sweep=z 0
    // 0.1 11" it starts at 1 and takes three. Each step moves the caller's index on, so that
    // ReadOptions goes on after the last word.
    for (std::size_t word = given ? 1 : 0; word < entry.words; ++word) {
      if (i + 1 >= args.size() || LooksLikeOption(args[i + 1])) {
        throw UsageError("option " + option + " needs " + std::string(entry.value));
      }
      // The separator is built as a one-character string because a literal "\0" would be appended
      // as an empty C string, running the words together.
      words += (word == 0 ? "" : std::string(1, '\0')) + args[++i];
    }
    // A NUL byte of an argument (from a caller other than the shell) would shift the words.
    if (static_cast<std::size_t>(std::count(words.begin(), words.end(), '\0')) + 1 != entry.words) {
      // Four words joined hold three separators; one more NUL inside a word would make the count
      // five.
      throw UsageError("option " + option + ": a value holds a NUL byte");
    }
    return words;
  }
  // A text after "=" is taken whatever it looks like, which makes this the way to give a value
  // that itself begins with "--".
  if (given) {
    return std::move(*given);
  }
  // Leaves the index on the value, and the loop in ReadOptions then steps past it.
  if (i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
    return args[++i];
  }
  throw UsageError("option " + option + " needs a value");
}

// The options after the command: each known, at most once, and read by its table row.
void ReadOptions(const std::vector<std::string>& args, std::size_t first, CommandLine& line,
                 GivenOptions& given) {
  for (std::size_t i = first; i < args.size(); ++i) {
    OptionArgument argument = SplitOption(args[i]);
    const OptionEntry& entry = KnownOption(argument.name);
    const std::string option = "--" + argument.name;
    // The name is entered with an empty text before its value is looked for, so a repeated option
    // is refused without reading its second value. The text is filled in below through the
    // iterator.
    const auto [place, firstTime] = given.emplace(argument.name, std::string());
    if (!firstTime) {
      throw UsageError("option " + option + " is given twice");
    }
    place->second = TakeValue(entry, option, std::move(argument.value), args, i, line);
    // The reader runs before CheckOption, so a value it rejects is reported ahead of the fact that
    // the command does not take the option.
    entry.read(option, place->second, line);
  }
}

// The map compares std::string keys only, hence the conversion from the table's string_view.
bool IsGiven(const GivenOptions& given, std::string_view name) {
  return given.contains(std::string(name));
}

// Why the command refuses an input that it sets itself.
std::string SetByTheCommand(const CommandLine& line) {
  // Asked only for options whose row has an empty refusal. point, sweep and tolerance take every
  // such option, so they never reach the default; a new row without a refusal that one of them
  // does not take would be reported without a reason.
  switch (line.command) {
    case Command::kMap:
      return "cannot be given with map: the map sets it";
    case Command::kBatch:
      return "cannot be given with batch: the file's columns give the inputs";
    case Command::kStack:
      return "cannot be given with stack: the file gives the magnets";
    case Command::kSolve:
      // Names the variable solved for, because both distances are refused: "solve s --dZ 0.03"
      // fails since moving the gap moves the centres too.
      return "cannot be given with solve " + std::string(SweepVariableName(line.variable)) +
             ": the solve sets it";
    case Command::kPull:
      return "does not apply to pull, which takes magnet 1 and the plate alone";
    default:
      return {};
  }
}

// The row's own rules: the commands that take it, the values they refuse, the option it needs,
// the options it excludes.
void CheckOption(const OptionEntry& option, const CommandLine& line, const GivenOptions& given) {
  // The tests run from the broadest to the narrowest: "point --size 800x600" is told that the
  // command does not take it, before the lack of --plot is considered. An option that was not
  // given passes at once.
  const auto value = given.find(std::string(option.name));
  if (value == given.end()) {
    return;
  }
  const std::string name = "--" + value->first;
  if ((option.commands & Mask(line.command)) == 0) {
    throw UsageError(
        "option " + name + " " +
        (option.refusal.empty() ? SetByTheCommand(line) : std::string(option.refusal)));
  }
  for (const RefusedValue& refused : kRefusedValues) {
    if (refused.option == option.name && (refused.commands & Mask(line.command)) != 0 &&
        refused.value == value->second) {
      throw UsageError("option " + name + ": " + std::string(refused.message));
    }
  }
  if (!option.needs.empty() && !IsGiven(given, option.needs)) {
    throw UsageError("option " + name + " " + std::string(option.needless));
  }
  // An exclusion needs to stand in one row only: the row of T lists T1 and T2, and because all
  // options have been read by now, the order in which they were typed does not matter. With both
  // T1 and T2 present, the message names T1, the first in the list.
  ForEachWord(option.excludes, [&](std::string_view other) {
    if (IsGiven(given, other)) {
      std::string message(option.exclusion);
      if (const std::size_t slot = message.find("{}"); slot != std::string::npos) {
        message.replace(slot, 2, other);
      }
      throw UsageError(message);
    }
  });
}

// solve seeks one goal in a range from below to above.
void CheckSolve(const CommandLine& line, const GivenOptions& given) {
  // Each goal counts as 0 or 1, so the sum separates none, one and several.
  const int goals = line.target.has_value() + line.peak + line.floating;
  if (goals == 0) {
    throw UsageError("solve needs one of --F12 TARGET, --peak and --float");
  }
  if (goals > 1) {
    std::string names;
    // The message follows this order, not the typed one: "--peak --F12 -50" is reported as
    // "options --F12 and --peak".
    for (const char* name : {"F12", "peak", "float"}) {
      if (IsGiven(given, name)) {
        names += std::string(names.empty() ? "options --" : " and --") + name;
      }
    }
    throw UsageError(names + " exclude each other: solve seeks one of them at a time");
  }
  // --load needs --float, but a solve without a goal is told so first.
  if (IsGiven(given, "load") && !line.floating) {
    throw UsageError("option --load applies to solve --float only");
  }
  // Presence is tested before the values are compared, since an end that was not given would still
  // hold its initial value.
  if (!IsGiven(given, "from") || !IsGiven(given, "to")) {
    throw UsageError("solve needs the range --from A --to B");
  }
  // In this negated form equal ends are refused, and so is a NaN, for which every such comparison
  // is false.
  if (!(line.from < line.to)) {
    throw UsageError("solve: --from must be below --to");
  }
}

// sweep gap takes magnet 1 and the plate alone, and sweep offset the forces alone, on the exact
// physics.
void CheckSideSweep(const CommandLine& line, const GivenOptions& given) {
  const std::string swept = SweepVariableName(line.variable);
  // The table cannot refuse these, because its rows speak of whole commands and other sweeps do
  // take them.
  std::vector<std::string> refused{"x", "z", "demag"};
  if (line.variable == SweepVariable::kGap) {
    // What stays allowed are the inputs that pull takes: those of magnet 1, with --material and
    // --T.
    refused.insert(refused.end(),
                   {"s", "dZ", "orient1", "D21", "D22", "h2", "Br2", "material2", "T2"});
  }
  for (const std::string& name : refused) {
    if (IsGiven(given, name)) {
      throw UsageError("option --" + name + " does not apply to sweep " + swept +
                       (line.variable == SweepVariable::kGap
                            ? ", which takes magnet 1 and the plate alone"
                            : ", which gives the forces on magnet 2 alone"));
    }
  }
  // Only the sign is checked, so a sweep from a larger value down to a smaller one passes.
  if (line.variable == SweepVariable::kOffset && (line.from < 0 || line.to < 0)) {
    throw UsageError(
        "sweep offset FROM, TO: offsets from 0 up (at -E the forces are the mirror image)");
  }
  if (line.variable == SweepVariable::kGap && (line.from < 0 || line.to < 0)) {
    throw UsageError("sweep gap FROM, TO: gaps from 0 up");
  }
}

// A sweep sets what it varies (both distances, or a temperature and --T), and moving the field
// point leaves the magnets as they are.
void CheckSweep(const CommandLine& line, const GivenOptions& given) {
  const std::string swept = SweepVariableName(line.variable);
  // These two need no test for an option that sets the swept value: --gap belongs to pull and
  // --offset to point, so CheckOption has already refused them.
  if (line.variable == SweepVariable::kGap || line.variable == SweepVariable::kOffset) {
    CheckSideSweep(line, given);
    return;
  }
  std::vector<std::string> set{swept};
  if (line.variable == SweepVariable::kS || line.variable == SweepVariable::kDZ) {
    // The gap and the centre distance fix each other once the heights are known, so sweeping one
    // leaves no room for a given value of the other.
    set = {"s", "dZ"};
  } else if (IsTemperature(line.variable)) {
    // Sweeping T1 leaves T2 free: "sweep T1 20C 80C 7 --T2 40C" passes, but --T would set the
    // swept magnet as well and is refused.
    set = line.variable == SweepVariable::kT ? std::vector<std::string>{"T", "T1", "T2"}
                                             : std::vector<std::string>{swept, "T"};
  }
  for (const std::string& name : set) {
    if (IsGiven(given, name)) {
      throw UsageError("option --" + name + " cannot be given with sweep " + swept +
                       ": the sweep sets it");
    }
  }
  if ((line.variable == SweepVariable::kX || line.variable == SweepVariable::kZ) &&
      IsGiven(given, "demag")) {
    throw UsageError("option --demag does not apply to sweep " + swept +
                     ": the field point leaves the magnets as they are (use point --demag)");
  }
}

// stack's free magnets take --from and --to together; --sweep writes the field as CSV (so no
// text or JSON, and no demagnetisation check, which it would not write) and sets the
// coordinate it sweeps; --plot draws that sweep.
void CheckStack(const CommandLine& line, const GivenOptions& given) {
  if (IsGiven(given, "from") != IsGiven(given, "to")) {
    throw UsageError("stack: --from and --to go together, as the range of the free magnets");
  }
  // The test above has made sure that one end implies the other, so asking for --from is enough.
  if (IsGiven(given, "from") && !(line.from < line.to)) {
    throw UsageError("stack: --from must be below --to");
  }
  if (!line.stackSweep) {
    // --size needs no test of its own: without --plot its row has refused it, and with --plot this
    // does.
    if (IsGiven(given, "plot")) {
      throw UsageError("option --plot applies to stack --sweep only: it draws the sweep's field");
    }
    if (IsGiven(given, "threads")) {
      throw UsageError("option --threads applies to stack --sweep only: the forces are few");
    }
    return;
  }
  const std::string swept = SweepVariableName(line.stackSweep->variable);
  // Only the swept coordinate is refused; the other may be given beside it, as --x with a sweep of
  // z.
  if (IsGiven(given, swept)) {
    throw UsageError("option --" + swept + " cannot be given with stack --sweep " + swept +
                     ": the sweep sets it");
  }
  if (IsGiven(given, "format")) {
    throw UsageError("option --format does not apply to stack --sweep, which writes CSV");
  }
  if (IsGiven(given, "demag")) {
    throw UsageError(
        "option --demag does not apply to stack --sweep: the sweep writes the field alone "
        "(leave out --sweep for each magnet's check)");
  }
}

// Options that the command does not take, or that do not go together.
void CheckOptionsFitCommand(CommandLine& line, const GivenOptions& given) {
  // Goes through the table, not the given options, so the first fault reported follows the order
  // of the rows. The command's own checks come after and can rely on every given option being one
  // that the command takes.
  for (const OptionEntry& option : kOptions) {
    CheckOption(option, line, given);
  }
  if (line.command == Command::kPull && !IsGiven(given, "gap")) {
    throw UsageError(
        "pull needs --gap G, the gap between magnet 1's face and the plate, as in: "
        "pull --gap 1mm");
  }
  if (line.command == Command::kSolve) {
    CheckSolve(line, given);
  } else if (line.command == Command::kSweep) {
    CheckSweep(line, given);
  } else if (line.command == Command::kStack) {
    CheckStack(line, given);
  }
  // Tells a typed range from initial values, which matters to stack, where the range is optional.
  // It stays false for a sweep, whose from and to are filled from positional arguments.
  line.rangeGiven = IsGiven(given, "from") && IsGiven(given, "to");
}

}  // namespace

// These texts serve as option names too: the checks look them up among the given options, so a
// spelling that differs from the table's would quietly disable the tests for a value set twice.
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
    case SweepVariable::kGap:
      return "gap";
    case SweepVariable::kOffset:
      return "offset";
  }
  // Reached only by a value that is none of the cases above.
  return "s";
}

// Decides both how the ends of a sweep are read and which options the sweep rules out.
bool IsTemperature(SweepVariable variable) {
  return variable == SweepVariable::kT1 || variable == SweepVariable::kT2 ||
         variable == SweepVariable::kT;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  // Looked for before anything is parsed, so help is given even for an incomplete command such as
  // "sweep --help", and it wins over --version. Only the whole argument counts: "--help=1" is not
  // recognised here.
  if (std::any_of(args.begin(), args.end(),
                  [](auto& a) { return a == "--" + std::string(kHelpOption) || a == "-h"; })) {
    line.help = true;
    return line;
  }
  if (std::find(args.begin(), args.end(), "--" + std::string(kVersionOption)) != args.end()) {
    line.version = true;
    return line;
  }
  if (args.empty()) {
    throw UsageError(
        "missing command: point, sweep, map, solve, batch, tolerance, pull or stack (see --help)");
  }
  GivenOptions given;
  // ReadCommand is evaluated as an argument, so it has finished, and line.command is set, before
  // the body of ReadOptions starts.
  ReadOptions(args, ReadCommand(args, line), line, given);
  CheckOptionsFitCommand(line, given);
  return line;
}

}  // namespace cli
