/*
 * Turns a JSON text, or records already split into entries, into a checked Stack. ReadStackJson
 * settles the document's shape and makes one record per magnet; ReadStack hands each record to a
 * MagnetReader, then looks for overlaps once all the magnets are known. The first fault ends the
 * reading with a StackError that gives the line where one is known, while notes and warnings
 * gather in the stack.
 */
#include "studies/stack_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "core/grades.h"
#include "core/json_document.h"
#include "core/messages.h"
#include "core/name_match.h"
#include "core/temperature_range.h"
#include "numeric/echo_text.h"
#include "numeric/number_text.h"
#include "numeric/unit_number.h"

namespace studies {
namespace {

// Suggests the first name within one edit of the key, so "magnet" is answered with "magnets"; with
// no near name it lists all the names. `holder` opens that list as the subject of "takes".
template <class Names>
std::string UnknownKey(std::string_view key, const Names& names, const char* holder) {
  std::string message = "unknown key \"" + numeric::EchoText(key) + "\"";
  for (const char* name : names) {
    if (core::OneEditApart(key, name)) {
      return message + " (did you mean \"" + name + "\"?)";
    }
  }
  std::string list;
  for (const char* name : names) {
    list += std::string(list.empty() ? "" : ", ") + name;
  }
  return message + ": " + holder + " takes " + list;
}

std::string Where(int line) {
  return line > 0 ? "line " + std::to_string(line) + ": " : "";
}

// The cases are positions in the StackValue variant: reordering its alternatives would change
// these words without a compile error. Both number forms, the value and the text as written, read
// as "a number".
const char* KindOf(const StackValue& value) {
  switch (value.index()) {
    case 0:
      return "nothing";
    case 1:
      return "a text";
    case 2:
    case 3:
      return "a number";
    case 4:
      return "true or false";
    default:
      return "a material's facts";
  }
}

// Reads one magnet's entries; every message names the line, the magnet and the key.
class MagnetReader {
 public:
  // The index counts from 0 and the name from 1, so index 0 is "magnet 1", the numbering
  // ReadStackJson uses in its own messages. The name is set here because any later failure quotes
  // it.
  MagnetReader(const StackRecord& record, std::size_t index, Stack& stack)
      : record_(record), stack_(stack) {
    magnet_.name = "magnet " + std::to_string(index + 1);
    magnet_.line = record.line;
  }

  // Reads the entries in a fixed order, whatever their order in the record, so that the same
  // faults give the same first message. It moves the magnet out at the end, so a reader serves for
  // one call.
  StackMagnet Read() {
    for (const StackEntry& entry : record_.entries) {
      // Keys are judged before values: a misspelt "D_out" is reported as unknown, with its likely
      // spelling, and not as missing.
      if (std::find_if(std::begin(kStackKeys), std::end(kStackKeys),
                       [&](const char* key) { return entry.key == key; }) == std::end(kStackKeys)) {
        throw StackError(Where(entry.line) + magnet_.name + ": " +
                         UnknownKey(entry.key, kStackKeys, "a magnet"));
      }
    }
    if (const StackEntry* name = Given("name")) {
      const auto* text = std::get_if<std::string>(&name->value);
      if (text == nullptr) {
        Fail(*name, std::string("a name is a text, not ") + KindOf(name->value));
      }
      // Added to the number and not put in its place, so two magnets with one name can still be
      // told apart. Later messages then read "magnet 3 (top)".
      magnet_.name += " (" + numeric::EchoText(*text) + ")";
    }
    // Without D_in the ring is a solid disc; the other three lengths have no default.
    const long double hole = Given("D_in") ? Length(Required("D_in")) : 0;
    const long double outer = Length(Required("D_out"));
    const long double height = Length(Required("h"));
    magnet_.z = Length(Required("z"));
    const long double remanence = Remanence();
    magnet_.ring = {hole, outer, height, remanence, Orientation()};
    // The relations between the values are checked once each has been read, so an unreadable entry
    // is reported before an impossible size.
    Check(hole, outer, height, remanence);
    ReadFloating();
    return std::move(magnet_);
  }

