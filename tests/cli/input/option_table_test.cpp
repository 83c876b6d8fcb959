// The option table against what is made from it and what it decides: every option is in --help,
// the bash completion and the manual page, and nothing else is; each command refuses, with its
// message, the options it does not take, and the options that exclude each other are refused.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/input/option_table.h"
#include "cli/input/options.h"
#include "cli/run.h"
#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

using cli::kOptions;
using cli::OptionEntry;

// Names in the table carry no dashes, so they are added here to match what NamedOptions and the
// completion readers return. A set drops order and repeats, so the comparisons below are about
// membership alone.
std::set<std::string> TableOptions() {
  std::set<std::string> names;
  for (const OptionEntry& option : kOptions) {
    names.insert("--" + std::string(option.name));
  }
  return names;
}

// The options a text names, read as the completion's generator reads them from --help.
std::set<std::string> NamedOptions(const std::string& text) {
  // A name must begin with a letter and end with a letter or digit, so punctuation after it is
  // left out: "--tol-h1," gives "--tol-h1" and a bare "--" gives nothing. The optional group lets
  // one-letter names such as "--s" match.
  static const std::regex kOption("--[A-Za-z]([A-Za-z0-9_-]*[A-Za-z0-9])?");
  std::set<std::string> names;
  // The iterator points into the text without copying it, so the text has to outlive the loop. A
  // temporary passed by the caller does, since it lasts until the call's full expression ends.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption);
       it != std::sregex_iterator(); ++it) {
    names.insert(it->str());
  }
  return names;
}

// The words of one of the completion's lists: "local value_options='--format --units ...'".
std::set<std::string> CompletionWords(const std::string& completion, const std::string& list) {
  std::smatch match;
  std::set<std::string> words;
  // The list's name goes into the pattern as it is, so it must hold no characters special to a
  // regex. An absent list gives an empty set, the same as an empty list, and it is left to the
  // caller's comparison to notice.
  if (std::regex_search(completion, match, std::regex("local " + list + "='([^']*)'"))) {
    std::istringstream in(match[1].str());
    for (std::string word; in >> word;) {
      words.insert(word);
    }
  }
  return words;
}

// The options the completion offers after `command`.
std::set<std::string> CompletionOptions(const std::string& completion, const std::string& command) {
  std::smatch match;
  std::set<std::string> words;
  // Matches an entry of a bash associative array, such as ['point']='--D11 --D12'. The square
  // brackets are escaped because a regex would otherwise read them as a character class. A command
  // without an entry gives an empty set.
  if (std::regex_search(completion, match, std::regex("\\['" + command + "'\\]='([^']*)'"))) {
    std::istringstream in(match[1].str());
    for (std::string word; in >> word;) {
      words.insert(word);
    }
  }
  return words;
}

// The tests below loop over this list, so a new command is tested only once it is added here. It
// then also needs its place in the sets of kRefusals and, unless it runs without arguments, a case
// in CommandWith.
const char* const kCommands[] = {"point", "sweep",     "map",  "batch",
                                 "solve", "tolerance", "pull", "stack"};

// The checks the normal build makes as it compiles, for the builds that cannot.
TEST(OptionTable, HoldsTogether) {
  EXPECT_TRUE(cli::OptionTableHoldsTogether());
}

// The sets are compared for equality, so the test fails both for an option of the table that the
// help leaves out and for a name in the help that the table lacks, such as one misspelt in an
// example.
TEST(OptionTable, HelpNamesEveryOptionOfTheTableAndNoOther) {
  std::set<std::string> named = NamedOptions(cli::HelpText());
  // These two are in the help but not in the table. erase returns how many elements it removed, so
  // this line both demands that the help names them and takes them out before the comparison.
  EXPECT_TRUE(named.erase("--help") && named.erase("--version"));
  EXPECT_EQ(named, TableOptions());
}

