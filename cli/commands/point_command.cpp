// point: one configuration, as the window shows it or in full for scripts.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cli/calculation/evaluation.h"
#include "cli/commands/command_run.h"
#include "cli/commands/commands.h"
#include "cli/input/csv.h"
#include "cli/output/demagnetisation_columns.h"
#include "cli/output/demagnetisation_text.h"
#include "cli/output/full_number.h"
#include "cli/output/json_string.h"
#include "cli/output/result_columns.h"
#include "cli/output/side_force_output.h"
#include "core/calculation.h"
#include "core/mass.h"
#include "numeric/number_text.h"
#include "studies/real_field_values.h"

namespace cli {
namespace {

// JSON has no infinities or not-a-numbers: they are written as the strings "inf", "-inf" and
// "nan", so that a reader tells an infinite exact field on a rim from a value Boost refused.
std::string JsonNumber(long double value, const std::string& text) {
  // The text separates the two NaN cases: an empty one gives null, any other gives the string
  // "nan". A finite value's text goes out unquoted, so it must already be a valid JSON number.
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

// One result as the text and JSON writers share it. `text` is already in the output units, while
// `value` and `exact` stay in SI and are converted when written. A line with `lost` set never has
// an exact value, which the writers rely on to skip the comparison.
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
  // The "0" is tested on the text, not on the value: a rule may show 0 for a value that is not
  // exactly 0, and formatting the converted value would bring the small remainder back.
  if (units.system() == UnitSystem::kSi || windowText == "0") {
    return windowText;
  }
  return numeric::ResultNumberFormat(units.Convert(q, value), ".");
}

// The other distance first, then the five results.
std::vector<Line> Lines(const PointResult& r, core::calculation::DistanceMode mode,
                        const OutputUnits& units) {
  // The pair is given by one distance and the other is reported: in gap mode the line is "dZ",
  // otherwise "s".
  const bool gap = mode == core::calculation::DistanceMode::kGap;
  const long double distance = core::calculation::OtherDistance(r.m, mode);
  // The distance line carries kF12 only to fill the field. Code that means the force must
  // therefore look at the name, as WriteJson does, or it would treat the distance as a force.
  std::vector<Line> lines{
      {gap ? "dZ" : "s", Result::kF12, Quantity::kLength,
       Shown(numeric::ResultNumberFormat(distance, "."), Quantity::kLength, distance, units),
       distance, std::nullopt, std::nullopt}};
  for (const ResultInfo& info : kResultInfo) {
    const std::size_t i = static_cast<std::size_t>(info.which);
    const bool noDirection = info.which == Result::kFi12 && r.NoDirection();
    std::optional<std::string> lost;
    if (r.values.fault[i]) {
      lost = numeric::ArithmeticFault(*r.values.fault[i]).what();
    }
    Line line{info.name,           info.which, info.quantity,      r.Text(info.which),
              r.Value(info.which), lost,       r.Exact(info.which)};
    // Dropping the exact value of a lost result keeps the writers from stating a difference from a
    // value that does not exist.
    if (lost) {
      // Without this reset the exact value would be compared with the NaN that stands for the lost
      // result.
      line.exact.reset();
    } else if (!noDirection) {
      // Only a line with a direction is converted. The no-direction text must stay as it is,
      // because the writers recognise it by comparing the whole string.
      line.text = Shown(line.text, info.quantity, line.value, units);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// The magnets' masses where their materials give densities, each with its name.
std::vector<std::pair<std::string, long double>> Masses(const core::MagnetMasses& masses) {
  // A magnet without a known mass is left out, so the list holds none, one or two entries, with m1
  // before m2.
  std::vector<std::pair<std::string, long double>> known;
  if (masses.m1) {
    known.emplace_back("m1", *masses.m1);
  }
  if (masses.m2) {
    known.emplace_back("m2", *masses.m2);
  }
  return known;
}

const studies::MagnetDemagnetisation& OfMagnet(const studies::PairDemagnetisationCheck& d,
                                               int magnet) {
  // Every number other than 1 selects magnet 2; the callers pass 1 and 2.
  return magnet == 1 ? d.magnet1 : d.magnet2;
}

// For each magnet: where the field opposes it most, its Hcj and margin, the share past Hcj and
// its permeance coefficient.
void WriteDemagnetisationText(const studies::PairDemagnetisationCheck& pair,
                              const OutputUnits& units, std::ostream& out) {
  for (int magnet = 1; magnet <= 2; ++magnet) {
    WriteMagnetDemagnetisationText("magnet " + std::to_string(magnet),
                                   "Br" + std::to_string(magnet), OfMagnet(pair, magnet), units,
                                   out);
  }
}

// The "demagnetisation" member: each magnet's values in full, H in A/m and places in the output
// units; null where a value is unknown, with a note saying why.
std::string DemagnetisationJson(const studies::PairDemagnetisationCheck& pair,
                                const OutputUnits& units) {
  // For values that stay in their own units: temperature, field strengths, shares and the
  // coefficient. The places go through the output units instead.
  const auto full = [](long double value) { return JsonNumber(value, FullNumber(value)); };
  std::string json = "{\n";
  for (int magnet = 1; magnet <= 2; ++magnet) {
    const studies::MagnetDemagnetisation& d = OfMagnet(pair, magnet);
    const bool checked = d.check.has_value();
    // The margin and the share past Hcj need both the field check and a known Hcj; the worst field
    // and its place need only the check.
    const bool withHcj = checked && d.Hcj;
    const auto value = [&](bool known, long double v) { return known ? full(v) : "null"; };
    // The default object lets the members below be read even without a check. The arguments of
    // `value` are evaluated before it looks at `known`, so they must be readable in either case;
    // the default numbers themselves are replaced by null.
    const exact::Demagnetisation c = d.check.value_or(exact::Demagnetisation{});
    // The percentage has one more condition than the margin: it can be NaN while the margin is
    // known, and is then written as null, not as the string "nan".
    json += "    \"magnet" + std::to_string(magnet) + "\": {\"T\": " + full(d.temperature) +
            ", \"worst_H\": " + value(checked, c.worstH) + ", \"x\": " +
            (checked ? JsonNumber(c.worstX, units.Full(Quantity::kLength, c.worstX)) : "null") +
            ", \"z\": " +
            (checked ? JsonNumber(c.worstZ, units.Full(Quantity::kLength, c.worstZ)) : "null") +
            ", \"Hcj\": " + value(d.Hcj.has_value(), d.Hcj.value_or(0)) +
            ", \"share_past_Hcj\": " + value(withHcj, c.sharePastHcj) +
            ", \"margin\": " + value(withHcj, c.margin) + ", \"margin_percent\": " +
            value(withHcj && !std::isnan(c.marginPercent), c.marginPercent) +
            ", \"permeance_coefficient\": " + value(checked, c.permeance);
    // At most one note is written, and the missing check comes first: for a magnet that is not
    // magnetised, an unknown Hcj is not mentioned.
    if (!checked) {
      json += ", \"note\": " + JsonString("not magnetised (Br" + std::to_string(magnet) + " = 0)");
    } else if (!d.Hcj) {
      json += ", \"note\": " + JsonString("Hcj unknown: " + d.hcjUnknown);
    }
    // The comma can always follow, because the "units" member closes the object after both
    // magnets.
    json += "},\n";
  }
  return json + "    \"units\": {\"T\": \"C\", \"worst_H\": \"A/m\", \"x\": " +
         JsonString(units.Unit(Quantity::kLength)) +
         ", \"z\": " + JsonString(units.Unit(Quantity::kLength)) +
         ", \"Hcj\": \"A/m\", \"margin\": \"A/m\", \"margin_percent\": \"%\"}\n  }";
}

// The real force's share of the exact ideal one, in percent from it.
long double PercentFromIdeal(const studies::RealForceValue& real) {
  // A real force of 9.5 N against an ideal one of 10 N gives 100 * (0.95 - 1) = -5. The ideal
  // force must not be 0, which WriteRealText tests before calling.
  return 100 * (real.F12 / real.ideal - 1);
}

std::string RecoilText(const studies::RecoilPermeabilities& mu) {
  return "mu_r1 = " + numeric::MessageNumberFormat(mu.mur1, ".") +
         ", mu_r2 = " + numeric::MessageNumberFormat(mu.mur2, ".");
}

// The real magnets' field at the point (--real), or why there is none.
struct RealFieldOutput {
  // With a value, `why` is not read; without one, it is the reason that the writers print.
  std::optional<studies::RealFieldValue> value;
  std::string why;
};

// The real field's value of a field result; nothing for the force.
std::optional<long double> RealOf(const studies::RealFieldValue& f, Result which) {
  // The force falls through to the empty result. Callers that dereference the result without a
  // test must leave out kF12 first, as the text and JSON writers do.
  switch (which) {
    case Result::kB12x:
      return f.B12x;
    case Result::kB12z:
      return f.B12z;
    case Result::kB12:
      return f.B12;
    case Result::kFi12:
      return f.Fi12;
    case Result::kF12:
      break;
  }
  return std::nullopt;
}

// "real B12z = ... T" for each field result before the real force, the magnitude with its share
// from the exact ideal field's.
void WriteRealFieldText(const std::vector<Line>& lines, const PointResult& r,
                        const RealFieldOutput& field, const OutputUnits& units, std::ostream& out) {
  // One line with the reason replaces all the field lines.
  if (!field.value) {
    out << "real B12 = none: " << field.why << '\n';
    return;
  }
  for (const Line& line : lines) {
    // Skipping the force and the distance keeps the dereference below valid, since RealOf gives
    // nothing for kF12.
    if (line.which == Result::kF12 || line.name == "s" || line.name == "dZ") {
      continue;
    }
    const long double v = *RealOf(*field.value, line.which);
    out << "real " << line.name << " = ";
    // NaN and infinity are handled before the number format, and both end the line early, so no
    // percentage follows them.
    if (std::isnan(v)) {
      out << core::kNoDirectionText << '\n';
      continue;
    }
    if (std::isinf(v)) {
      out << (v > 0 ? "inf " : "-inf ") << units.Unit(line.quantity)
          << " (infinite on a magnet's rim)\n";
      continue;
    }
    out << numeric::MessageNumberFormat(units.Convert(line.quantity, v), ".") << ' '
        << units.Unit(line.quantity);
    // An absent exact field is set to 0 here, which the next test rejects together with a true 0,
    // so the division is never by 0. For example, 0.19 T against 0.2 T gives 100 * (0.95 - 1) = -5
    // %. Equal fields get no percentage.
    const long double ideal = r.exact ? r.exact->B12 : 0;
    if (line.which == Result::kB12 && std::isfinite(ideal) && ideal != 0 && v != ideal) {
      out << ", " << numeric::ResultNumberFormat(100 * (v / ideal - 1), ".")
          << " % from the exact ideal field";
    }
    out << '\n';
  }
}

void WriteRealText(const PointResult& r, const OutputUnits& units, std::ostream& out) {
  if (!r.real) {
    out << "real F12 = none: " << r.realWhy << '\n';
    return;
  }
  out << "real F12 = "
      << numeric::MessageNumberFormat(units.Convert(Quantity::kForce, r.real->F12), ".") << ' '
      << units.Unit(Quantity::kForce) << " (" << RecoilText(r.mu) << ")";
  // The percentage is left out where the ideal force is 0, which cannot be divided by, and where
  // both forces are equal.
  if (r.real->ideal != 0 && r.real->F12 != r.real->ideal) {
    out << ", " << numeric::ResultNumberFormat(PercentFromIdeal(*r.real), ".")
        << " % from the exact ideal force";
  }
  out << '\n';
}

// Writes the fixed rules' results first, then the verdict and masses, then the exact values, the
// real field and the real force. RunPoint adds stiffness, offset and demagnetisation text after
// it, so a new block's place depends on which side of that call it is written.
void WriteText(const std::vector<Line>& lines, const PointResult& r,
               const core::MagnetMasses& masses, const OutputUnits& units,
               const RealFieldOutput* realField, std::ostream& out) {
  for (const Line& line : lines) {
    if (line.lost) {
      out << line.name << " = lost (" << *line.lost << ")\n";
    } else if (line.text == core::kNoDirectionText) {
      // The no-direction text gets no unit, so it is told apart before the general case.
      out << line.name << " = " << line.text << '\n';
    } else {
      out << line.name << " = " << line.text << ' ' << units.Unit(line.quantity) << '\n';
    }
  }
  if (!r.verdict.empty()) {
    out << r.verdict << '\n';
  }
  for (const auto& [name, mass] : Masses(masses)) {
    out << name << " = " << numeric::ResultNumberFormat(mass, ".") << ' '
        << units.Unit(Quantity::kMass) << '\n';
  }
  // A second pass puts the exact values below all the fixed ones. The distance line and lost
  // results have no exact value and drop out here.
  for (const Line& line : lines) {
    if (line.exact) {
      const Difference d = FixedRulesDifference(line.which, line.value, *line.exact);
      out << "exact " << line.name << " = ";
      // The three NaN cases must come before the number output. Here neither side has a value, so
      // the two agree.
      if (std::isnan(*line.exact) && std::isnan(line.value)) {
        out << core::kNoDirectionText << ", the same as the fixed rules'\n";
        continue;
      }
      // Only the exact side lacks a direction, because its field is 0.
      if (std::isnan(*line.exact) && line.which == Result::kFi12 && r.exact->B12 == 0) {
        out << core::kNoDirectionText
            << ": no exact direction, so no difference from the fixed rules' to state\n";
        continue;
      }
      // The reverse case: the exact angle exists and is printed, but there is no fixed angle to
      // compare it with.
      if (line.which == Result::kFi12 && std::isnan(line.value)) {
        out << numeric::MessageNumberFormat(units.Convert(line.quantity, *line.exact), ".") << ' '
            << units.Unit(line.quantity)
            << ": the fixed rules give no direction, so no difference to state\n";
        continue;
      }
      if (std::isinf(*line.exact)) {
        out << (*line.exact > 0 ? "inf " : "-inf ") << units.Unit(line.quantity)
            << " (infinite on a magnet's rim)";
      } else {
        out << numeric::MessageNumberFormat(units.Convert(line.quantity, *line.exact), ".") << ' '
            << units.Unit(line.quantity);
      }
      // A relative difference is a plain ratio and is printed as it is. An absolute one is a
      // quantity in SI, so it is converted and given a unit. Except for the angle, its line also
      // says that the exact value is 0.
      if (d.relative) {
        out << ", fixed rules' relative difference " << ShortNumber(d.value) << '\n';
      } else {
        out << ", fixed rules' absolute difference "
            << ShortNumber(units.Convert(line.quantity, d.value)) << ' '
            << units.Unit(line.quantity)
            << (line.quantity == Quantity::kAngle ? "" : " (the exact value is 0)") << '\n';
      }
    }
  }
  if (realField != nullptr) {
    WriteRealFieldText(lines, r, *realField, units, out);
  }
  // No value and no reason together mean that there is nothing to say of a real force; a reason
  // alone still prints its line.
  if (r.real || !r.realWhy.empty()) {
    WriteRealText(r, units, out);
  }
}

// What the point adds beyond the coaxial results (stiffnesses, offset forces): JSON members, CSV
// columns (name, value in full).
struct PointExtras {
  // Each member is a complete JSON member without its trailing comma, which WriteJson adds. Each
  // column keeps its name and value together, so the CSV header and row cannot fall out of step.
  std::vector<std::string> members;
  std::vector<std::pair<std::string, std::string>> columns;
};

// All members before "verdict" end with a comma. The verdict is written in every case, as null if
// empty, so the object never closes on a stray comma; what follows it must bring its own leading
// comma, as the demagnetisation does.
void WriteJson(const std::vector<Line>& lines, const PointResult& r,
               const core::MagnetMasses& masses, const OutputUnits& units,
               const PointExtras& extras, const RealFieldOutput* realField, std::ostream& out) {
  const auto number = [&](const Line& line, long double value) -> std::string {
    if (std::isnan(value) && line.which == Result::kFi12 && r.exact && r.exact->B12 == 0) {
      return "null";  // the exact field is 0: no direction
    }
    return JsonNumber(value, units.Full(line.quantity, value));
  };
  out << "{\n";
  for (const Line& line : lines) {
    // A lost result and a missing direction both have the value null, but only the lost one has a
    // null text as well. A reader can tell them apart by that and by the "error" member.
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
      // The ratio is written without a unit, while the absolute difference is converted like the
      // result itself. A NaN difference becomes null.
      if (d.relative) {
        out << ", \"relative_difference\": " << JsonNumber(d.value, FullNumber(d.value));
      } else {
        out << ", \"absolute_difference\": "
            << (std::isnan(d.value) ? "null" : number(line, d.value));
      }
    }
    // Requiring the exact value leaves out lost results and makes the dereference of `line.exact`
    // below valid. Excluding kF12 leaves out the distance line as well and keeps RealOf from
    // returning nothing.
    const bool fieldLine = line.which != Result::kF12 && line.exact.has_value();
    if (fieldLine && realField != nullptr && realField->value) {
      const long double v = *RealOf(*realField->value, line.which);
      out << ", \"real\": "
          << (std::isnan(v) && line.which == Result::kFi12 ? "null" : number(line, v));
      if (line.which == Result::kB12) {
        // A fraction, not the percentage of the text output: 0.19 T against 0.2 T gives -0.05 here
        // and -5 % there. It is null where either field is infinite or the exact one is 0.
        const long double ideal = *line.exact;
        out << ", \"real_relative_to_exact\": "
            << (std::isfinite(ideal) && ideal != 0 && std::isfinite(v) ? FullNumber(v / ideal - 1)
                                                                       : "null");
      }
    } else if (fieldLine && realField != nullptr) {
      out << ", \"real\": null, \"real_error\": " << JsonString(realField->why);
    }
    // The name is tested because the distance line also carries kF12 and would otherwise receive
    // the force's members.
    if (line.name == "F12" && (r.real || !r.realWhy.empty())) {
      if (r.real) {
        out << ", \"real\": " << number(line, r.real->F12) << ", \"real_relative_to_exact\": "
            << (r.real->ideal != 0 ? FullNumber(r.real->F12 / r.real->ideal - 1) : "null");
      } else {
        out << ", \"real\": null, \"real_error\": " << JsonString(r.realWhy);
      }
      // The permeabilities are written after a failed real force too, beside its error.
      out << ", \"mur1\": " << FullNumber(r.mu.mur1) << ", \"mur2\": " << FullNumber(r.mu.mur2);
    }
    out << "},\n";
  }
  for (const auto& [name, mass] : Masses(masses)) {
    out << "  " << JsonString(name) << ": {\"value\": " << units.Full(Quantity::kMass, mass)
        << ", \"unit\": " << JsonString(units.Unit(Quantity::kMass))
        << ", \"text\": " << JsonString(numeric::ResultNumberFormat(mass, ".")) << "},\n";
  }
  for (const std::string& member : extras.members) {
    out << "  " << member << ",\n";
  }
  out << "  \"verdict\": " << (r.verdict.empty() ? "null" : JsonString(r.verdict));
  if (r.demagnetisation) {
    out << ",\n  \"demagnetisation\": " << DemagnetisationJson(*r.demagnetisation, units);
  }
  out << "\n}\n";
}

// The real field's columns follow the real force's: B12x, B12z, B12 and Fi12.
constexpr Result kFieldResults[] = {Result::kB12x, Result::kB12z, Result::kB12, Result::kFi12};

// The header is built completely before the row, so both halves must add the same columns under
// the same conditions and in the same order. A column added to one half alone shifts every value
// after it.
void WriteCsv(const PointResult& r, core::calculation::DistanceMode mode, bool exact, bool real,
              const OutputUnits& units, const PointExtras& extras, const RealFieldOutput* realField,
              std::ostream& out) {
  const bool gap = mode == core::calculation::DistanceMode::kGap;
  std::vector<std::string> header{units.Column(gap ? "dZ" : "s", Quantity::kLength)};
  AppendResultHeader(header, exact, units);
  // The columns follow what was asked for, not what was calculated: a real force that failed
  // leaves an empty cell below instead of a shorter row.
  if (real) {
    header.push_back(units.Column("real F12", Quantity::kForce));
    header.push_back("mur1");
    header.push_back("mur2");
  }
  if (realField != nullptr) {
    for (const Result which : kFieldResults) {
      header.push_back(
          units.Column("real " + std::string(InfoOf(which).name), InfoOf(which).quantity));
    }
  }
  header.push_back("verdict");
  if (r.demagnetisation) {
    AppendDemagnetisationHeader(header);
  }
  for (const auto& column : extras.columns) {
    header.push_back(column.first);
  }
  out << CsvRow(header);
  CsvRowBuffer row;
  AddFull(row, units, Quantity::kLength, core::calculation::OtherDistance(r.m, mode));
  AppendResultValues(row, r, exact, units);
  if (real) {
    if (r.real) {
      AddFull(row, units, Quantity::kForce, r.real->F12);
    } else {
      row.Add("");
    }
    row.Add(FullNumber(r.mu.mur1));
    row.Add(FullNumber(r.mu.mur2));
  }
  if (realField != nullptr) {
    for (const Result which : kFieldResults) {
      // Without a real field each of its cells stays empty; the row has no column for the reason.
      const std::optional<long double> v =
          realField->value ? RealOf(*realField->value, which) : std::nullopt;
      // Only the angle's NaN becomes an empty cell.
      if (v && !(std::isnan(*v) && which == Result::kFi12)) {
        AddFull(row, units, InfoOf(which).quantity, *v);
      } else {
        row.Add("");
      }
    }
  }
  row.Add(r.verdict);
  if (r.demagnetisation) {
    AppendDemagnetisationValues(row, r);
  }
  for (const auto& column : extras.columns) {
    row.Add(column.second);
  }
  row.WriteTo(out);
}

}  // namespace

// Everything that can refuse the point comes before the first write to `out`: the evaluation, the
// check of the offset and its forces. An early return therefore leaves the output empty. Once the
// results are written, only messages and the exit status remain.
int RunPoint(const CommandLine& line, std::ostream& out, std::ostream& err) {
  CommandRun run(line, err, "point");
  const core::Configuration c = run.ReadInputs();
  const PointResult r = Evaluate(c, PhysicsOf(line), line.style, nullptr, line.demagnetisation);
  if (r.failure) {
    err << "tovirel-cli: " << r.failure->reason << '\n';
    // A floating-point fault gives status 1, a failed check 2.
    return r.failure->fault ? kExitFault : kExitRefused;
  }
  const OutputUnits units(line.units);
  std::optional<PairStiffness> stiffness;
  // The stiffness exists only where the evaluation supplied an exact K12, so it needs the exact
  // results.
  if (r.exact && r.exact->K12) {
    stiffness = StiffnessOf(*r.exact->K12);
  }
  std::optional<exact::OffsetForces> offset;
  if (line.offset) {
    // The refusal is asked first because it has a status of its own, 2; forces that cannot be
    // calculated give 1.
    if (const auto refused = OffsetRefusal(r.m, *line.offset, units)) {
      err << "tovirel-cli: " << *refused << '\n';
      return kExitRefused;
    }
    offset = OffsetForcesOf(r.m, *line.offset, err);
    if (!offset) {
      return kExitFault;
    }
  }
  std::optional<RealFieldOutput> realField;
  if (line.real) {
    // The object is created first, so that the call below has a `why` to write to. It is kept even
    // when no value comes back.
    realField.emplace();
    realField->value = studies::RealFieldAt(r.m, r.mu, r.m.x0, r.m.z0, &realField->why);
  }
  // Null means that no real field was asked for, and the writers say nothing of it. An object
  // without a value means that it was asked for and failed, and they give the reason.
  const RealFieldOutput* real = realField ? &*realField : nullptr;
  PointExtras extras;
  if (stiffness) {
    extras.members.push_back(StiffnessJson(*stiffness, units));
    // This assignment replaces the whole list, so it must stay before the offset's columns are
    // appended.
    extras.columns = {{units.Column("k_axial", Quantity::kStiffness),
                       units.Full(Quantity::kStiffness, stiffness->axial)},
                      {units.Column("k_radial", Quantity::kStiffness),
                       units.Full(Quantity::kStiffness, stiffness->radial)}};
  }
  if (offset) {
    extras.members.push_back(OffsetJson(*line.offset, *offset, units));
    const std::string torque = "offset torque [" + std::string(TorqueUnit(units)) + "]";
    // Appended at the end, so the offset's columns follow the stiffness's where both exist. The
    // torque has its own unit text and conversion, apart from the quantities of OutputUnits.
    extras.columns.insert(
        extras.columns.end(),
        {{units.Column("offset e", Quantity::kLength), units.Full(Quantity::kLength, *line.offset)},
         {units.Column("offset Fx", Quantity::kForce), units.Full(Quantity::kForce, offset->Fx)},
         {units.Column("offset Fz", Quantity::kForce), units.Full(Quantity::kForce, offset->Fz)},
         {torque, FullNumber(TorqueIn(units, offset->torque))}});
  }
  switch (line.format) {
    case Format::kText:
      WriteText(Lines(r, c.mode, units), r, core::MassesOf(c), units, real, out);
      // The text format adds these blocks here; JSON and CSV take the stiffness and offset through
      // `extras` and the demagnetisation from the result.
      if (stiffness) {
        WriteStiffnessText(*stiffness, units, out);
      }
      if (offset) {
        WriteOffsetText(*line.offset, *offset, units, out);
      }
      if (r.demagnetisation) {
        WriteDemagnetisationText(*r.demagnetisation, units, out);
      }
      break;
    case Format::kJson:
      WriteJson(Lines(r, c.mode, units), r, core::MassesOf(c), units, extras, real, out);
      break;
    case Format::kCsv:
      WriteCsv(r, c.mode, line.exact || line.real, line.real, units, extras, real, out);
      break;
  }
  // The warnings go to the error stream in every format, so they never mix with JSON or CSV on
  // `out`.
  if (r.demagnetisation) {
    for (int magnet = 1; magnet <= 2; ++magnet) {
      if (const auto warning =
              studies::DemagnetisationWarning(magnet, OfMagnet(*r.demagnetisation, magnet))) {
        err << "tovirel-cli: " << *warning << '\n';
      }
    }
  }
  // A point with a failure has already returned, so the one counted here brings its accuracy
  // notices. No chart is drawn, so Finish gets no function.
  run.Add(r);
  const int status = run.Finish();
  // The results that were kept are written; each lost one is reported.
  bool lost = false;
  for (const ResultInfo& info : kResultInfo) {
    if (const auto& kind = r.values.fault[static_cast<std::size_t>(info.which)]) {
      err << "tovirel-cli: " << info.name << " lost: " << numeric::ArithmeticFault(*kind).what()
          << '\n';
      lost = true;
    }
  }
  // One lost result is enough for status 1, even though the others were written and Finish
  // reported success.
  return lost ? kExitFault : status;
}

}  // namespace cli