 private:
  // A null counts as absent, so an optional key set to null takes its default. If a key is
  // repeated, the first entry that is not null wins. The pointer leads into the record.
  const StackEntry* Given(const char* key) const {
    for (const StackEntry& entry : record_.entries) {
      if (entry.key == key && !std::holds_alternative<std::monostate>(entry.value)) {
        return &entry;
      }
    }
    return nullptr;
  }

  // There is no entry to point at, so the message carries the line of the magnet itself.
  const StackEntry& Required(const char* key) const {
    if (const StackEntry* entry = Given(key)) {
      return *entry;
    }
    throw StackError(Where(record_.line) + magnet_.name + ": \"" + key + "\" is missing");
  }

  [[noreturn]] void Fail(const StackEntry& entry, const std::string& reason) const {
    throw StackError(Where(entry.line) + magnet_.name + ", \"" + entry.key + "\": " + reason);
  }

  // A failed check names the entry it judges.
  [[noreturn]] void FailCheck(const char* key, const std::string& reason) const {
    // The judged value may be a default without an entry of its own, in which case the magnet's
    // line is used.
    const StackEntry* entry = Given(key);
    throw StackError(Where(entry ? entry->line : record_.line) + magnet_.name + ", \"" + key +
                     "\": " + reason);
  }

  // A number as written, a text with its unit, or a number taken as it is.
  long double Number(const StackEntry& entry, numeric::Quantity q, const char* what) const {
    // A long double is taken as already in the base unit, with no check here; a NaN is caught
    // later by the negated comparisons in Check. The two text forms go through the unit parser.
    if (const auto* number = std::get_if<long double>(&entry.value)) {
      return *number;
    }
    const std::string* text = std::get_if<std::string>(&entry.value);
    if (const auto* written = std::get_if<NumberText>(&entry.value)) {
      text = &written->text;
    }
    if (text == nullptr) {
      Fail(entry, std::string("expects ") + what + ", not " + KindOf(entry.value));
    }
    // Refused before parsing, so that the message names the NUL byte itself.
    if (text->find('\0') != std::string::npos) {
      Fail(entry, "'" + numeric::EchoText(*text) + "' holds a NUL byte");
    }
    try {
      return numeric::ReadNumberWithUnit(*text, q);
    } catch (const numeric::NumberTextError& error) {
      Fail(entry, error.what());
    }
  }

  long double Length(const StackEntry& entry) const {
    return Number(entry, numeric::Quantity::kLength,
                  "a length (a number in m, or a text with its unit)");
  }

  // +1 or -1, as the ring's orientation needs, and up where nothing is given. A number must be
  // exactly 1 or -1; a quoted "1" is a text and is refused, since texts are matched against the
  // words alone.
  long double Orientation() const {
    const StackEntry* entry = Given("orient");
    if (entry == nullptr) {
      return 1;
    }
    if (const auto* text = std::get_if<std::string>(&entry->value)) {
      const std::string word = numeric::TrimFieldText(*text);
      if (word == "up" || word == "down") {
        return word == "up" ? 1 : -1;
      }
      Fail(*entry, "'" + numeric::EchoText(word) + "' is neither up nor down");
    }
    if (std::holds_alternative<long double>(entry->value) ||
        std::holds_alternative<NumberText>(entry->value)) {
      const long double n = Number(*entry, numeric::Quantity::kAngle, "up or down");
      if (n == 1 || n == -1) {
        return n;
      }
      Fail(*entry, numeric::MessageNumberFormat(n, ".") + " is neither up (+1) nor down (-1)");
    }
    Fail(*entry, std::string("expects up or down, not ") + KindOf(entry->value));
  }

  // The material comes from "material", or from "Br" when that text is a known grade. A numeric
  // remanence, or a text such as "1.2 T", gives none, and Remanence then refuses a temperature.
  std::optional<core::Material> Material() const {
    if (const StackEntry* entry = Given("material")) {
      if (const auto* text = std::get_if<std::string>(&entry->value)) {
        try {
          return core::ReadMaterial(*text);
        } catch (const numeric::ReasonError& error) {
          Fail(*entry, error.what());
        }
      }
      if (const auto* facts = std::get_if<std::vector<core::MaterialFact>>(&entry->value)) {
        try {
          return core::ReadMaterial(*facts);
        } catch (const numeric::ReasonError& error) {
          Fail(*entry, error.what());
        }
      }
      Fail(*entry, std::string("expects a grade, KEY=VALUE facts or an object of them, not ") +
                       KindOf(entry->value));
    }
    if (const StackEntry* entry = Given("Br")) {
      if (const auto* text = std::get_if<std::string>(&entry->value)) {
        if (const std::optional<core::GradeRemanence> grade = core::FindGrade(*text)) {
          return grade->material;
        }
      }
    }
    return std::nullopt;
  }