// For each command the check goes one way: what the table lets it take must be offered. The union
// over all commands is then compared for equality, which finds an offered name that the table does
// not have.
TEST(OptionTable, CompletionOffersEachCommandTheOptionsItTakes) {
  const std::string completion = ReadWhole(TOVIREL_COMPLETION);
  // With an empty text each option would fail below one by one, so the test ends here and names
  // the path instead.
  ASSERT_FALSE(completion.empty()) << TOVIREL_COMPLETION;
  std::set<std::string> offered;
  for (const char* name : kCommands) {
    const std::set<std::string> options = CompletionOptions(completion, name);
    offered.insert(options.begin(), options.end());
    // The result of FindCommand is dereferenced without a check, so kCommands may hold only names
    // that it knows. The mask is then tested against the option's bit set of commands: a nonzero
    // result means that the command takes the option.
    const cli::CommandMask command = cli::Mask(*cli::FindCommand(name));
    for (const OptionEntry& option : kOptions) {
      if ((option.commands & command) != 0) {
        EXPECT_TRUE(options.contains("--" + std::string(option.name)))
            << name << " takes --" << option.name << " but its completion does not offer it";
      }
    }
  }
  EXPECT_EQ(offered, TableOptions());
  // The completion reads a value after exactly the options that take one.
  std::set<std::string> valued;
  for (const OptionEntry& option : kOptions) {
    if (option.TakesValue()) {
      valued.insert("--" + std::string(option.name));
    }
  }
  EXPECT_EQ(CompletionWords(completion, "value_options"), valued);
}

TEST(OptionTable, ManualPageNamesEveryOption) {
  std::string page;
  // The path is joined to the command as a string literal when compiling, so the macro must expand
  // to a literal. The shell then splits the line, so the path must hold no spaces or shell
  // characters.
  FILE* pipe = popen("gzip -dc " TOVIREL_MAN_PAGE, "r");
  ASSERT_NE(pipe, nullptr);
  // The character is held in an int because EOF has to stay distinct from the byte 0xFF.
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    page += static_cast<char>(c);
  }
  // Closing comes after the read to the end, so gzip can finish writing and its exit status can be
  // checked. A page that gzip could not unpack stops the test here, before a partial text is
  // searched.
  ASSERT_EQ(pclose(pipe), 0);
  // roff writes a hyphen as "\-".
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
  std::set<std::string> named = NamedOptions(page);
  // This goes one way only, unlike the check of the help: the page may name other options without
  // failing.
  for (const std::string& option : TableOptions()) {
    EXPECT_TRUE(named.contains(option)) << option << " is not in the manual page";
  }
}

// Each option, a value it reads, the commands that take it and the message of the others ("" for
// an input, which a command refuses because it sets it itself).
struct Refusal {
  // Written without the dashes, as in the table; the test adds them.
  const char* option;
  const char* value;  // nullptr: it takes none
  // The names must be spelt as in kCommands, since the test looks each of those up here.
  std::set<std::string> takenBy;
  // The text that follows "option --NAME " in the refusal. When it is empty, SetBy supplies the
  // reason, which differs from command to command.
  const char* message;
  // What a command that takes it needs beside it.
  std::vector<std::string> needs = {};
};

// The same names as kCommands, as a set. The two lists are kept equal by hand.
const std::set<std::string> kAll = {"point", "sweep",     "map",  "batch",
                                    "solve", "tolerance", "pull", "stack"};
const std::set<std::string> kAllButStack = {"point", "sweep",     "map", "batch",
                                            "solve", "tolerance", "pull"};
// Leaves out pull and stack as well as batch. It serves the inputs of magnet 2 and --orient1, none
// of which pull takes.
const std::set<std::string> kAllButBatch = {"point", "sweep", "map", "solve", "tolerance"};
// The set above with pull added, because pull works with magnet 1 and a plate.
const std::set<std::string> kMagnet1 = {"point", "sweep", "map", "solve", "tolerance", "pull"};
// solve is absent because CommandWith runs it as "solve s", where the solve itself sets the
// distance.
const std::set<std::string> kPointSweepMapTolerance = {"point", "sweep", "map", "tolerance"};
// map is absent because its own arguments give the ranges of x and z.
const std::set<std::string> kPointSweepSolveToleranceStack = {"point", "sweep", "solve",
                                                              "tolerance", "stack"};
