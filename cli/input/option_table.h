// Every option of tovirel-cli's commands, once: its name, the value it takes, the commands that
// take it, what it excludes or needs, how it is read and its line in --help. The reading of the
// arguments, the check that they fit the command and the option lists of --help (and so the bash
// completion and the manual page, which are written from --help) all come from this table.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "cli/input/option_readers.h"
#include "cli/input/options.h"

namespace cli {

// A set of commands, one bit each.
using CommandMask = unsigned;
constexpr CommandMask Mask(Command command) {
  return 1u << static_cast<unsigned>(command);
}
inline constexpr CommandMask kPoint = Mask(Command::kPoint), kSweep = Mask(Command::kSweep),
                             kMap = Mask(Command::kMap), kBatch = Mask(Command::kBatch),
                             kSolve = Mask(Command::kSolve), kTolerance = Mask(Command::kTolerance),
                             kPull = Mask(Command::kPull), kStack = Mask(Command::kStack);
inline constexpr CommandMask kEveryCommand =
    kPoint | kSweep | kMap | kBatch | kSolve | kTolerance | kPull | kStack;

struct OptionEntry {
  std::string_view name;  // without "--"
  // The value as --help shows it ("N", "FILE.svg|FILE.png"; an input's initial value); empty
  // for an option that takes none.
  std::string_view value;
  CommandMask commands;  // the commands that take it
  // Why the other commands refuse it, after "option --NAME "; empty for an input that a command
  // sets itself (then the command says so).
  std::string_view refusal = {};
  readers::Reader read = nullptr;
  // The options that cannot be given beside it (names separated by spaces), and the message,
  // in which "{}" stands for the other option's name.
  std::string_view excludes = {};
  std::string_view exclusion = {};
  // An option without which it means nothing, and the message after "option --NAME ".
  std::string_view needs = {};
  std::string_view needless = {};
  // Its line in the list of inputs of --help; empty for the options that the usage names.
  std::string_view inputHelp = {};
  // The arguments its value takes: more than one for a value of several words ("x|z FROM TO
  // N"), which the reader gets joined by NUL bytes, a byte no argument holds.
  std::size_t words = 1;