  long double Temperature(const StackEntry& entry) const {
    if (const auto* number = std::get_if<long double>(&entry.value)) {
      // Written as a negated comparison so that NaN is refused as well; the second test refuses
      // infinity.
      if (!(*number > -273.15L) || !std::isfinite(*number)) {
        Fail(entry, numeric::MessageNumberFormat(*number, ".") +
                        " C is not a temperature above absolute zero");
      }
      return *number;
    }
    std::string text;
    if (const auto* written = std::get_if<NumberText>(&entry.value)) {
      // The unit is appended only to a bare number: 80 becomes "80C", while a quoted text must
      // bring its own unit.
      text = written->text + "C";  // a bare number in a file is in degC, as in Python
    } else if (const auto* given = std::get_if<std::string>(&entry.value)) {
      text = *given;
    } else {
      Fail(entry,
           std::string("expects a temperature (\"80C\", \"353.15K\"), not ") + KindOf(entry.value));
    }
    try {
      return core::ReadTemperature(text);
    } catch (const numeric::ReasonError& error) {
      Fail(entry, error.what());
    }
  }

  // As core::ReadConfiguration reads a magnet's remanence, material and temperature.
  long double Remanence() {
    const StackEntry* br = Given("Br");
    const StackEntry* material = Given("material");
    if (br && material) {
      Fail(*br, "\"Br\" and \"material\" exclude each other: the material gives the remanence");
    }
    if (!br && !material) {
      // Called for its exception: neither key is given, so it always throws here and the code
      // below can count on one of them.
      Required("Br");
    }
    magnet_.material = Material();
    const StackEntry* T = Given("T");
    if (T && !magnet_.material) {
      Fail(*T,
           "a temperature needs the magnet's material: give a grade for \"Br\" or a "
           "\"material\"");
    }
    magnet_.T = T ? Temperature(*T) : core::kReferenceTemperature;
    const std::string label = magnet_.name + " " + (br ? "Br" : "material");
    // Without a temperature a grade keeps its tabulated typical value; with one, or with
    // "material", the remanence is computed further down. br is not null in this branch: if only
    // "material" were given, Material would have returned one or thrown.
    if (!magnet_.material || (!T && br)) {
      if (const auto* text = std::get_if<std::string>(&br->value)) {
        if (const auto grade = core::FindGrade(*text)) {
          Tell(stack_.notes,
               label + " " + grade->grade + ": typical remanence " + grade->remanence + " T");
          return numeric::ParseFieldNumber(grade->remanence, ".");
        }
      }
      return Number(*br, numeric::Quantity::kInduction,
                    "a remanence (a number in T, a text with its unit, or a grade)");
    }
    // Blames the temperature when it was given, else the material. The material entry exists in
    // the second case, because "Br" without "T" has already returned.
    const StackEntry& named = T ? *T : *material;
    try {
      // A temperature the material refuses ends the reading before its remanence is computed; the
      // two warnings below only accompany a value that is used.
      if (const std::optional<std::string> refusal =
              core::TemperatureRefusal(*magnet_.material, magnet_.T)) {
        Fail(named, *refusal);
      }
      const long double Br = core::RemanenceAt(*magnet_.material, magnet_.T);
      Tell(stack_.notes, core::RemanenceNote(label, magnet_.material->grade, magnet_.T, Br));
      const std::string temperatureLabel = magnet_.name + " T";
      for (const auto& warning :
           {core::BelowCoefficientsWarning(temperatureLabel, *magnet_.material, magnet_.T),
            core::AboveWorkingWarning(temperatureLabel, *magnet_.material, magnet_.T)}) {
        if (warning) {
          Tell(stack_.warnings, *warning);
        }
      }
      return Br;
    } catch (const numeric::ReasonError& error) {
      Fail(named, error.what());
    }
  }