const char* const kToleranceOnly = "applies to tolerance only";
const char* const kSolveOnly = "applies to solve only";

// The rows copy the sets above while the program starts, and objects of one source file are
// initialised in the order they are defined, so those sets must stay before this table. For
// --sweep the needs are the rest of its own arguments: "z" is the value and "0", "1", "11" follow
// it.
const std::vector<Refusal> kRefusals = {
    {"format",
     "json",
     {"point", "tolerance", "pull", "stack"},
     "applies to point, pull, tolerance and stack only: sweep, map, solve and batch write CSV"},
    // stack takes --plot with --sweep, which the others refuse in its place.
    {"plot",
     "a.svg",
     {"sweep", "map", "tolerance", "stack"},
     "applies to sweep, map, tolerance and stack --sweep only",
     {"--sweep", "z", "0", "1", "11"}},
    {"size",
     "500x400",
     {"sweep", "map", "tolerance", "stack"},
     "sizes the picture of --plot, which is not given",
     {"--plot", "a.svg", "--sweep", "z", "0", "1", "11"}},
    {"sweep",
     "z",
     {"stack"},
     "applies to stack only (the sweep command sweeps a pair)",
     {"0", "1", "11"}},
    {"threads",
     "2",
     {"sweep", "map", "batch", "solve", "tolerance", "stack"},
     "applies to the commands that calculate many points: sweep, map, solve, batch, tolerance and "
     "stack --sweep",
     {"--sweep", "z", "0", "1", "11"}},
    {"demag",
     nullptr,
     {"point", "sweep", "tolerance", "stack"},
     "applies to point, sweep, tolerance and stack only"},
    {"exact", nullptr, kAllButStack, "does not apply to stack: a stack is always exact"},
    {"units", "mm", kAll, ""},
    {"lang", "en", kAll, ""},
    {"quiet", nullptr, kAll, ""},
    {"T-range", "20C..80C", {"tolerance"}, kToleranceOnly},
    {"distribution", "normal", {"tolerance"}, kToleranceOnly},
    {"fixed-rules", nullptr, {"tolerance"}, kToleranceOnly},
    {"real",
     nullptr,
     {"point", "sweep", "map", "solve", "tolerance", "pull", "batch"},
     "applies to point, sweep, map, solve, tolerance, pull and batch only"},
    {"limit", "50N", {"tolerance"}, kToleranceOnly},
    {"samples", "10", {"tolerance"}, kToleranceOnly},
    {"seed", "1", {"tolerance"}, kToleranceOnly},
    {"tol", "0.1mm", {"tolerance"}, kToleranceOnly},
    {"tol-D11", "0.1mm", {"tolerance"}, kToleranceOnly},
    {"tol-D12", "0.1mm", {"tolerance"}, kToleranceOnly},
    {"tol-h1", "0.1mm", {"tolerance"}, kToleranceOnly},
    {"tol-Br1", "10mT", {"tolerance"}, kToleranceOnly},
    {"tol-D21", "0.1mm", {"tolerance"}, kToleranceOnly},
    {"tol-D22", "0.1mm", {"tolerance"}, kToleranceOnly},
    {"tol-h2", "0.1mm", {"tolerance"}, kToleranceOnly},
    {"tol-Br2", "10mT", {"tolerance"}, kToleranceOnly},
    {"tol-s", "0.1mm", {"tolerance"}, kToleranceOnly},
    {"tol-dZ", "0.1mm", {"tolerance"}, kToleranceOnly},
    {"F12", "-50", {"solve"}, kSolveOnly},
    {"peak", nullptr, {"solve"}, kSolveOnly},
    {"float", nullptr, {"solve"}, kSolveOnly},
    {"load", "5g", {"solve"}, kSolveOnly},
    {"from", "0", {"solve", "stack"}, "applies to solve and stack only"},
    {"to", "0.02", {"solve", "stack"}, "applies to solve and stack only"},
    {"steps", "10", {"solve"}, kSolveOnly},
    {"gap", "1mm", {"pull"}, "applies to pull only (sweep gap sweeps it)"},
    {"offset", "1mm", {"point"}, "applies to point only (sweep offset sweeps it)"},
    {"D11", "0.01", kMagnet1, ""},
    {"D12", "0.03", kMagnet1, ""},
    {"h1", "0.02", kMagnet1, ""},
    {"Br1", "N42", kMagnet1, ""},
    {"orient1", "down", kAllButBatch, ""},
    {"D21", "0.01", kAllButBatch, ""},
    {"D22", "0.03", kAllButBatch, ""},
    {"h2", "0.02", kAllButBatch, ""},
    {"Br2", "0.9", kAllButBatch, ""},
    {"s", "0", kPointSweepMapTolerance, ""},
    {"dZ", "0.05", kPointSweepMapTolerance, ""},
    {"x", "0", kPointSweepSolveToleranceStack, ""},
    {"z", "0", kPointSweepSolveToleranceStack, ""},
    {"material1", "N42", kMagnet1, ""},
    {"material2", "N42", kAllButBatch, ""},
    {"material", "N42", kMagnet1, ""},
    {"T1", "20C", kMagnet1, ""},
    {"T2", "20C", kAllButBatch, ""},
    {"T", "20C", kMagnet1, ""},
};