  constexpr bool TakesValue() const { return !value.empty(); }
};

// pull takes magnet 1's inputs alone (kMagnet1): the plate stands in for magnet 2. A stack's
// magnets come from its file.
inline constexpr CommandMask kAllButBatch = kEveryCommand & ~kBatch & ~kPull & ~kStack;
inline constexpr CommandMask kMagnet1 = kAllButBatch | kPull;
inline constexpr std::string_view kToleranceOnly = "applies to tolerance only";
inline constexpr std::string_view kSolveOnly = "applies to solve only";

// An input of the configuration, a material or a temperature: its text is kept for
// core::ReadConfiguration, and --help lists it with `help`. A command that does not take it sets
// it itself.
constexpr OptionEntry Input(std::string_view name, std::string_view value, CommandMask commands,
                            readers::Reader read, std::string_view help) {
  return {.name = name, .value = value, .commands = commands, .read = read, .inputHelp = help};
}

// In the order in which a command line's first fault among them is reported; the inputs in the
// order of --help's list.
inline constexpr std::array kOptions = std::to_array<OptionEntry>({
    {"format", "text|json|csv", kPoint | kTolerance | kPull | kStack,
     "applies to point, pull, tolerance and stack only: sweep, map, solve and batch write CSV",
     readers::ReadFormat},
    {"plot", "FILE.svg|FILE.png", kSweep | kMap | kTolerance | kStack,
     "applies to sweep, map, tolerance and stack --sweep only", readers::ReadPlotFile},
    {"threads", "N", kEveryCommand & ~kPoint & ~kPull,
     "applies to the commands that calculate many points: sweep, map, solve, batch, tolerance "
     "and stack --sweep",
     readers::ReadThreads},
    {.name = "T-range",
     .value = "T1..T2",
     .commands = kTolerance,
     .refusal = kToleranceOnly,
     .read = readers::ReadTemperatureRange,
     .excludes = "T T1 T2",
     .exclusion = "option --T-range takes both magnets through its temperatures: give it without "
                  "--T, --T1 and --T2"},
    {"distribution", "uniform|normal", kTolerance, kToleranceOnly, readers::ReadDistribution},
    {.name = "fixed-rules",
     .value = "",
     .commands = kTolerance,
     .refusal = kToleranceOnly,
     .read = readers::SetFixedRules,
     .excludes = "exact",
     .exclusion = "options --exact and --fixed-rules exclude each other: each names the physics "
                  "of the study"},
    {.name = "real",
     .value = "",
     .commands = kPoint | kSweep | kMap | kSolve | kTolerance | kPull | kBatch,
     .refusal = "applies to point, sweep, map, solve, tolerance, pull and batch only",
     .read = readers::SetReal,
     .excludes = "fixed-rules",
     .exclusion = "options --real and --{} exclude each other: --real calculates with the real "
                  "magnets"},
    {"limit", "FORCE", kTolerance, kToleranceOnly, readers::ReadForceLimit},
    {"samples", "N", kTolerance, kToleranceOnly, readers::ReadSamples},
    {"seed", "S", kTolerance, kToleranceOnly, readers::ReadSeed},
    {"tol", "LENGTH", kTolerance, kToleranceOnly, readers::ReadCommonTolerance},
    {"tol-Br1", "BR", kTolerance, kToleranceOnly, readers::ReadInputTolerance},
    {"tol-Br2", "BR", kTolerance, kToleranceOnly, readers::ReadInputTolerance},
    {"tol-D11", "LENGTH", kTolerance, kToleranceOnly, readers::ReadInputTolerance},
    {"tol-D12", "LENGTH", kTolerance, kToleranceOnly, readers::ReadInputTolerance},
    {"tol-D21", "LENGTH", kTolerance, kToleranceOnly, readers::ReadInputTolerance},
    {"tol-D22", "LENGTH", kTolerance, kToleranceOnly, readers::ReadInputTolerance},
    {"tol-dZ", "LENGTH", kTolerance, kToleranceOnly, readers::ReadInputTolerance},
    {"tol-h1", "LENGTH", kTolerance, kToleranceOnly, readers::ReadInputTolerance},
    {"tol-h2", "LENGTH", kTolerance, kToleranceOnly, readers::ReadInputTolerance},
    {"tol-s", "LENGTH", kTolerance, kToleranceOnly, readers::ReadInputTolerance},
    {"demag", "", kPoint | kSweep | kTolerance | kStack,
     "applies to point, sweep, tolerance and stack only", readers::SetDemagnetisation},
    {.name = "size",
     .value = "WxH",
     .commands = kSweep | kMap | kTolerance | kStack,
     .refusal = "sizes the picture of --plot, which is not given",
     .read = readers::ReadPictureSize,
     .needs = "plot",
     .needless = "sizes the picture of --plot, which is not given"},
    Input("D11", "0.01", kMagnet1, readers::StoreInput,
          "hole diameter of magnet 1 (0: a solid cylinder)"),
    Input("D12", "0.03", kMagnet1, readers::StoreInput, "outer diameter of magnet 1"),
    Input("h1", "0.02", kMagnet1, readers::StoreInput, "height of magnet 1"),
    Input("Br1", "0.9", kMagnet1, readers::StoreInput, "remanent induction of magnet 1"),
    Input("orient1", "up", kAllButBatch, readers::StoreInput,
          "north pole of magnet 1 up or down (magnet 2's is always up)"),
    Input("D21", "0.01", kAllButBatch, readers::StoreInput, "hole diameter of magnet 2"),
    Input("D22", "0.03", kAllButBatch, readers::StoreInput, "outer diameter of magnet 2"),
    Input("h2", "0.02", kAllButBatch, readers::StoreInput, "height of magnet 2"),
    Input("Br2", "0.9", kAllButBatch, readers::StoreInput, "remanent induction of magnet 2"),
    Input("s", "0", kAllButBatch & ~kSolve, readers::StoreInput,
          "gap from the top face of magnet 1 to the bottom face of magnet 2, or"),
    Input("dZ", "DZ", kAllButBatch & ~kSolve, readers::StoreInput,
          "distance between the magnets' centres (give one of --s and --dZ)"),
    Input("x", "0", (kAllButBatch & ~kMap) | kStack, readers::StoreInput,
          "radius of the field point"),
    Input("z", "0", (kAllButBatch & ~kMap) | kStack, readers::StoreInput,
          "height of the field point, from midway between the facing faces"),
    Input("material1", "M", kMagnet1, readers::StoreMaterial,
          "material of magnet 1, in place of --Br1: a grade or KEY=VALUE facts (below)"),
    Input("material2", "M", kAllButBatch, readers::StoreMaterial, "material of magnet 2"),
    {.name = "material",
     .value = "M",
     .commands = kMagnet1,
     .read = readers::StoreMaterial,
     .excludes = "material1 material2",
     .exclusion = "options --material and --{} exclude each other: --material sets both magnets",
     .inputHelp = "material of both magnets"},
    Input("T1", "20C", kMagnet1, readers::StoreTemperature,
          "temperature of magnet 1 (needs a grade for --Br1 or a --material1)"),
    Input("T2", "20C", kAllButBatch, readers::StoreTemperature, "temperature of magnet 2"),
    {.name = "T",
     .value = "20C",
     .commands = kMagnet1,
     .read = readers::StoreTemperature,
     .excludes = "T1 T2",
     .exclusion = "options --T and --{} exclude each other: --T sets both magnets",
     .inputHelp = "temperature of both magnets"},
    {"F12", "TARGET", kSolve, kSolveOnly, readers::ReadTarget},
    {"peak", "", kSolve, kSolveOnly, readers::SetPeak},
    {"float", "", kSolve, kSolveOnly, readers::SetFloat},
    // It needs --float too, but a solve without a goal is told so first (see options.cpp).
    {"load", "MASS|FORCE", kSolve, kSolveOnly, readers::ReadLoad},
    {.name = "sweep",
     .value = "x|z FROM TO N",
     .commands = kStack,
     .refusal = "applies to stack only (the sweep command sweeps a pair)",
     .read = readers::ReadStackSweep,
     .words = 4},
    {"from", "A", kSolve | kStack, "applies to solve and stack only", readers::ReadFrom},
    {"to", "B", kSolve | kStack, "applies to solve and stack only", readers::ReadTo},
    {"steps", "N", kSolve, kSolveOnly, readers::ReadSteps},
    {"gap", "G", kPull, "applies to pull only (sweep gap sweeps it)", readers::ReadGap},
    {"offset", "E", kPoint, "applies to point only (sweep offset sweeps it)", readers::ReadOffset},
    {"exact", "", kEveryCommand & ~kStack, "does not apply to stack: a stack is always exact",
     readers::SetExact},
    {"units", "si|mm|in", kEveryCommand, {}, readers::ReadUnits},
    {"lang", "en|ru", kEveryCommand, {}, readers::ReadLanguage},
    {"quiet", "", kEveryCommand, {}, readers::SetQuiet},
});

// A value that some of the commands that take its option refuse.
struct RefusedValue {
  std::string_view option, value;
  CommandMask commands;      // the commands that refuse it
  std::string_view message;  // after "option --OPTION: "
};
inline constexpr std::array kRefusedValues = std::to_array<RefusedValue>({
    {"format", "csv", kTolerance | kPull, "tolerance and pull write text or json"},
    {"format", "csv", kStack, "stack writes text or json"},
});

// The options that stand alone, in place of a command, wherever they are given.
inline constexpr std::string_view kHelpOption = "help", kVersionOption = "version";

// The forms of the usage in --help: the command, its arguments, then its options: "--NAME" one it
// needs, "[--NAME]" one it may take, each followed by its value; "[INPUTS]" the list of inputs.
struct UsageForm {
  std::string_view command;  // empty for a standalone option
  std::string_view words;
};
inline constexpr std::array kUsageForms = std::to_array<UsageForm>({
    {"point", "[INPUTS] [--format] [--exact] [--real] [--offset] [--demag] [--units]"},
    {"pull",
     "--gap [--D11] [--D12] [--h1] [--Br1] [--material1] [--material] [--T1] [--T] [--format] "
     "[--exact] [--real] [--units]"},
    {"sweep",
     "VAR FROM TO N [INPUTS] [--plot] [--size] [--exact] [--real] [--demag] [--units] "
     "[--threads]"},
    {"solve", "VAR --F12 --from --to [INPUTS] [--steps] [--exact] [--real] [--units] [--threads]"},
    {"solve", "VAR --peak --from --to [INPUTS] [--steps] [--exact] [--real] [--units] [--threads]"},
    {"solve",
     "VAR --float [--load] --from --to [INPUTS] [--steps] [--exact] [--real] [--units] "
     "[--threads]"},
    {"map",
     "XFROM XTO NX ZFROM ZTO NZ [INPUTS] [--plot] [--size] [--exact] [--real] [--units] "
     "[--threads]"},
    {"batch", "FILE.csv|- [--exact] [--real] [--units] [--threads]"},
    {"stack", "FILE.json|- [--format] [--x] [--z] [--from] [--to] [--demag] [--units]"},
    {"stack",
     "FILE.json|- --sweep [--x] [--z] [--from] [--to] [--plot] [--size] [--units] [--threads]"},
    {"tolerance",
     "[INPUTS] [--samples] [--seed] [--threads] [--format] [--tol] [--tol-D11] [--tol-D12] "
     "[--tol-h1] [--tol-D21] [--tol-D22] [--tol-h2] [--tol-s] [--tol-dZ] [--tol-Br1] [--tol-Br2] "
     "[--T-range] [--distribution] [--exact] [--real] [--fixed-rules] [--limit] [--demag] "
     "[--plot] "
     "[--size] [--units]"},
    {"", "--help"},
    {"", "--version"},
});

// The command named `name`, if any.
constexpr std::optional<Command> FindCommand(std::string_view name) {
  constexpr std::pair<std::string_view, Command> kNames[] = {
      {"point", Command::kPoint}, {"sweep", Command::kSweep}, {"map", Command::kMap},
      {"batch", Command::kBatch}, {"solve", Command::kSolve}, {"tolerance", Command::kTolerance},
      {"pull", Command::kPull},   {"stack", Command::kStack}};
  for (const auto& [commandName, command] : kNames) {
    if (name == commandName) {
      return command;
    }
  }
  return std::nullopt;
}

// The option named `name` (without "--"), or nullptr.
constexpr const OptionEntry* FindOption(std::string_view name) {
  for (const OptionEntry& option : kOptions) {
    if (option.name == name) {
      return &option;
    }
  }
  return nullptr;
}

// Calls `f` with each word of a list separated by single spaces.
template <typename F>
constexpr void ForEachWord(std::string_view list, F f) {
  while (!list.empty()) {
    const std::size_t space = list.find(' ');
    f(list.substr(0, space));
    list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
  }
}

// The table's own consistency checks (cli/input/option_table_checks.cpp), which the normal build
// also runs as it compiles.
bool OptionTableHoldsTogether();

}  // namespace cli