  // Adds a message unless the same text is already there, keeping the order of first appearance.
  static void Tell(std::vector<std::string>& told, std::string text) {
    if (std::find(told.begin(), told.end(), text) == told.end()) {
      told.push_back(std::move(text));
    }
  }

  // The window's checks of a magnet, in its order.
  void Check(long double hole, long double outer, long double height, long double Br) const {
    const auto metres = [](long double v) { return numeric::MessageNumberFormat(v, ".") + " m"; };
    // Each test is negated so that NaN fails it. The hole is judged first because the outer
    // diameter is compared with it. Equal diameters leave no wall and are refused; a remanence of
    // 0 passes, as an unmagnetised ring.
    if (!(hole >= 0)) {
      FailCheck("D_in", "D_in must be 0 or more");
    }
    if (!(outer > hole)) {
      FailCheck("D_out", "D_out must be greater than D_in = " + metres(hole));
    }
    if (!(height > 0)) {
      FailCheck("h", "h must be greater than 0");
    }
    if (!(Br >= 0)) {
      // A remanence computed from a material has no "Br" entry, so the message names the key it
      // came from.
      FailCheck(Given("Br") ? "Br" : "material", "Br must be 0 or more");
    }
  }

  // "free" is read before "load", because a load is accepted only on a free magnet; with "free"
  // absent or false, a load is an error and is not ignored.
  void ReadFloating() {
    if (const StackEntry* free = Given("free")) {
      const auto* flag = std::get_if<bool>(&free->value);
      if (flag == nullptr) {
        Fail(*free, std::string("expects true or false, not ") + KindOf(free->value));
      }
      magnet_.free = *flag;
    }
    if (const StackEntry* load = Given("load")) {
      if (!magnet_.free) {
        Fail(*load, "a load is carried by a free magnet only (\"free\": true)");
      }
      const auto* text = std::get_if<std::string>(&load->value);
      // Only a text will do, since the unit tells a mass from a force: a bare 5 could be either.
      if (text == nullptr) {
        Fail(*load,
             std::string("expects a mass or a force with its unit (\"5g\", \"0.2N\"), not ") +
                 KindOf(load->value));
      }
      try {
        magnet_.load = ReadLoad(*text);
      } catch (const numeric::ReasonError& error) {
        Fail(*load, error.what());
      }
    }
  }

