// The option table's consistency, checked as it is compiled (and by the table's test, for the
// builds whose sanitizers keep these from being constant expressions): what --help, the
// completion and the checks of the command line take from it holds together.
#include <cstddef>
#include <optional>
#include <string_view>

#include "cli/input/option_table.h"
#include "core/inputs.h"

namespace cli {
namespace {

constexpr bool NamesAreUnique() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    for (std::size_t j = i + 1; j < kOptions.size(); ++j) {
      if (kOptions[i].name == kOptions[j].name) {
        return false;
      }
    }
  }
  return true;
}

// Each input of the configuration is an option that stores its text, and each --tol-NAME names
// one of the inputs that vary.
constexpr bool InputsAreOptions() {
  for (const core::InputInfo& input : core::kInputInfo) {
    const OptionEntry* option = FindOption(input.name);
    if (option == nullptr || option->read != readers::StoreInput || option->inputHelp.empty()) {
      return false;
    }
  }
  for (const OptionEntry& option : kOptions) {
    if (option.read == readers::ReadInputTolerance) {
      const std::string_view input = option.name.substr(4);
      if (!option.name.starts_with("tol-") || input == "orient1" || input == "x" || input == "z" ||
          FindOption(input) == nullptr || FindOption(input)->read != readers::StoreInput) {
        return false;
      }
    }
  }
  return true;
}

// What a row excludes or needs, and what a refused value belongs to, are options of the table.
constexpr bool ReferencesAreOptions() {
  bool known = true;
  for (const OptionEntry& option : kOptions) {
    ForEachWord(option.excludes,
                [&](std::string_view other) { known &= FindOption(other) != nullptr; });
    known &= option.excludes.empty() == option.exclusion.empty();
    known &= option.needs.empty() == option.needless.empty();
    known &= option.needs.empty() || FindOption(option.needs) != nullptr;
  }
  for (const RefusedValue& refused : kRefusedValues) {
    const OptionEntry* option = FindOption(refused.option);
    known &= option != nullptr && option->value.find(refused.value) != std::string_view::npos;
  }
  return known;
}

// Every option of a usage form is one that its command takes.
constexpr bool UsageFormsFitTheirCommands() {
  bool fit = true;
  for (const UsageForm& form : kUsageForms) {
    const std::optional<Command> command = FindCommand(form.command);
    ForEachWord(form.words, [&](std::string_view word) {
      if (word.starts_with('[') && word.ends_with(']')) {
        word = word.substr(1, word.size() - 2);
      }
      if (!word.starts_with("--")) {
        return;
      }
      if (!command) {
        fit &= word.substr(2) == kHelpOption || word.substr(2) == kVersionOption;
        return;
      }
      const OptionEntry* option = FindOption(word.substr(2));
      fit &= option != nullptr && (option->commands & Mask(*command)) != 0;
    });
  }
  return fit;
}

// Which commands' usage forms name `option` ("[INPUTS]" names every input), and whether any form
// does, a standalone one included. One pass over the forms for each option: a pass for each
// command as well took the compiler past its limit on constant evaluation.
struct UsageNaming {
  bool any = false;
  CommandMask commands = 0;
};
constexpr UsageNaming UsageNamesOf(const OptionEntry& option) {
  UsageNaming naming;
  for (const UsageForm& form : kUsageForms) {
    bool named = false;
    ForEachWord(form.words, [&](std::string_view word) {
      const bool inputs = word == "[INPUTS]" && !option.inputHelp.empty();
      if (word.starts_with('[') && word.ends_with(']')) {
        word = word.substr(1, word.size() - 2);
      }
      named |= inputs || (word.starts_with("--") && word.substr(2) == option.name);
    });
    if (!named) {
      continue;
    }
    naming.any = true;
    if (const std::optional<Command> command = FindCommand(form.command)) {
      naming.commands |= Mask(*command);
    }
  }
  return naming;
}

// What the completion takes from the usage: each command's forms name every option it takes, and
// an option that no form names is taken by every command.
constexpr bool UsageFormsNameWhatTheirCommandsTake() {
  bool named = true;
  for (const OptionEntry& option : kOptions) {
    const UsageNaming naming = UsageNamesOf(option);
    named &=
        naming.any ? (option.commands & ~naming.commands) == 0 : option.commands == kEveryCommand;
  }
  return named;
}

#ifndef TOVIREL_SANITIZED
static_assert(NamesAreUnique());
static_assert(InputsAreOptions());
static_assert(ReferencesAreOptions());
static_assert(UsageFormsFitTheirCommands());
static_assert(UsageFormsNameWhatTheirCommandsTake());
#endif

}  // namespace

bool OptionTableHoldsTogether() {
  return NamesAreUnique() && InputsAreOptions() && ReferencesAreOptions() &&
         UsageFormsFitTheirCommands() && UsageFormsNameWhatTheirCommandsTake();
}

}  // namespace cli