// Each command with arguments that it can run.
std::vector<std::string> CommandWith(const std::string& command) {
  if (command == "sweep") {
    return {"sweep", "s", "0", "0.02", "11"};
  }
  if (command == "map") {
    return {"map", "0", "0.03", "3", "-0.04", "0.04", "3"};
  }
  if (command == "batch") {
    return {"batch", "rows.csv"};
  }
  if (command == "pull") {
    // The row for --gap adds the option a second time here, as the row for --F12 does with solve.
    // That is harmless to the test, which asks of a command that takes an option only that the
    // message is not the row's refusal.
    return {"pull", "--gap", "1mm"};
  }
  if (command == "stack") {
    return {"stack", "magnets.json"};
  }
  if (command == "solve") {
    return {"solve", "s", "--F12", "-50", "--from", "0", "--to", "0.02"};
  }
  // point and tolerance come here: they need no arguments of their own.
  return {command};
}

// Why a command refuses an input it sets.
std::string SetBy(const std::string& command) {
  if (command == "map") {
    return "cannot be given with map: the map sets it";
  }
  if (command == "batch") {
    return "cannot be given with batch: the file's columns give the inputs";
  }
  if (command == "pull") {
    return "does not apply to pull, which takes magnet 1 and the plate alone";
  }
  if (command == "stack") {
    return "cannot be given with stack: the file gives the magnets";
  }
  // Among the commands that refuse an input, only solve gets this far, for --s and --dZ. point,
  // sweep and tolerance reach it too, but they take each option whose message is empty, so for
  // them the text is only compared as one that must not appear.
  return "cannot be given with solve s: the solve sets it";
}

// An empty result means that the command line was accepted. Only UsageError is caught, so an
// exception of another type leaves the function and fails the test.
std::string MessageOf(const std::vector<std::string>& args) {
  try {
    cli::ParseCommandLine(args);
    return "";
  } catch (const cli::UsageError& error) {
    return error.what();
  }
}

// Runs each row against each command. A command outside takenBy must give exactly the row's
// message; one inside it must give anything else, be it no error or a complaint about another
// argument.
TEST(OptionTable, EachOptionIsRefusedByTheCommandsThatDoNotTakeIt) {
  std::set<std::string> covered;
  for (const Refusal& row : kRefusals) {
    covered.insert("--" + std::string(row.option));
    for (const char* command : kCommands) {
      std::vector<std::string> args = CommandWith(command);
      args.push_back("--" + std::string(row.option));
      if (row.value != nullptr) {
        args.push_back(row.value);
      }
      const std::string refused = "option --" + std::string(row.option) + " " +
                                  (*row.message != '\0' ? row.message : SetBy(command));
      if (row.takenBy.contains(command)) {
        // Added only for commands that take the option, and after its value. For --threads with
        // stack the line becomes: stack magnets.json --threads 2 --sweep z 0 1 11.
        args.insert(args.end(), row.needs.begin(), row.needs.end());
        EXPECT_NE(MessageOf(args), refused) << command << " takes --" << row.option;
      } else {
        EXPECT_EQ(MessageOf(args), refused) << command << " --" << row.option;
      }
    }
  }
  // Equality works both ways: a new option needs a row in kRefusals, and a row for an option that
  // was removed fails too.
  EXPECT_EQ(covered, TableOptions()) << "an option of the table without its row here";
}