  // Both references must outlive the reader, which ReadStack ensures by using it as a temporary
  // within one statement. The stack receives only notes and warnings from here; the magnet itself
  // goes back as Read's result.
  const StackRecord& record_;
  Stack& stack_;
  StackMagnet magnet_;
};

// The heights of the bottom and top faces, as the overlap message shows them for both magnets.
std::string Span(const StackMagnet& magnet) {
  return numeric::MessageNumberFormat(magnet.z, ".") + " .. " +
         numeric::MessageNumberFormat(magnet.Top(), ".") + " m";
}

// A JSON value as a magnet's entry.
// `magnet` names the magnet in messages ("magnet 2").
StackValue EntryValue(const core::json::Value& value, const std::string& key, int line,
                      const std::string& magnet) {
  using Kind = core::json::Value::Kind;
  switch (value.kind) {
    case Kind::kNull:
      return std::monostate{};
    case Kind::kBool:
      return value.boolean;
    case Kind::kNumber:
      // The digits stay as written, because their meaning depends on the key: metres for a length,
      // degrees Celsius for "T". MagnetReader converts them.
      return NumberText{value.text};
    case Kind::kString:
      return value.text;
    case Kind::kArray:
      break;
    case Kind::kObject: {
      // An object is accepted for "material" alone; under another key it leaves the switch and
      // gets the same error as an array.
      if (key != "material") {
        break;
      }
      std::vector<core::MaterialFact> facts;
      for (const core::json::Member& fact : value.members) {
        if (fact.value.kind == Kind::kString) {
          facts.emplace_back(fact.key, fact.value.text);
        } else if (fact.value.kind == Kind::kNumber) {
          try {
            // Facts are converted at once, unlike the magnet's own numbers, and in plain form
            // without a unit. A text fact passes on unchanged.
            facts.emplace_back(fact.key, numeric::ParseFieldNumber(fact.value.text, "."));
          } catch (const numeric::InvalidNumberError& error) {
            throw StackError(Where(fact.line) + magnet + ", \"material\", \"" +
                             numeric::EchoText(fact.key) + "\": " + error.what());
          }
        } else {
          throw StackError(Where(fact.line) + magnet + ", \"material\", \"" +
                           numeric::EchoText(fact.key) + "\": a fact is a text or a number, not " +
                           core::json::KindName(fact.value.kind));
        }
      }
      return facts;
    }
  }
  throw StackError(Where(line) + magnet + ", \"" + numeric::EchoText(key) +
                   "\": expects a text, a number or " + "true or false, not " +
                   core::json::KindName(value.kind));
}

}  // namespace

// Shared by the JSON reader and by callers that bring their own records. Magnets keep the records'
// order, so indices and the numbers in messages agree.
Stack ReadStack(const std::vector<StackRecord>& records) {
  if (records.empty()) {
    throw StackError("the stack holds no magnet");
  }
  if (records.size() > kMaxStackMagnets) {
    throw StackError("the stack holds " + std::to_string(records.size()) + " magnets, more than " +
                     std::to_string(kMaxStackMagnets));
  }
  Stack stack;
  for (std::size_t i = 0; i < records.size(); ++i) {
    stack.magnets.push_back(MagnetReader(records[i], i, stack).Read());
  }
  // This compares pairs, so it waits until all the magnets are read. Only the first pair found is
  // reported, at the line of its second magnet.
  if (const std::optional<OverlappingPair> overlap = FindOverlap(stack)) {
    const StackMagnet& a = stack.magnets[overlap->first];
    const StackMagnet& b = stack.magnets[overlap->second];
    throw StackError(Where(b.line) + a.name + " and " + b.name + " overlap: heights " + Span(a) +
                     " and " + Span(b) + " meet, and neither lies in the other's hole");
  }
  return stack;
}

// Checks the outer shape here and leaves the values of the entries to ReadStack. An empty
// "magnets" list passes through and is refused there.
Stack ReadStackJson(std::string_view text) {
  core::json::Value document;
  try {
    document = core::json::Parse(text);
  } catch (const core::json::SyntaxError& error) {
    throw StackError(error.what());
  }
  using Kind = core::json::Value::Kind;
  if (document.kind != Kind::kObject) {
    throw StackError(Where(document.line) + "the file holds " +
                     core::json::KindName(document.kind) + ", not an object {\"magnets\": [...]}");
  }
  // Unknown keys come before the missing one, so {"magnet": [...]} gets a suggestion and not the
  // message that "magnets" is missing.
  for (const core::json::Member& member : document.members) {
    if (member.key != "magnets") {
      const char* const keys[] = {"magnets"};
      throw StackError(Where(member.line) + UnknownKey(member.key, keys, "the file's object"));
    }
  }
  const core::json::Value* magnets = document.Find("magnets");
  if (magnets == nullptr) {
    throw StackError(Where(document.line) +
                     "\"magnets\" is missing: the file holds "
                     "{\"magnets\": [{...}, ...]}");
  }
  if (magnets->kind != Kind::kArray) {
    throw StackError(Where(magnets->line) + "\"magnets\" is a list of objects, not " +
                     core::json::KindName(magnets->kind));
  }
  std::vector<StackRecord> records;
  for (std::size_t i = 0; i < magnets->items.size(); ++i) {
    const core::json::Value& item = magnets->items[i];
    if (item.kind != Kind::kObject) {
      throw StackError(Where(item.line) + "magnet " + std::to_string(i + 1) +
                       " is an object {\"D_out\": ..., ...}, not " +
                       core::json::KindName(item.kind));
    }
    // The line of each entry is kept beside its value, so that errors found later, in
    // MagnetReader, can still point into the text.
    StackRecord record;
    record.line = item.line;
    for (const core::json::Member& member : item.members) {
      record.entries.push_back(
          {member.key,
           EntryValue(member.value, member.key, member.line, "magnet " + std::to_string(i + 1)),
           member.line});
    }
    records.push_back(std::move(record));
  }
  return ReadStack(records);
}

}  // namespace studies
