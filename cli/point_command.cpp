// point: one configuration, as the window shows it or in full for scripts.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "cli/csv.h"
#include "cli/evaluation.h"
#include "cli/full_number.h"
#include "cli/point_notices.h"
#include "cli/result_columns.h"
#include "core/calculation.h"
#include "core/mass.h"
#include "core/number_text.h"

namespace cli {
namespace {

// A JSON string: quotes, backslashes and control characters escaped, UTF-8 kept.
std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
      // negative there, count as control characters and be torn apart.
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      quoted += "\\u00";
      quoted += kHex[(c >> 4) & 0xF];
      quoted += kHex[c & 0xF];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// JSON has no infinities or not-a-numbers: they are written as the strings "inf", "-inf" and
// "nan", so that a reader tells an infinite exact field on a rim from a value Boost refused.
std::string JsonNumber(long double value, const std::string& text) {
  // This must come before the next test, which would turn every NaN into the string "nan". An
  // empty text is what marks a NaN as having nothing to report.
  if (std::isnan(value) && text.empty()) {
    return "null";  // a lost result, or the angle of a field of 0
  }
  if (std::isnan(value)) {
    return "\"nan\"";
  }
  if (std::isinf(value)) {
    return value > 0 ? "\"inf\"" : "\"-inf\"";
  }
  return text;
}

// One result as both the text and the JSON writer need it. Lines settles here what is lost, what
// has no direction and which unit the text is in, so the two writers cannot disagree on it.
struct Line {
  std::string name;
  Result which;  // not used for the derived distance's line, which has no exact value
  Quantity quantity;
  std::string text;                 // "" where the result is lost
  long double value;                // SI; NaN where lost, and for the angle of a field of 0
  std::optional<std::string> lost;  // the fault that lost the result
  std::optional<long double> exact;
};

// The window's text of a value; in other units than the window's, the same rule applied to the
// converted value, a zero rule's "0" kept.
std::string Shown(const std::string& windowText, Quantity q, long double value,
                  const OutputUnits& units) {
  // Without the test for "0", a tiny value that the window shows as 0 would come back as a tiny
  // number once converted.
  if (units.system() == UnitSystem::kSi || windowText == "0") {
    return windowText;
  }
  return ResultNumberFormat(units.Convert(q, value), ".");
}

// The other distance first, then the five results.
std::vector<Line> Lines(const PointResult& r, calculation::DistanceMode mode,
                        const OutputUnits& units) {
  // The distance that was not given is the one reported: dZ when the input is the gap, s
  // otherwise.
  const bool gap = mode == calculation::DistanceMode::kGap;
  const long double distance = calculation::OtherDistance(r.m, mode);
  std::vector<Line> lines{
      {gap ? "dZ" : "s", Result::kF12, Quantity::kLength,
       Shown(ResultNumberFormat(distance, "."), Quantity::kLength, distance, units), distance,
       std::nullopt, std::nullopt}};
  for (const ResultInfo& info : kResultInfo) {
    // The enumerator's value doubles as the index into the faults.
    const std::size_t i = static_cast<std::size_t>(info.which);
    // Such an angle carries words instead of a number in its text, and its value is NaN;
    // formatting it again below would overwrite the words.
    const bool noDirection = info.which == Result::kFi12 && r.NoDirection();
    std::optional<std::string> lost;
    if (r.values.fault[i]) {
      lost = ArithmeticFault(*r.values.fault[i]).what();
    }
    Line line{info.name,           info.which, info.quantity,      r.Text(info.which),
              r.Value(info.which), lost,       r.Exact(info.which)};
    if (lost) {
      // A lost result has no value to compare, so its exact value is dropped as well. Both writers
      // then leave out the comparison simply because exact is empty.
      line.exact.reset();
    } else if (!noDirection) {
      line.text = Shown(line.text, info.quantity, line.value, units);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The magnets' masses where their materials give densities, each with its name.
std::vector<std::pair<std::string, long double>> Masses(const core::MagnetMasses& masses) {
  // A magnet without a known mass is left out rather than written as 0; the list is empty when
  // neither mass is known.
  std::vector<std::pair<std::string, long double>> known;
  if (masses.m1) {
    known.emplace_back("m1", *masses.m1);
  }
  if (masses.m2) {
    known.emplace_back("m2", *masses.m2);
  }
  return known;
}

// Writes the results first, then the verdict and the masses, and the exact values in a second pass
// at the end, so the first part reads the same with and without them.
void WriteText(const std::vector<Line>& lines, const PointResult& r,
               const core::MagnetMasses& masses, const OutputUnits& units, std::ostream& out) {
  for (const Line& line : lines) {
    if (line.lost) {
      out << line.name << " = lost (" << *line.lost << ")\n";
    } else if (line.text == core::kNoDirectionText) {
      out << line.name << " = " << line.text << '\n';
    } else {
      out << line.name << " = " << line.text << ' ' << units.Unit(line.quantity) << '\n';
    }
  }
  if (!r.verdict.empty()) {
    out << r.verdict << '\n';
  }
  for (const auto& [name, mass] : Masses(masses)) {
    out << name << " = " << ResultNumberFormat(mass, ".") << ' ' << units.Unit(Quantity::kMass)
        << '\n';
  }
  for (const Line& line : lines) {
    if (line.exact) {
      const Difference d = FixedRulesDifference(line.which, line.value, *line.exact);
      out << "exact " << line.name << " = ";
      // Neither calculation finds a direction, which counts as agreement. This has to be tested
      // before the next case, which would otherwise catch it and report a difference of 180
      // degrees.
      if (std::isnan(*line.exact) && std::isnan(line.value)) {
        out << core::kNoDirectionText << ", the same as the fixed rules'\n";
        continue;
      }
      // The exact field is 0 but the fixed rules still give an angle. No numeric difference
      // exists, so the largest possible angle between two directions is reported.
      if (std::isnan(*line.exact) && line.which == Result::kFi12 && r.exact->B12 == 0) {
        out << core::kNoDirectionText << ", fixed rules' absolute difference 180 deg\n";
        continue;
      }
      // Infinities are written here as words and never reach the number formatting.
      if (std::isinf(*line.exact)) {
        out << (*line.exact > 0 ? "inf " : "-inf ") << units.Unit(line.quantity)
            << " (infinite on a magnet's rim)";
      } else {
        out << MessageNumberFormat(units.Convert(line.quantity, *line.exact), ".") << ' '
            << units.Unit(line.quantity);
      }
      // A relative difference is a plain ratio and needs no conversion, whereas an absolute one is
      // in the result's own quantity and is converted like it.
      if (d.relative) {
        out << ", fixed rules' relative difference " << ShortNumber(d.value) << '\n';
      } else {
        // The closing remark explains why the difference is not relative. Angles go without it,
        // because their difference can be absolute although the exact angle is not 0.
        out << ", fixed rules' absolute difference "
            << ShortNumber(units.Convert(line.quantity, d.value)) << ' '
            << units.Unit(line.quantity)
            << (line.quantity == Quantity::kAngle ? "" : " (the exact value is 0)") << '\n';
      }
    }
  }
}

void WriteJson(const std::vector<Line>& lines, const PointResult& r,
               const core::MagnetMasses& masses, const OutputUnits& units, std::ostream& out) {
  // Serves the value, the exact value and the absolute difference alike, so all three follow the
  // same rules for units, infinities and a missing direction.
  const auto number = [&](const Line& line, long double value) -> std::string {
    if (std::isnan(value) && line.which == Result::kFi12 && r.exact && r.exact->B12 == 0) {
      return "null";  // the exact field is 0: no direction
    }
    return JsonNumber(value, units.Full(line.quantity, value));
  };
  out << "{\n";
  for (const Line& line : lines) {
    // A missing direction has a null value but keeps its words under "text". A lost result has
    // null in both places and gets an "error" member besides.
    const bool valueless = line.lost || line.text == core::kNoDirectionText;
    out << "  " << JsonString(line.name)
        << ": {\"value\": " << (valueless ? "null" : number(line, line.value))
        << ", \"unit\": " << JsonString(units.Unit(line.quantity))
        << ", \"text\": " << (line.lost ? "null" : JsonString(line.text));
    if (line.lost) {
      out << ", \"error\": " << JsonString(*line.lost);
    }
    if (line.exact) {
      const Difference d = FixedRulesDifference(line.which, line.value, *line.exact);
      out << ", \"exact\": " << number(line, *line.exact);
      // Goes through FullNumber directly because a ratio must not be shifted to other units.
      if (d.relative) {
        out << ", \"relative_difference\": " << JsonNumber(d.value, FullNumber(d.value));
      } else {
        out << ", \"absolute_difference\": " << number(line, d.value);
      }
    }
    // The comma can follow each member without a check, because "verdict" is written last in every
    // case.
    out << "},\n";
  }
  for (const auto& [name, mass] : Masses(masses)) {
    out << "  " << JsonString(name) << ": {\"value\": " << units.Full(Quantity::kMass, mass)
        << ", \"unit\": " << JsonString(units.Unit(Quantity::kMass))
        << ", \"text\": " << JsonString(ResultNumberFormat(mass, ".")) << "},\n";
  }
  out << "  \"verdict\": " << (r.verdict.empty() ? "null" : JsonString(r.verdict)) << "\n}\n";
}

// Header and row are built side by side, in the same order and with the same exact flag; a column
// added to one must be added to the other at the same place. The values come straight from the
// result, without the rounded texts that Lines prepares.
void WriteCsv(const PointResult& r, calculation::DistanceMode mode, bool exact,
              const OutputUnits& units, std::ostream& out) {
  const bool gap = mode == calculation::DistanceMode::kGap;
  std::vector<std::string> header{units.Column(gap ? "dZ" : "s", Quantity::kLength)};
  std::vector<std::string> row{
      units.Full(Quantity::kLength, calculation::OtherDistance(r.m, mode))};
  AppendResultHeader(header, exact, units);
  header.push_back("verdict");
  AppendResultValues(row, r, exact, units);
  row.push_back(r.verdict);
  out << CsvRow(header) << CsvRow(row);
}

}  // namespace

int RunPoint(const CommandLine& line, std::ostream& out, std::ostream& err) {
  const core::Configuration c = ReadInputs(line, err);
  const PointResult r = Evaluate(c, line.exact);
  // An input error ends the command before anything is written to out, so a script finds either a
  // complete result or none. The exit code tells an arithmetic fault from refused inputs.
  if (r.error) {
    err << "tovirel-cli: " << *r.error << '\n';
    return r.fault ? kExitFault : kExitRefused;
  }
  const OutputUnits units(line.units);
  switch (line.format) {
    case Format::kText:
      WriteText(Lines(r, c.mode, units), r, core::MassesOf(c), units, out);
      break;
    case Format::kJson:
      WriteJson(Lines(r, c.mode, units), r, core::MassesOf(c), units, out);
      break;
    case Format::kCsv:
      WriteCsv(r, c.mode, line.exact, units, out);
      break;
  }
  // Notices go to err, which leaves the JSON or CSV on out readable by a program.
  core::AccuracyNotices notices;
  AddToNotices(notices, r);
  for (const std::string& notice : notices.Lines()) {
    err << "tovirel-cli: " << notice << '\n';
  }
  // The results that were kept are written; each lost one is reported.
  bool lost = false;
  // Reads the faults from the result itself rather than from Lines, so losses are reported for CSV
  // too.
  for (const ResultInfo& info : kResultInfo) {
    if (const auto& kind = r.values.fault[static_cast<std::size_t>(info.which)]) {
      err << "tovirel-cli: " << info.name << " lost: " << ArithmeticFault(*kind).what() << '\n';
      lost = true;
    }
  }
  // One lost result is enough for the fault code, although the others have been written.
  return lost ? kExitFault : kExitDone;
}

}  // namespace cli