// Two options that cannot be given together, on a command that takes both, and the message.
struct Exclusion {
  // The whole command line, starting with the command's name.
  std::vector<std::string> args;
  const char* message;
};

TEST(OptionTable, OptionsThatExcludeEachOtherAreRefused) {
  // Some pairs are given in reverse order, as --T2 before --T, and the message still names --T
  // first. The last three cases are not pairs: they hold a value that the command does not write,
  // or an option without the one it depends on.
  const std::vector<Exclusion> cases = {
      {{"point", "--T", "20C", "--T1", "20C"},
       "options --T and --T1 exclude each other: --T sets both magnets"},
      {{"point", "--T2", "20C", "--T", "20C"},
       "options --T and --T2 exclude each other: --T sets both magnets"},
      {{"sweep", "s", "0", "0.02", "3", "--material", "N42", "--material1", "N42"},
       "options --material and --material1 exclude each other: --material sets both magnets"},
      {{"map", "0", "0.03", "3", "-0.04", "0.04", "3", "--material2", "N42", "--material", "N42"},
       "options --material and --material2 exclude each other: --material sets both magnets"},
      {{"tolerance", "--T-range", "80C", "--T", "20C"},
       "option --T-range takes both magnets through its temperatures: give it without --T, --T1 "
       "and --T2"},
      {{"tolerance", "--T1", "20C", "--T-range", "80C"},
       "option --T-range takes both magnets through its temperatures: give it without --T, --T1 "
       "and --T2"},
      {{"tolerance", "--T-range", "80C", "--T2", "20C"},
       "option --T-range takes both magnets through its temperatures: give it without --T, --T1 "
       "and --T2"},
      {{"tolerance", "--fixed-rules", "--exact"},
       "options --exact and --fixed-rules exclude each other: each names the physics of the "
       "study"},
      {{"tolerance", "--real", "--fixed-rules"},
       "options --real and --fixed-rules exclude each other: --real calculates with the real "
       "magnets"},
      {{"tolerance", "--format", "csv"}, "option --format: tolerance and pull write text or json"},
      {{"sweep", "s", "0", "0.02", "3", "--size", "500x400"},
       "option --size sizes the picture of --plot, which is not given"},
      {{"solve", "s", "--F12", "-50", "--load", "5g", "--from", "0", "--to", "1"},
       "option --load applies to solve --float only"},
  };
  for (const Exclusion& exclusion : cases) {
    EXPECT_EQ(MessageOf(exclusion.args), exclusion.message) << exclusion.args.back();
  }
  // Every exclusion of the table is among the cases above.
  for (const OptionEntry& option : kOptions) {
    cli::ForEachWord(option.excludes, [&](std::string_view other) {
      bool found = false;
      for (const Exclusion& exclusion : cases) {
        // Compares whole arguments, so "--T" is not found in a case that has only "--T1" or
        // "--T-range".
        const auto has = [&](std::string_view name) {
          return std::find(exclusion.args.begin(), exclusion.args.end(),
                           "--" + std::string(name)) != exclusion.args.end();
        };
        // Both names must be in the same case, in either order. If the table lists a pair from
        // both sides, one case therefore covers both entries.
        found |= has(option.name) && has(other);
      }
      EXPECT_TRUE(found) << "--" << option.name << " excludes --" << other << ": no case";
    });
  }
}

}  // namespace
}  // namespace cli_test
