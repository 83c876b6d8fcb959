/*
 * Turns the text given for one command-line option into a checked value in the shared CommandLine.
 * The readers have one common signature, keep no state between calls and see one option at a time,
 * so a rule that joins two options can't be tested here. Inputs, materials and temperatures are
 * stored as raw text, flags simply become true, and the rest is parsed by a few helpers for whole
 * numbers, fixed words and quantities with units. A value that fails a check ends in a UsageError
 * that quotes it, usually with the range or words accepted.
 */
#include "cli/input/option_readers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "core/materials.h"
#include "core/messages.h"
#include "numeric/echo_text.h"
#include "numeric/number_text.h"
#include "numeric/unit_number.h"

namespace cli::readers {
namespace {

// `tail` must be given in lower case, since only the characters of `text` are lowered: ".SVG"
// matches ".svg", but a tail of ".SVG" would match nothing. The size test comes first because the
// subtraction would otherwise step before the start of a shorter text. The cast is needed because
// std::tolower is undefined for negative char values.
bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         std::equal(
             tail.begin(), tail.end(), text.end() - static_cast<long>(tail.size()),
             [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// A whole number from `least` to `largest`, written in decimal digits.
std::uint64_t ReadWholeNumber(const std::string& option, const std::string& value,
                              std::uint64_t least, std::uint64_t largest) {
  std::uint64_t n = 0;
  // from_chars takes no leading space or plus sign, and no minus for an unsigned type. It stops at
  // the first character that doesn't fit, so `end` must be the end of the text: "12x" parses as 12
  // but is refused. A number too big for 64 bits comes back as an error, not wrapped.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() || n < least ||
      n > largest) {
    throw UsageError("option " + option + ": '" + numeric::EchoText(value) +
                     "' is not a whole number from " + std::to_string(least) + " to " +
                     std::to_string(largest));
  }
  return n;
}

// The option's name without "--".
std::string_view Name(const std::string& option) {
  // The view points into `option`, which must outlive it. The first two characters are dropped
  // untested, and substr throws std::out_of_range if there are fewer.
  return std::string_view(option).substr(2);
}

// The named value of `names`, or a refusal listing them ("is not text, json or csv").
template <typename T, std::size_t N>
T ReadChoice(const std::string& option, const std::string& value,
             const std::pair<const char*, T> (&names)[N]) {
  std::string list;
  for (std::size_t i = 0; i < N; ++i) {
    // An exact match: "JSON" is not "json".
    if (value == names[i].first) {
      return names[i].second;
    }
    // The separator depends on the position: none before the first name, " or " before the last, a
    // comma between. Two names give "uniform or normal". The list is complete only when no name
    // has matched, which is the only case that uses it.
    list += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + names[i].first;
  }
  throw UsageError("option " + option + ": '" + numeric::EchoText(value) + "' is not " + list);
}

}  // namespace

// Infinite or negative results are not tested here; callers that must exclude them do so on the
// returned number.
long double ReadQuantity(const std::string& what, const std::string& text, Quantity q) {
  return core::Labelled<UsageError>(what, [&] { return numeric::ReadNumberWithUnit(text, q); });
}

std::size_t ReadCount(const std::string& what, const std::string& text, std::size_t largest,
                      std::size_t least) {
  // Builds the error without throwing it, so that the malformed text and the out-of-range number
  // below share one message.
  const auto fail = [&] {
    return UsageError(what + ": '" + numeric::EchoText(text) + "' is not a whole number from " +
                      std::to_string(least) + " to " + std::to_string(largest));
  };
  // Six digits at most keep the number to 999999, so std::stoul can't overflow. The digit test
  // matters too, because stoul would accept leading spaces, a sign or trailing text. Leading zeros
  // count as digits: "0000012" is refused.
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

void StoreInput(const std::string& option, std::string value, CommandLine& line) {
  // The option must be named after an input that core::FindInput knows, because its result is
  // dereferenced without a test. The found input's number is the index into `inputs`.
  line.inputs[static_cast<std::size_t>(*core::FindInput(Name(option)))] = std::move(value);
}

// --material1, --material2, or --material for both magnets.
void StoreMaterial(const std::string& option, std::string value, CommandLine& line) {
  const std::string_view name = Name(option);
  // Both tests are negative so that plain "material" passes each of them and sets both magnets,
  // while a numbered name fails the one for the other magnet.
  if (name != "material2") {
    line.materials.material1 = value;
  }
  if (name != "material1") {
    line.materials.material2 = value;
  }
  // With the shared option both names become "material", the option that was really written.
  if (name == "material") {
    line.materials.material1Name = line.materials.material2Name = "material";
  }
}

// --T1, --T2, or --T for both magnets.
void StoreTemperature(const std::string& option, std::string value, CommandLine& line) {
  const std::string_view name = Name(option);
  // Same scheme as StoreMaterial: "T" passes both tests, "T1" and "T2" one each.
  if (name != "T2") {
    line.materials.T1 = value;
  }
  if (name != "T1") {
    line.materials.T2 = value;
  }
  if (name == "T") {
    line.materials.T1Name = line.materials.T2Name = "T";
  }
}

// The flag setters ignore the option's name and value, and take them only to fit the Reader
// signature. Giving a flag twice changes nothing.
void SetExact(const std::string&, std::string, CommandLine& line) {
  line.exact = true;
}
void SetReal(const std::string&, std::string, CommandLine& line) {
  line.real = true;
}
void SetDemagnetisation(const std::string&, std::string, CommandLine& line) {
  line.demagnetisation = true;
}
void SetQuiet(const std::string&, std::string, CommandLine& line) {
  line.quiet = true;
}
void SetPeak(const std::string&, std::string, CommandLine& line) {
  line.peak = true;
}
void SetFloat(const std::string&, std::string, CommandLine& line) {
  line.floating = true;
}
// Unlike the other setters this one picks a value of an enumeration, inside the tolerance
// settings.
void SetFixedRules(const std::string&, std::string, CommandLine& line) {
  line.tolerances.physics = studies::Physics::kFixedRules;
}

void ReadFormat(const std::string& option, std::string value, CommandLine& line) {
  // The order here is also the order in which a refusal lists the names.
  static constexpr std::pair<const char*, Format> kNames[] = {
      {"text", Format::kText}, {"json", Format::kJson}, {"csv", Format::kCsv}};
  line.format = ReadChoice(option, value, kNames);
}

void ReadUnits(const std::string& option, std::string value, CommandLine& line) {
  static constexpr std::pair<const char*, UnitSystem> kNames[] = {
      {"si", UnitSystem::kSi}, {"mm", UnitSystem::kMm}, {"in", UnitSystem::kIn}};
  line.units = ReadChoice(option, value, kNames);
}

void ReadLanguage(const std::string& option, std::string value, CommandLine& line) {
  line.language = core::FindLanguage(value);
  if (!line.language) {
    // The languages are spelled out by hand here, not built from a table as in ReadChoice, so this
    // text must follow any change in what core::FindLanguage accepts.
    throw UsageError("option " + option + ": '" + numeric::EchoText(value) + "' is not en or ru");
  }
}

void ReadPlotFile(const std::string& option, std::string value, CommandLine& line) {
  if (!EndsWithIgnoringCase(value, ".svg") && !EndsWithIgnoringCase(value, ".png")) {
    throw UsageError("option " + option + ": '" + numeric::EchoText(value) +
                     "' does not end in .svg or .png");
  }
  // Moved only after the check, since the refusal above still quotes `value`.
  line.plotFile = std::move(value);
}

// WxH: a width of 480 to 4000 pixels, a height of 360 to 4000.
void ReadPictureSize(const std::string& option, std::string value, CommandLine& line) {
  // Splits at the first x of either case. In "800x600x2" the second side is "600x2", which doesn't
  // parse to its end and is refused.
  const std::size_t x = value.find_first_of("xX");
  // Writes `to` only when the whole side is a number from `lo` to 4000. A minus sign parses, as
  // the type is signed, but the lower limit then refuses it.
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
  // The test for a missing x must come first, as the substr calls rely on a real position. The
  // width is stored before the height is read: "800x300" sets plotWidth to 800 and then fails, 300
  // being below 360.
  if (x == std::string::npos || !side(text.substr(0, x), 480, line.plotWidth) ||
      !side(text.substr(x + 1), 360, line.plotHeight)) {
    throw UsageError("option " + option + ": '" + numeric::EchoText(value) +
                     "' is not WIDTHxHEIGHT in pixels, 480 to 4000 wide and 360 to 4000 high");
  }
}

void ReadThreads(const std::string& option, std::string value, CommandLine& line) {
  // The range check comes before the cast, so nothing is cut off as long as kMaxThreads fits in
  // unsigned.
  line.threads = static_cast<unsigned>(ReadWholeNumber(option, value, 1, kMaxThreads));
}

void ReadTarget(const std::string& option, std::string value, CommandLine& line) {
  line.target = ReadQuantity("option " + option, value, Quantity::kForce);
}

void ReadLoad(const std::string& option, std::string value, CommandLine& line) {
  line.load =
      core::Labelled<UsageError>("option " + option, [&] { return studies::ReadLoad(value); });
}

void ReadFrom(const std::string& option, std::string value, CommandLine& line) {
  line.from = ReadQuantity(option, value, Quantity::kLength);
}

void ReadTo(const std::string& option, std::string value, CommandLine& line) {
  line.to = ReadQuantity(option, value, Quantity::kLength);
}

void ReadSteps(const std::string& option, std::string value, CommandLine& line) {
  // The lower limit is ReadCount's default, 1.
  line.count = ReadCount("option " + option, value, kMaxSolveSteps);
}

namespace {

// A length from 0 up, finite; `why` says what a negative one would mean.
long double ReadDistanceFromZero(const std::string& option, const std::string& value,
                                 const char* why) {
  const long double length = ReadQuantity("option " + option, value, Quantity::kLength);
  // Infinity and NaN are refused with the same message as a negative length; zero is accepted.
  if (!std::isfinite(length) || length < 0) {
    throw UsageError("option " + option + ": '" + numeric::EchoText(value) +
                     "' is not a length from 0 up (" + why + ")");
  }
  return length;
}

}  // namespace

void ReadStackSweep(const std::string& option, std::string value, CommandLine& line) {
  std::vector<std::string> words;
  // Cuts the value at each NUL and keeps empty words, so three NULs always give four words. The
  // last word has no NUL after it and ends the loop; an empty value gives one empty word.
  for (std::size_t from = 0;;) {
    const std::size_t nul = value.find('\0', from);
    words.push_back(value.substr(from, nul == std::string::npos ? std::string::npos : nul - from));
    if (nul == std::string::npos) {
      break;
    }
    from = nul + 1;
  }
  // Past this test the indices 0 to 3 used below are valid.
  if (words.size() != 4) {
    throw UsageError("option " + option + " needs x|z FROM TO N, as in: " + option +
                     " z -10mm 60mm 141");
  }
  CommandLine::StackSweep sweep;
  if (words[0] == "x" || words[0] == "z") {
    sweep.variable = words[0] == "x" ? SweepVariable::kX : SweepVariable::kZ;
  } else {
    throw UsageError("option " + option + ": '" + numeric::EchoText(words[0]) +
                     "' is not x or z (the stack's field along a radius or along the axis)");
  }
  // Start of the later messages, extended with FROM, TO or N so that the user sees which of the
  // words is wrong.
  const std::string swept = "option " + option + " " + words[0];
  sweep.grid.from = ReadQuantity(swept + " FROM", words[1], Quantity::kLength);
  sweep.grid.to = ReadQuantity(swept + " TO", words[2], Quantity::kLength);
  // Two points at least: FROM and TO, both written.
  sweep.grid.count = ReadCount(swept + " N", words[3], kMaxSweepPoints, 2);
  if (!std::isfinite(sweep.grid.from) || !std::isfinite(sweep.grid.to)) {
    throw UsageError(swept + ": FROM and TO must be finite");
  }
  // Equal ends are refused as well: with two points or more, the grid needs a real length.
  if (!(sweep.grid.from < sweep.grid.to)) {
    throw UsageError(swept + ": FROM must be below TO");
  }
  // Only x is limited, being a distance from the axis; z may start below zero, as in the -10mm of
  // the usage example.
  if (sweep.variable == SweepVariable::kX && sweep.grid.from < 0) {
    throw UsageError(swept + ": radii from the axis, FROM not negative");
  }
  // Stored after the last check, so a refused sweep leaves `line` untouched.
  line.stackSweep = sweep;
}

void ReadGap(const std::string& option, std::string value, CommandLine& line) {
  line.gap = ReadDistanceFromZero(option, value, "the gap between the magnet and the plate");
}

void ReadOffset(const std::string& option, std::string value, CommandLine& line) {
  line.offset = ReadDistanceFromZero(
      option, value, "magnet 2 moves along +x; at -E the forces are the mirror image");
}

void ReadSamples(const std::string& option, std::string value, CommandLine& line) {
  line.samples = ReadWholeNumber(option, value, 1, kMaxToleranceSamples);
}

void ReadSeed(const std::string& option, std::string value, CommandLine& line) {
  // The limits span the whole 64-bit type, so a number can be refused only for being too big to
  // parse.
  line.seed = ReadWholeNumber(option, value, 0, std::numeric_limits<std::uint64_t>::max());
}

void ReadCommonTolerance(const std::string& option, std::string value, CommandLine& line) {
  line.tolerances.length = ReadQuantity(option, value, Quantity::kLength);
}

// --tol-NAME: the +- of the input NAME, a length or a remanence.
void ReadInputTolerance(const std::string& option, std::string value, CommandLine& line) {
  // Name drops "--" and substr(4) drops "tol-", which leaves NAME. It must be a known input, as
  // the result is dereferenced untested. The same index serves kInputInfo and plusMinus, so both
  // must keep the order of the inputs.
  const std::size_t input = static_cast<std::size_t>(*core::FindInput(Name(option).substr(4)));
  const bool remanence = core::kInputInfo[input].kind == core::InputKind::kRemanence;
  // The input's kind decides which units are accepted: those of induction for a remanence, those
  // of length for anything else.
  line.tolerances.plusMinus[input] =
      ReadQuantity(option, value, remanence ? Quantity::kInduction : Quantity::kLength);
}

// FROM..TO, or one temperature, each with its unit.
void ReadTemperatureRange(const std::string& option, std::string value, CommandLine& line) {
  const std::size_t dots = value.find("..");
  // Reads one end of the range, but its NUL message quotes the whole value.
  const auto read = [&](const std::string& text) {
    if (text.find('\0') != std::string::npos) {
      throw UsageError("option " + option + ": '" + numeric::EchoText(value) +
                       "' holds a NUL byte");
    }
    return core::Labelled<UsageError>("option " + option,
                                      [&] { return core::ReadTemperature(text); });
  };
  if (dots == std::string::npos) {
    const long double t = read(value);
    // A single temperature becomes a range whose two ends are equal.
    line.tolerances.temperature = {t, t};
    return;
  }
  // The 2 skips both dots: in "FROM..TO" `dots` is 4, so the ends are the first four characters
  // and those from position 6.
  const long double from = read(value.substr(0, dots)), to = read(value.substr(dots + 2));
  // Equal ends pass. Written as a negated <= so that a NaN at either end, which compares false,
  // would be refused too.
  if (!(from <= to)) {
    throw UsageError("option " + option + ": '" + numeric::EchoText(value) +
                     "' goes down: give the lower temperature first");
  }
  line.tolerances.temperature = {from, to};
}

void ReadDistribution(const std::string& option, std::string value, CommandLine& line) {
  static constexpr std::pair<const char*, studies::Distribution> kNames[] = {
      {"uniform", studies::Distribution::kUniform}, {"normal", studies::Distribution::kNormal}};
  line.tolerances.distribution = ReadChoice(option, value, kNames);
}

void ReadForceLimit(const std::string& option, std::string value, CommandLine& line) {
  line.forceLimit = ReadQuantity(option, value, Quantity::kForce);
  // The limit is already stored when it is tested, so after a refusal `line` still holds the
  // infinite value.
  if (!std::isfinite(*line.forceLimit)) {
    throw UsageError("option " + option + ": '" + numeric::EchoText(value) +
                     "' is not a finite force");
  }
}

}  // namespace cli::readers
