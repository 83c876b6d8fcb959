#include "cli/input/usage_text.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/input/option_table.h"

namespace cli {
namespace {

constexpr std::size_t kUsageWidth = 94;
constexpr std::string_view kContinuation = "      ";
constexpr std::size_t kInputColumn = 15;

// Whether `command` refuses `value` of `option`, which it takes.
bool RefusesValue(std::string_view command, std::string_view option, std::string_view value) {
  const std::optional<Command> refuser = FindCommand(command);
  for (const RefusedValue& refused : kRefusedValues) {
    if (refuser && (refused.commands & Mask(*refuser)) != 0 && refused.option == option &&
        refused.value == value) {
      return true;
    }
  }
  return false;
}

// An option's value as `command` takes it: "text|json|csv", and "text|json" for tolerance.
std::string ValueFor(std::string_view command, const OptionEntry& option) {
  std::string values;
  std::string_view rest = option.value;
  for (bool last = false; !last;) {
    const std::size_t bar = rest.find('|');
    last = bar == std::string_view::npos;
    const std::string_view value = rest.substr(0, bar);
    if (!RefusesValue(command, option.name, value)) {
      values += (values.empty() ? "" : "|") + std::string(value);
    }
    rest = last ? std::string_view() : rest.substr(bar + 1);
  }
  return values;
}

// A word of a usage form with its option's value: "[--plot]" becomes "[--plot FILE.svg|FILE.png]".
std::string WithValue(std::string_view word, std::string_view command) {
  const bool optional = word.starts_with('[') && word.ends_with(']');
  const std::string_view bare = optional ? word.substr(1, word.size() - 2) : word;
  const OptionEntry* option = bare.starts_with("--") ? FindOption(bare.substr(2)) : nullptr;
  if (option == nullptr || !option->TakesValue()) {
    return std::string(word);
  }
  const std::string text = std::string(bare) + " " + ValueFor(command, *option);
  return optional ? "[" + text + "]" : text;
}

}  // namespace

std::string UsageLines() {
  std::string lines;
  for (const UsageForm& form : kUsageForms) {
    std::string line = "  tovirel-cli";
    if (!form.command.empty()) {
      line += " " + std::string(form.command);
    }
    ForEachWord(form.words, [&](std::string_view word) {
      const std::string item = WithValue(word, form.command);
      if (line.size() + 1 + item.size() > kUsageWidth) {
        lines += line + "\n";
        line = kContinuation;
      } else {
        line += " ";
      }
      line += item;
    });
    lines += line + "\n";
  }
  return lines;
}

std::string InputLines() {
  std::string lines;
  for (const OptionEntry& option : kOptions) {
    if (option.inputHelp.empty()) {
      continue;
    }
    std::string item = "--" + std::string(option.name) + " " + std::string(option.value);
    item.resize(std::max(item.size() + 2, kInputColumn), ' ');
    lines += "  " + item + std::string(option.inputHelp) + "\n";
  }
  return lines;
}

}  // namespace cli
