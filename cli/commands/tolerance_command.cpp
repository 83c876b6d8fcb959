// tolerance: Monte Carlo samples of the magnets' parts within their tolerances, with the force's
// (and the field's) statistics, worst-case corners and first-order sensitivities.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cli/commands/command_run.h"
#include "cli/commands/commands.h"
#include "cli/output/chart_title.h"
#include "cli/output/full_number.h"
#include "cli/output/json_string.h"
#include "cli/output/tolerance_chart.h"
#include "core/calculation.h"
#include "core/materials.h"
#include "core/messages.h"
#include "numeric/number_text.h"
#include "studies/demagnetisation_check.h"
#include "studies/demagnetisation_tolerance.h"
#include "studies/magnet_tolerance.h"
#include "studies/real_force.h"

namespace cli {
namespace {

// What each input and result is measured in; T in degrees Celsius, which no unit system moves.
struct Measure {
  // Empty means degrees Celsius: callers then take the value as it stands and use `celsius` as the
  // unit's text.
  std::optional<Quantity> quantity;
  const char* celsius = "C";
};

// The kind comes from the name alone: "T" is a temperature, a "Br" prefix an induction, and any
// other name falls through to a length. An input of another kind needs its own branch here, or it
// would be converted and labelled as a length.
Measure InputMeasure(const std::string& name) {
  if (name == "T") {
    return {};
  }
  return {name.starts_with("Br") ? Quantity::kInduction : Quantity::kLength};
}

// Any name but the force's counts as an induction, margins included, so ResultScale sorts out the
// margins before it calls this.
Quantity ResultQuantity(const std::string& name) {
  return name == studies::kToleranceForce ? Quantity::kForce : Quantity::kInduction;
}

bool IsMargin(const std::string& name) {
  return std::find(studies::kToleranceMargin.begin(), studies::kToleranceMargin.end(), name) !=
         studies::kToleranceMargin.end();
}

// The results reported as the force's: the force and the field, not the demagnetisation
// check's, which its own section reports.
bool IsForceOrField(const std::string& name) {
  return !IsMargin(name) &&
         std::find(studies::kToleranceShare.begin(), studies::kToleranceShare.end(), name) ==
             studies::kToleranceShare.end();
}

// Six significant digits for reading by eye; the JSON has every digit.
std::string Short(long double value) {
  // std::to_chars ignores the locale and writes no terminating zero, so the string is built from
  // the two pointers. Trailing zeros are dropped and large values turn scientific: 30.1 gives
  // "30.1" and 1234567 gives "1.23457e+06". At six digits 64 characters are ample even for a long
  // double's exponent.
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return std::string(text, end.ptr);
}

// JSON has no literal for infinity or NaN; written as numbers they would make the whole document
// unparsable, hence null.
std::string JsonFull(Quantity q, long double si, const OutputUnits& units) {
  return std::isfinite(si) ? units.Full(q, si) : "null";
}

// How a result is written: in the output units, or a margin to Hcj in kA/m in the text and in
// A/m in JSON, as point --demag writes it.
struct Scale {
  // The two differ for a margin, which is scaled in the text but not in JSON; for the other
  // results they are the same unit.
  std::string unit, jsonUnit;
  std::function<long double(long double)> text;  // the text's value of an SI value
  std::function<std::string(long double)> json;  // the full value in JSON
};

// Picks the scale by the result's name, so that one pair of writers serves force, field and
// margins. The margin test has to come first, since ResultQuantity would take a margin for an
// induction.
Scale ResultScale(const std::string& name, const OutputUnits& units) {
  if (IsMargin(name)) {
    // Margins bypass the output units: 611200 A/m reads 611.2 with kA/m in the text and stays in
    // A/m in JSON.
    return {"kA/m", "A/m", [](long double si) { return si / 1000; },
            [](long double si) { return std::isfinite(si) ? FullNumber(si) : "null"; }};
  }
  const Quantity q = ResultQuantity(name);
  // `units` is captured by reference, so the OutputUnits must outlive the Scale; `q` is a local
  // and is captured by value.
  return {units.Unit(q), units.Unit(q),
          [&units, q](long double si) { return units.Convert(q, si); },
          [&units, q](long double si) { return JsonFull(q, si, units); }};
}

// Converts and labels the plan's inputs by name. It borrows the units, so the OutputUnits object
// has to live as long as the Writer.
struct Writer {
  const OutputUnits& units;

  // Callers pass deviations through here as well as values, which holds as long as a conversion is
  // a pure factor without an offset. Temperatures and their deviations pass unchanged.
  long double InputValue(const std::string& name, long double si) const {
    const Measure m = InputMeasure(name);
    return m.quantity ? units.Convert(*m.quantity, si) : si;
  }
  std::string InputUnit(const std::string& name) const {
    const Measure m = InputMeasure(name);
    return m.quantity ? units.Unit(*m.quantity) : m.celsius;
  }
  std::string InputFull(const std::string& name, long double si) const {
    const Measure m = InputMeasure(name);
    return m.quantity ? units.Full(*m.quantity, si) : FullNumber(si);
  }
};

// `mu` is read for the real magnets alone. That case breaks out to the return below the switch, so
// the function returns a text on every path and a compiler can still warn of an enumerator without
// a case.
std::string PhysicsText(studies::Physics physics, const studies::RecoilPermeabilities& mu) {
  switch (physics) {
    case studies::Physics::kFixedRules:
      return "the fixed rules (60 nodes, 50 slices, pi = 3.1415926)";
    case studies::Physics::kExact:
      return "the exact physics of the ideal magnets";
    case studies::Physics::kReal:
      break;
  }
  return "the real magnets (recoil permeabilities mu_r1 = " +
         numeric::MessageNumberFormat(mu.mur1, ".") +
         ", mu_r2 = " + numeric::MessageNumberFormat(mu.mur2, ".") +
         "; --exact for the ideal ones)";
}

// The physics' name in JSON and the chart's title.
const char* PhysicsName(studies::Physics physics) {
  switch (physics) {
    case studies::Physics::kFixedRules:
      return "fixed rules";
    case studies::Physics::kExact:
      return "exact";
    case studies::Physics::kReal:
      return "real";
  }
  // Reached only by a value outside the enumerators handled above; it keeps a return on every
  // path.
  return "";
}

// " D11 9.9, D12 30.1": the inputs that differ from nominal (all of them with `all`).
std::string InputsText(const std::vector<long double>& inputs, const studies::TolerancePlan& plan,
                       const Writer& w, bool all) {
  // Each non-empty result starts with a space, so callers write "at" without one; an empty result
  // means that no input was selected.
  std::string text;
  for (std::size_t j = 0; j < plan.inputs.size(); ++j) {
    const studies::ToleranceInput& in = plan.inputs[j];
    // The comparison is exact, so an input moved by less than Short's six digits is still listed,
    // though it may read like the nominal. `inputs` must run parallel to plan.inputs, as both are
    // indexed by j.
    if (all || inputs[j] != in.nominal) {
      text += std::string(text.empty() ? " " : ", ") + in.name + " " +
              Short(w.InputValue(in.name, inputs[j]));
    }
  }
  return text;
}

std::string CornerText(const studies::Corner& corner, const studies::TolerancePlan& plan,
                       const Writer& w, const Scale& q) {
  // This test guards the lines below: a corner without a result may also have no inputs, and
  // InputsText would then index past the end of the vector.
  if (!corner.evaluated) {
    return "not calculated (" + corner.failure + ")";
  }
  const std::string inputs = InputsText(corner.inputs, plan, w, false);
  // Gives for example "52.1 N at D11 9.9, D12 30.1"; when no input differs from nominal the list
  // is empty and " nominal" takes its place.
  return Short(q.text(corner.value)) + " " + q.unit + " at" +
         (inputs.empty() ? " nominal" : inputs);
}

// "magnet 1 (N42): 120 C, Br1 1.18 T there": the temperature over the study and the nominal
// remanence at it; a range gives both ends.
std::string TemperatureLine(std::size_t k, const studies::MagnetTemperature& t,
                            const std::string& grade, const Writer& w) {
  // `k` counts from 0 as the arrays do, while the printed magnet numbers and the names Br1 and Br2
  // count from 1.
  const std::string n = std::to_string(k + 1);
  std::string text = "magnet " + n + (grade.empty() ? "" : " (" + grade + ")") + ": ";
  const std::string unit = w.units.Unit(Quantity::kInduction);
  // A remanence that is not known at a temperature is an empty optional; it reads "unknown" and is
  // not dereferenced.
  const auto br = [&](const std::optional<long double>& v) {
    return v ? Short(w.units.Convert(Quantity::kInduction, *v)) + " " + unit : "unknown";
  };
  // Without a material nothing depends on the temperature, so one remanence, BrFrom, stands for
  // the whole study and no temperature is printed.
  if (!t.material) {
    return text + "Br" + n + " " + br(t.BrFrom) + ", no material: the same at any temperature";
  }
  // Equal ends mean a single temperature, for which BrFrom alone is enough; the range form below
  // needs both ends.
  if (t.from == t.to) {
    return text + Short(t.from) + " C, Br" + n + " " + br(t.BrFrom) + " there";
  }
  return text + Short(t.from) + " C to " + Short(t.to) + " C, Br" + n + " " + br(t.BrFrom) +
         " to " + br(t.BrTo) + " over it";
}

// Weaker means closer to zero, so the side depends on the force's sign. With F12 < 0 and a limit
// of -50 N, a sample of -48 N lies above the limit and is weaker; with F12 > 0 and a limit of 50
// N, 48 N lies below it and is weaker. The printed sign follows `weakAbove`, the first words
// follow `attract`.
std::string WeakSideText(const studies::ForceLimit& limit) {
  return std::string(limit.attract ? "the magnets attract" : "the magnets repel") + " (F12 " +
         (limit.weakAbove ? "< 0" : "> 0") + "): the weak side is the " +
         (limit.weakAbove ? "upper" : "lower") + " percentiles, F12 " +
         (limit.weakAbove ? "above" : "below") + " the limit";
}

// What the report itself does not hold but the text, the JSON and the chart's title draw on. Index
// 0 is magnet 1. An empty `limit` or `demagnetisation` means it was not asked for, and the writers
// then leave out its part.
struct ToleranceExtras {
  std::array<studies::MagnetTemperature, 2> temperatures;
  std::array<std::string, 2> grades;
  std::optional<studies::ForceLimit> limit;
  std::optional<studies::DemagnetisationTolerance> demagnetisation;
  studies::RecoilPermeabilities mu;  // the real physics' recoil permeabilities
};

// One result's statistics, corners and sensitivities; with `limit` the force's verdict.
void WriteResultText(const studies::ResultSummary& r, const studies::TolerancePlan& plan,
                     bool nominalEvaluated, const studies::ForceLimit* limit, const Writer& w,
                     std::ostream& out) {
  const Scale q = ResultScale(r.name, w.units);
  const auto v = [&](long double si) { return Short(q.text(si)); };
  out << r.name << " [" << q.unit << "]";
  // Written before the test for samples, because the nominal point is calculated apart from them
  // and may exist even when every sample failed.
  if (nominalEvaluated) {
    out << ": nominal " << v(r.nominal);
  }
  out << "\n";
  // With no calculated sample there is nothing to take a mean or percentile from. The corners and
  // sensitivities are skipped here too, whereas the JSON still writes them and sets the statistics
  // to null.
  if (r.samples == 0) {
    out << "  no sample could be calculated\n";
    return;
  }
  // The verdict was reached when the limit was checked; here it is just put into words. Shares are
  // fractions, so 0.0015 prints as 0.15 %.
  if (limit) {
    const studies::ForceLimit& l = *limit;
    out << "  limit " << v(l.limit) << " " << q.unit << ": " << WeakSideText(l) << "\n"
        << "  beyond the limit: " << l.beyond << " of " << l.samples << " samples ("
        << Short(100 * l.share) << " %): " << (l.pass ? "pass, within " : "fail, more than ")
        << Short(100 * studies::kLimitShare) << " %\n";
  }
  out << "  mean " << v(r.mean) << ", std " << v(r.standardDeviation)
      << " (first order: " << v(r.firstOrderStandardDeviation) << ")\n"
      << "  percentiles: p0.135 " << v(r.p0_135) << ", p5 " << v(r.p5) << ", p50 " << v(r.p50)
      << ", p95 " << v(r.p95) << ", p99.865 " << v(r.p99_865) << "\n"
      << "  min " << v(r.minimum) << ", max " << v(r.maximum) << "\n"
      << "  lowest corner: " << CornerText(r.lowest, plan, w, q) << "\n"
      << "  highest corner: " << CornerText(r.highest, plan, w, q) << "\n"
      << "  sensitivities (change over each tolerance, the largest first):\n";
  // `s.input` is an index into plan.inputs, so the summary and the plan must belong to the same
  // study.
  for (const studies::Sensitivity& s : r.sensitivities) {
    out << "    " << plan.inputs[s.input].name << " ";
    // One input whose effect could not be calculated gives its reason and leaves the rest of the
    // list intact.
    if (!s.available) {
      out << "not calculated (" << s.failure << ")\n";
      continue;
    }
    // Short writes a minus sign but no plus, so the plus is added by hand: 0.42 prints as "+0.42",
    // which shows that the result rises with the input.
    out << (s.change >= 0 ? "+" : "") << v(s.change) << " " << q.unit << ", "
        << Short(100 * s.varianceShare) << " % of the variance"
        << (s.oneSided ? " (one end only)" : "") << "\n";
  }
}

// "Hcj 611.2 kA/m at 80 C", or over a range "Hcj 955 kA/m at 20 C to 611.2 kA/m at 80 C".
std::string HcjText(const studies::MagnetTemperature& t) {
  // Hcj is held in A/m and shown in kA/m, 611200 as 611.2; an Hcj that is not known still names
  // its temperature.
  const auto at = [](const std::optional<long double>& Hcj, long double T) {
    return (Hcj ? Short(*Hcj / 1000) + " kA/m" : std::string("unknown")) + " at " + Short(T) + " C";
  };
  return "Hcj " + at(t.HcjFrom, t.from) + (t.from == t.to ? "" : " to " + at(t.HcjTo, t.to));
}

// The samples with volume past Hcj, each magnet's Hcj and margins, and the worst sample.
// The check takes the ideal magnets' field even in a study of real ones: on real magnets it costs
// about 400 times as much (a point's check about 0.2 s), too much for thousands of samples.
void WriteDemagnetisationText(const studies::DemagnetisationTolerance& d,
                              const studies::TolerancePlan& plan, bool nominalEvaluated,
                              studies::Physics physics, const ToleranceExtras& extras,
                              const Writer& w, std::ostream& out) {
  // `physics` changes the wording of this heading and nothing else in the section.
  out << "demagnetisation (the exact field"
      << (physics == studies::Physics::kReal
              ? " of the ideal magnets, as for every study: point --demag --real checks the real "
                "pair"
              : "")
      << "; each magnet against its Hcj at the sample's temperature):\n";
  // The check's magnets, the grades and the temperatures are parallel arrays with the same index.
  for (std::size_t k = 0; k < 2; ++k) {
    const studies::MagnetDemagnetisationTolerance& m = d.magnets[k];
    out << "  magnet " << k + 1 << (extras.grades[k].empty() ? "" : " (" + extras.grades[k] + ")")
        << ": " << HcjText(extras.temperatures[k]) << "; past Hcj in ";
    // The largest share is left out when no sample passed Hcj, as there is no volume to report.
    if (m.samplesPastHcj == 0) {
      out << "no sample\n";
    } else {
      out << m.samplesPastHcj << (m.samplesPastHcj == 1 ? " sample" : " samples") << ", at most "
          << studies::SharePercentText(m.largestShare) << " % of its volume\n";
    }
  }
  out << "  samples with any volume past Hcj: " << d.samplesPastHcj << " of " << d.samples << " ("
      << Short(100 * d.sharePastHcj) << " %)\n";
  // The worst sample is optional, and without one the whole entry is left out.
  if (d.worst) {
    const studies::WorstDemagnetisationSample& worst = *d.worst;
    out << "  worst sample " << worst.sample << ":";
    // Both magnets go on one line, the second after a semicolon, because they belong to the same
    // sample.
    for (std::size_t k = 0; k < 2; ++k) {
      out << (k ? ";" : "") << " magnet " << k + 1 << " "
          << studies::SharePercentText(worst.share[k]) << " % past Hcj, margin "
          << Short(worst.margin[k] / 1000) << " kA/m";
    }
    // A sample moves the inputs together, so the list is complete (`true`), with those that sit at
    // nominal; this is what it takes to calculate the sample again as a point.
    out << "\n    at" << InputsText(worst.inputs, plan, w, true) << "\n";
  }
  // The margins are ordinary result summaries and reuse the same writer. They get no limit, since
  // the limit is one on the force.
  for (const studies::MagnetDemagnetisationTolerance& m : d.magnets) {
    WriteResultText(m.margin, plan, nominalEvaluated, nullptr, w, out);
  }
}

// Writes the report from the general to the particular: the study, the temperatures, the inputs,
// the results, the demagnetisation and last the failures. `line` must be the one WithPhysics
// returned, because the physics named here is read from it and not from the report.
void WriteText(const CommandLine& line, const studies::TolerancePlan& plan,
               const studies::ToleranceReport& report, const ToleranceExtras& extras,
               const Writer& w, std::ostream& out) {
  out << "tolerance: " << report.samples << " samples, seed " << report.seed << ", "
      << (line.tolerances.distribution == studies::Distribution::kUniform
              ? "uniform within each tolerance"
              : "normal, the limits at 3 sigma")
      << "\nphysics: " << PhysicsText(line.tolerances.physics, extras.mu) << "\ntemperatures"
      << (extras.temperatures[0].material || extras.temperatures[1].material
              ? " (a material's remanence below is its value at 20 C)"
              : "")
      << ":\n";
  for (std::size_t k = 0; k < 2; ++k) {
    out << "  " << TemperatureLine(k, extras.temperatures[k], extras.grades[k], w) << "\n";
  }
  out << "inputs:\n";
  for (const studies::ToleranceInput& in : plan.inputs) {
    out << "  " << in.name << " " << Short(w.InputValue(in.name, in.nominal)) << " "
        << w.InputUnit(in.name);
    // `lower` and `upper` are both magnitudes, the sign being written here. With 0.1 and 0.1 the
    // line ends "+-0.1 mm", with 0.05 and 0.1 it ends "-0.05 +0.1 mm", and with two zeros it says
    // "fixed".
    if (in.lower == 0 && in.upper == 0) {
      out << " fixed\n";
    } else if (in.lower == in.upper) {
      out << " +-" << Short(w.InputValue(in.name, in.upper)) << " " << w.InputUnit(in.name) << "\n";
    } else {
      out << " -" << Short(w.InputValue(in.name, in.lower)) << " +"
          << Short(w.InputValue(in.name, in.upper)) << " " << w.InputUnit(in.name) << "\n";
    }
  }
  for (const studies::ResultSummary& r : report.results) {
    // The report's results also contain the demagnetisation check's; without this filter the
    // margins would appear twice and the shares would be labelled as inductions.
    if (IsForceOrField(r.name)) {
      // The limit goes to the force alone; for a field component the null pointer suppresses the
      // verdict.
      const bool force = r.name == studies::kToleranceForce;
      WriteResultText(r, plan, report.nominalEvaluated,
                      force && extras.limit ? &*extras.limit : nullptr, w, out);
    }
  }
  if (extras.demagnetisation) {
    WriteDemagnetisationText(*extras.demagnetisation, plan, report.nominalEvaluated,
                             line.tolerances.physics, extras, w, out);
  }
  if (report.failedSamples > 0) {
    out << "failed samples: " << report.failedSamples << " of " << report.samples << "\n";
    // Each reason names its first sample, which gives a concrete case to look into. The list need
    // not cover every failure: the remainder is counted in otherFailedSamples.
    for (const studies::FailureCount& f : report.failureReasons) {
      out << "  " << f.samples << " (first: sample " << f.firstSample << "): " << f.reason << "\n";
    }
    if (report.otherFailedSamples > 0) {
      out << "  " << report.otherFailedSamples << " for other reasons\n";
    }
  }
}

// Lists every input in the plan's order, in the output units. `inputs` needs an entry for each
// input of the plan; JsonCorner checks this before it calls.
std::string JsonInputs(const std::vector<long double>& inputs, const studies::TolerancePlan& plan,
                       const Writer& w) {
  std::string text = "{";
  for (std::size_t j = 0; j < plan.inputs.size(); ++j) {
    text += (j ? ", " : "") + JsonString(plan.inputs[j].name) + ": " +
            w.InputFull(plan.inputs[j].name, inputs[j]);
  }
  return text + "}";
}

// The value and the inputs can be null independently: a corner whose inputs are known but whose
// calculation failed has a null value, the error and its inputs.
std::string JsonCorner(const studies::Corner& corner, const studies::TolerancePlan& plan,
                       const Writer& w, const Scale& q) {
  std::string text = "{\"value\": ";
  text += corner.evaluated ? q.json(corner.value) : "null";
  if (!corner.evaluated) {
    text += ", \"error\": " + JsonString(corner.failure);
  }
  // A corner that an input's unknown effect leaves undefined has no inputs.
  const bool defined = corner.inputs.size() == plan.inputs.size();
  return text + ", \"inputs\": " + (defined ? JsonInputs(corner.inputs, plan, w) : "null") + "}";
}

// One result's object of the JSON, its lines indented by `indent` spaces; with `limit` the
// force's verdict.
void WriteResultJson(const studies::ResultSummary& r, const studies::TolerancePlan& plan,
                     bool nominalEvaluated, const studies::ForceLimit* limit, const Writer& w,
                     const std::string& indent, std::ostream& out) {
  const Scale q = ResultScale(r.name, w.units);
  // Guards the statistics that come from samples: with none calculated they are null, so that a
  // placeholder number is not taken for a result. The nominal value and the first-order deviation
  // do not come from the samples and go round this guard.
  const auto v = [&](long double si) { return r.samples > 0 ? q.json(si) : std::string("null"); };
  // Ends one member and starts the line of the next. Since the comma comes before a member and not
  // after it, the optional limit block can be left out without a stray comma.
  const std::string next = ",\n" + indent + "  ";
  // The opening brace has no indent because the caller has just written the member's name on that
  // line, and the closing brace gets no newline, so the caller can go on with a comma or a
  // bracket.
  out << "{\n"
      << indent << "  \"unit\": " << JsonString(q.jsonUnit) << next << "\"samples\": " << r.samples
      << next << "\"nominal\": " << (nominalEvaluated ? q.json(r.nominal) : "null") << next
      << "\"mean\": " << v(r.mean) << next << "\"std\": " << v(r.standardDeviation) << next
      << "\"p0.135\": " << v(r.p0_135) << next << "\"p5\": " << v(r.p5) << next
      << "\"p50\": " << v(r.p50) << next << "\"p95\": " << v(r.p95) << next
      << "\"p99.865\": " << v(r.p99_865) << next << "\"min\": " << v(r.minimum) << next
      << "\"max\": " << v(r.maximum) << next
      << "\"first_order_std\": " << q.json(r.firstOrderStandardDeviation);
  // These members exist only when a limit was given; a reader has to test for them. The count and
  // the share have no unit, so they bypass the scale.
  if (limit) {
    const studies::ForceLimit& l = *limit;
    out << next << "\"limit\": " << q.json(l.limit) << next << "\"weak_side\": \""
        << (l.weakAbove ? "upper" : "lower") << "\"" << next
        << "\"attract\": " << (l.attract ? "true" : "false") << next
        << "\"samples_beyond_limit\": " << l.beyond << next
        << "\"share_beyond_limit\": " << FullNumber(l.share) << next
        << "\"pass\": " << (l.pass ? "true" : "false");
  }
  out << next << "\"lowest\": " << JsonCorner(r.lowest, plan, w, q) << next
      << "\"highest\": " << JsonCorner(r.highest, plan, w, q) << next << "\"sensitivities\": [";
  for (std::size_t i = 0; i < r.sensitivities.size(); ++i) {
    const studies::Sensitivity& s = r.sensitivities[i];
    // The comma is written before every element but the first, which leaves none after the last.
    out << (i ? "," : "") << "\n"
        << indent << "    {\"input\": " << JsonString(plan.inputs[s.input].name)
        << ", \"change\": " << (s.available ? q.json(s.change) : "null")
        << ", \"variance_share\": " << FullNumber(s.varianceShare)
        << ", \"one_sided\": " << (s.oneSided ? "true" : "false");
    // "error" is present just for an input without a result, whose "change" is then null;
    // "variance_share" is a number in either case.
    if (!s.available) {
      out << ", \"error\": " << JsonString(s.failure);
    }
    out << "}";
  }
  // An empty list closes on the same line as "[]"; otherwise the bracket gets a line of its own.
  out << (r.sensitivities.empty() ? "" : "\n" + indent + "  ") << "]\n" << indent << "}";
}

// The "demagnetisation" member: the samples past Hcj, each magnet's Hcj and margin (A/m, as
// point --demag writes them) and the worst sample with its inputs in the output units.
void WriteDemagnetisationJson(const studies::DemagnetisationTolerance& d,
                              const studies::TolerancePlan& plan, bool nominalEvaluated,
                              const ToleranceExtras& extras, const Writer& w, std::ostream& out) {
  // Hcj is passed on in A/m without the output units, and an unknown one becomes null.
  const auto hcj = [](const std::optional<long double>& v) {
    return v ? FullNumber(*v) : std::string("null");
  };
  // The caller has written the member's name, so this starts at the brace. The indents are fixed,
  // as the object sits directly below the document's top level.
  out << "{\n    \"samples\": " << d.samples << ",\n    \"samples_past_Hcj\": " << d.samplesPastHcj
      << ",\n    \"share_past_Hcj\": " << FullNumber(d.sharePastHcj);
  for (std::size_t k = 0; k < 2; ++k) {
    const studies::MagnetDemagnetisationTolerance& m = d.magnets[k];
    const studies::MagnetTemperature& t = extras.temperatures[k];
    out << ",\n    \"magnet" << k + 1 << "\": {\n      \"Hcj_from\": " << hcj(t.HcjFrom)
        << ",\n      \"Hcj_to\": " << hcj(t.HcjTo)
        << ",\n      \"samples_past_Hcj\": " << m.samplesPastHcj
        << ",\n      \"largest_share_past_Hcj\": " << FullNumber(m.largestShare)
        << ",\n      \"margin\": ";
    // The six spaces match the depth of a magnet's members, so the nested object's lines align
    // with "margin".
    WriteResultJson(m.margin, plan, nominalEvaluated, nullptr, w, "      ", out);
    out << "\n    }";
  }
  out << ",\n    \"worst_sample\": ";
  // The key is written even when there is no worst sample, with null as its value, so its presence
  // need not be tested.
  if (!d.worst) {
    out << "null";
  } else {
    const studies::WorstDemagnetisationSample& worst = *d.worst;
    out << "{\"sample\": " << worst.sample;
    for (std::size_t k = 0; k < 2; ++k) {
      out << ", \"magnet" << k + 1 << "\": {\"margin\": " << FullNumber(worst.margin[k])
          << ", \"share_past_Hcj\": " << FullNumber(worst.share[k]) << "}";
    }
    out << ", \"inputs\": " << JsonInputs(worst.inputs, plan, w) << "}";
  }
  // Hcj and the margins keep these SI units whatever output units are chosen, so the object states
  // them itself.
  out << ",\n    \"units\": {\"Hcj\": \"A/m\", \"margin\": \"A/m\"}\n  }";
}

// The document is streamed piece by piece, with commas and brackets written by hand; a new member
// has to bring its own leading comma. As in the text report, the physics comes from `line`, which
// must be the one WithPhysics returned.
void WriteJson(const CommandLine& line, const studies::TolerancePlan& plan,
               const studies::ToleranceReport& report, const ToleranceExtras& extras,
               const Writer& w, std::ostream& out) {
  const bool uniform = line.tolerances.distribution == studies::Distribution::kUniform;
  out << "{\n  \"samples\": " << report.samples << ",\n  \"seed\": " << report.seed
      << ",\n  \"failed_samples\": " << report.failedSamples << ",\n  \"distribution\": \""
      << (uniform ? "uniform" : "normal") << "\",\n  \"physics\": \""
      << PhysicsName(line.tolerances.physics) << "\"";
  // The permeabilities play a part in the real physics alone, so the two members are absent for
  // the others and not null.
  if (line.tolerances.physics == studies::Physics::kReal) {
    out << ",\n  \"mur1\": " << FullNumber(extras.mu.mur1)
        << ",\n  \"mur2\": " << FullNumber(extras.mu.mur2);
  }
  out << ",\n  \"magnets\": [";
  for (std::size_t k = 0; k < 2; ++k) {
    const studies::MagnetTemperature& t = extras.temperatures[k];
    // Two cases end as null here: a remanence that is not known, and, through JsonFull, one that
    // is not finite.
    const auto br = [&](const std::optional<long double>& v) {
      return v ? JsonFull(Quantity::kInduction, *v, w.units) : std::string("null");
    };
    // Without a material the grade and both temperatures are null, while the remanence is still
    // given.
    out << (k ? "," : "") << "\n    {\"magnet\": " << k + 1
        << ", \"material\": " << (t.material ? JsonString(extras.grades[k]) : "null")
        << ", \"T_from\": " << (t.material ? FullNumber(t.from) : "null")
        << ", \"T_to\": " << (t.material ? FullNumber(t.to) : "null")
        << ", \"Br_from\": " << br(t.BrFrom) << ", \"Br_to\": " << br(t.BrTo)
        << ", \"units\": {\"T\": \"C\", \"Br\": " << JsonString(w.units.Unit(Quantity::kInduction))
        << "}}";
  }
  out << "\n  ],\n  \"inputs\": [";
  for (std::size_t j = 0; j < plan.inputs.size(); ++j) {
    const studies::ToleranceInput& in = plan.inputs[j];
    // "minus" and "plus" are both magnitudes: limits of -0.05 and +0.1 about the nominal appear as
    // 0.05 and 0.1.
    out << (j ? "," : "") << "\n    {\"name\": " << JsonString(in.name)
        << ", \"unit\": " << JsonString(w.InputUnit(in.name))
        << ", \"nominal\": " << w.InputFull(in.name, in.nominal)
        << ", \"minus\": " << w.InputFull(in.name, in.lower)
        << ", \"plus\": " << w.InputFull(in.name, in.upper) << "}";
  }
  out << "\n  ],\n  \"failures\": [";
  for (std::size_t f = 0; f < report.failureReasons.size(); ++f) {
    const studies::FailureCount& c = report.failureReasons[f];
    out << (f ? "," : "") << "\n    {\"reason\": " << JsonString(c.reason)
        << ", \"samples\": " << c.samples << ", \"first_sample\": " << c.firstSample << "}";
  }
  out << (report.failureReasons.empty() ? "" : "\n  ") << "],\n  \"results\": {";
  // A flag and not the index decides on the comma, because results are skipped: if the first one
  // were, an index test would put a comma before the first member written.
  bool first = true;
  for (const studies::ResultSummary& r : report.results) {
    if (!IsForceOrField(r.name)) {
      continue;
    }
    out << (first ? "" : ",") << "\n    " << JsonString(r.name) << ": ";
    first = false;
    const bool force = r.name == studies::kToleranceForce;
    WriteResultJson(r, plan, report.nominalEvaluated,
                    force && extras.limit ? &*extras.limit : nullptr, w, "    ", out);
  }
  out << "\n  }";
  if (extras.demagnetisation) {
    out << ",\n  \"demagnetisation\": ";
    WriteDemagnetisationJson(*extras.demagnetisation, plan, report.nominalEvaluated, extras, w,
                             out);
  }
  out << "\n}\n";
}

// The chart's title: what was sampled, the gap, each magnet with its temperature and the
// remanence there, and the tolerances (one entry for the lengths that share a deviation).
std::string ChartTitle(const CommandLine& line, const core::Configuration& c,
                       const studies::TolerancePlan& plan, const studies::ToleranceReport& report,
                       const ToleranceExtras& extras, const Writer& w) {
  // The separation is labelled by the way it was entered, "s" for a gap and "dZ" otherwise, and
  // `c.entered` is that same number.
  const bool gap = c.mode == core::calculation::DistanceMode::kGap;
  std::string title =
      "Tolerance of F12: " + std::to_string(report.samples) + " samples, " +
      (line.tolerances.physics == studies::Physics::kFixedRules
           ? std::string("fixed rules")
           : PhysicsName(line.tolerances.physics) + std::string(" physics")) +
      (line.tolerances.distribution == studies::Distribution::kUniform ? ", uniform" : ", normal") +
      ", " + w.units.Equation(gap ? "s" : "dZ", Quantity::kLength, c.entered) + "\n" +
      MagnetLines(c.m, w.units, c.grade1, c.grade2) + "\n";
  for (std::size_t k = 0; k < 2; ++k) {
    // The grade is passed empty because MagnetLines above has already been given both grades.
    title += (k ? "; " : "") + TemperatureLine(k, extras.temperatures[k], "", w);
  }
  std::string tolerances;
  std::optional<long double> lengths;
  // Stays true while every length with a tolerance has the same symmetric deviation. D11 +-0.1 and
  // D12 +-0.1 collapse into "lengths +-0.1 mm"; if D12 has +-0.05, the comparison with the stored
  // 0.1 clears the flag and each length gets its own entry. Once cleared it is not set again.
  bool sharedLengths = true;
  for (const studies::ToleranceInput& in : plan.inputs) {
    // A temperature's empty quantity compares unequal to kLength, so it needs no test of its own.
    // Lengths with zero deviation are passed over and do not spoil the shared entry.
    if (InputMeasure(in.name).quantity == Quantity::kLength && (in.lower != 0 || in.upper != 0)) {
      if (in.lower != in.upper || (lengths && *lengths != in.upper)) {
        sharedLengths = false;
      }
      // Holds the deviation of the latest length, against which the next is compared. It is put in
      // the title only if the flag survives the loop, when all of them are equal.
      lengths = in.upper;
    }
  }
  // The second pass can decide what to write only because the first has seen every length: the
  // fixed inputs drop out, and so do the lengths that the shared entry covers.
  for (const studies::ToleranceInput& in : plan.inputs) {
    const bool length = InputMeasure(in.name).quantity == Quantity::kLength;
    if ((in.lower == 0 && in.upper == 0) || (length && sharedLengths)) {
      continue;
    }
    const std::string unit = w.InputUnit(in.name);
    tolerances += (tolerances.empty() ? "" : ", ") + in.name + " " +
                  (in.lower == in.upper ? "+-" + Short(w.InputValue(in.name, in.upper))
                                        : "-" + Short(w.InputValue(in.name, in.lower)) + " +" +
                                              Short(w.InputValue(in.name, in.upper))) +
                  " " + unit;
  }
  // "s" serves as the name of some length, to get the length conversion and unit. The entry goes
  // in front of the others, with a comma only if there are others.
  if (sharedLengths && lengths) {
    tolerances = "lengths +-" + Short(w.InputValue("s", *lengths)) + " " + w.InputUnit("s") +
                 (tolerances.empty() ? "" : ", ") + tolerances;
  }
  title += "\ntolerances: " + (tolerances.empty() ? "none" : tolerances);
  if (extras.limit) {
    const studies::ForceLimit& l = *extras.limit;
    title += "\nlimit " + Short(w.units.Convert(Quantity::kForce, l.limit)) + " " +
             w.units.Unit(Quantity::kForce) + ": " + Short(100 * l.share) +
             " % of the samples weaker (" + (l.weakAbove ? "above" : "below") + " it), " +
             (l.pass ? "pass" : "fail");
  }
  return title;
}

}  // namespace

namespace {

// The study's physics: --fixed-rules, --real or --exact as given; else the real magnets where
// both magnets have a material (so their recoil permeabilities are known), the ideal magnets'
// exact physics where one has a bare remanence.
CommandLine WithPhysics(const CommandLine& given) {
  // `given` is const, so the choice is made on a copy. Fixed rules come first and --exact next,
  // both leaving the physics as it was given; for the rest the configuration is read to see
  // whether both magnets have a material, unless --real already settles it.
  CommandLine line = given;
  if (line.tolerances.physics != studies::Physics::kFixedRules && !line.exact) {
    const core::Configuration c = core::ReadConfiguration(line.inputs, "--", line.materials);
    if (line.real || (c.material1 && c.material2)) {
      line.tolerances.physics = studies::Physics::kReal;
    }
  }
  // Brings the flag into line with the physics chosen, in both directions, so that code reading
  // either of them acts on the same physics.
  line.real = line.tolerances.physics == studies::Physics::kReal;
  return line;
}

}  // namespace

// Runs the study from the checks to the chart. Refusals and wrong options come before the
// sampling, and the non-finite check comes before the first write to `out`, so those exits leave
// no partial report. Warnings go to `err`, which keeps the JSON on `out` parsable. Wrong options
// are thrown as UsageError for the caller to turn into an exit code.
int RunTolerance(const CommandLine& given, const ChartWriters& charts, std::ostream& out,
                 std::ostream& err) {
  // From here on `line` is used in place of `given`, whose physics may still be unresolved.
  const CommandLine line = WithPhysics(given);
  CommandRun run(line, err, "tolerance", "samples");
  const core::Configuration c = run.ReadInputs();
  // Parts whose nominal sizes fail a check are refused with the check's message, as point does;
  // the samples' failures are only counted.
  model::MagnetSystem nominal = c.m;
  // The distance as entered has to be stored in the copy before the check can judge the pair. The
  // copy's dZ is needed again below for the force limit.
  core::calculation::StoreDistance(nominal, c.mode, c.entered);
  if (const std::optional<std::string> failed =
          core::FailedCheckMessage(nominal, c.mode, line.style)) {
    err << "tovirel-cli: " << *failed << '\n';
    return kExitRefused;
  }
  const bool gap = c.mode == core::calculation::DistanceMode::kGap;
  // The separation that was not entered: dZ when the gap s was given, s otherwise. A tolerance on
  // it has no nominal value of its own to deviate from, so it is an error and is not silently
  // dropped.
  const std::size_t wrong = static_cast<std::size_t>(gap ? core::Input::kDZ : core::Input::kS);
  if (line.tolerances.plusMinus[wrong]) {
    throw UsageError(std::string("option --tol-") + (gap ? "dZ" : "s") +
                     ": the separation is given as " + (gap ? "s" : "dZ") + ": use --tol-" +
                     (gap ? "s" : "dZ"));
  }
  // Both chart conditions are tested before the sampling, so that a long study is not run just to
  // fail at its last step.
  if (line.plotFile && !charts.line) {
    throw UsageError("this build draws no charts");
  }
  if (line.plotFile && !PlotFileWritable(*line.plotFile, err)) {
    return kExitFault;
  }
  studies::MagnetTolerances tolerances = line.tolerances;
  // The field is studied as soon as either coordinate of a field point is given.
  tolerances.field = core::IsGiven(line.inputs[static_cast<std::size_t>(core::Input::kX)]) ||
                     core::IsGiven(line.inputs[static_cast<std::size_t>(core::Input::kZ)]);
  tolerances.demagnetisation = line.demagnetisation;
  studies::MagnetToleranceStudy study = studies::PlanMagnetTolerance(c, tolerances, "--");
  for (const std::string& warning : study.warnings) {
    err << "tovirel-cli: warning: " << warning << '\n';
  }
  // The seed, the sample count and the threads must be set before SampleRange is called, as it
  // takes them from the plan.
  study.plan.seed = line.seed;
  study.plan.samples = line.samples;
  study.plan.threads = line.threads;
  // All samples are kept in one block, because the summary, the force limit and the
  // demagnetisation are each worked out from the same samples below.
  const studies::SampleBlock block =
      studies::SampleRange(study.plan, study.function, 0, line.samples);
  const studies::ToleranceReport report =
      studies::SummariseTolerance(study.plan, study.function, block);
  if (const std::optional<studies::NonFiniteStatistic> found =
          studies::FindNonFiniteStatistic(report)) {
    // An overflow, not a result: no report, with the tolerance to narrow.
    err << "tovirel-cli: tolerance: " << studies::NonFiniteMessage(*found, study.plan);
    // A hint on what to narrow is possible only when the statistic can be traced to one input.
    if (found->input) {
      err << " (give --tol-" << study.plan.inputs[*found->input].name << " a smaller deviation)";
    }
    err << '\n';
    return kExitFault;
  }

  // `writer`, and every Scale made through it, refers to `units`, so `units` is declared first and
  // outlives them.
  const OutputUnits units(line.units);
  const Writer writer{units};
  // Designated initialisers have to follow the order in which the struct declares its members. The
  // two optional results are filled in below; the permeabilities are set for any physics, but the
  // reports show them for the real one alone.
  ToleranceExtras extras{.temperatures = studies::MagnetTemperatures(c, tolerances),
                         .grades = {c.grade1, c.grade2},
                         .limit = std::nullopt,
                         .demagnetisation = std::nullopt,
                         .mu = studies::RecoilOf(c)};
  // The grade entered takes precedence, then the material's own, then the plain word "material",
  // so a magnet with a material has a label in any case. One with a bare remanence keeps an empty
  // grade, which the text leaves out.
  for (std::size_t k = 0; k < 2; ++k) {
    const std::optional<core::Material>& material = k == 0 ? c.material1 : c.material2;
    if (extras.grades[k].empty() && material) {
      extras.grades[k] = material->grade.empty() ? "material" : material->grade;
    }
  }
  if (line.forceLimit) {
    extras.limit = studies::CheckForceLimit(block, report, *line.forceLimit, nominal.dZ);
  }
  if (tolerances.demagnetisation) {
    extras.demagnetisation = studies::SummariseDemagnetisation(study.plan, block, report);
  }
  if (line.format == Format::kJson) {
    WriteJson(line, study.plan, report, extras, writer, out);
  } else {
    WriteText(line, study.plan, report, extras, writer, out);
  }
  // Not a reason to stop: samples away from nominal may still have been calculated. The report
  // then has no nominal value, or null in JSON.
  if (!report.nominalEvaluated) {
    err << "tovirel-cli: tolerance: the nominal inputs cannot be calculated: "
        << report.nominalFailure << '\n';
  }
  // Tested after the report is written, so that the reasons for the failures can be read there.
  // The return also skips the chart, which would have no samples to show.
  if (report.failedSamples == report.samples) {
    err << "tovirel-cli: tolerance: none of the " << report.samples
        << " samples could be calculated\n";
    return kExitRefused;
  }
  if (report.failedSamples > 0) {
    err << "tovirel-cli: tolerance: " << report.failedSamples << " of the " << report.samples
        << " samples could not be calculated (see the report)\n";
  }
  // A warning that leaves the exit code alone: the study succeeded, and what it found is about the
  // parts.
  if (extras.demagnetisation && extras.demagnetisation->samplesPastHcj > 0) {
    const studies::DemagnetisationTolerance& d = *extras.demagnetisation;
    err << "tovirel-cli: tolerance: " << d.samplesPastHcj << " of the " << d.samples
        << " calculated samples have volume past Hcj: those magnets will be partly demagnetised "
           "(see the report)\n";
  }
  // The failed samples are part of the total, so this unsigned difference cannot wrap.
  const std::uint64_t calculated = report.samples - report.failedSamples;
  // About 0.135 % of the samples lie beyond each outer percentile: 1000 samples put between one
  // and two there, and ten of them take roughly 7400. The figures are still reported, with this
  // warning.
  if (calculated < studies::kFewestSamplesForOuterPercentiles) {
    err << "tovirel-cli: tolerance: " << calculated
        << " calculated samples are too few for p0.135 and p99.865 to mean much: fewer than 10 "
           "lie beyond each (and one sample has std 0); give --samples "
        << studies::kFewestSamplesForOuterPercentiles << " or more\n";
  }
  // Drawn last, so that a failure to draw still leaves a complete report on `out`.
  if (line.plotFile) {
    const std::string title = ChartTitle(line, c, study.plan, report, extras, writer);
    // Relies on the force being the first of the report's results, as it is passed with the
    // force's quantity. The nominal value and the limit are passed only where they exist.
    charts::LineChart chart = HistogramChart(
        report.results[0], Quantity::kForce, units, title,
        report.nominalEvaluated ? std::optional<long double>(report.results[0].nominal)
                                : std::nullopt,
        extras.limit ? std::optional<long double>(extras.limit->limit) : std::nullopt);
    // Only chart errors are turned into an exit code here; any other exception goes on to the
    // caller.
    try {
      DrawLineChart(charts, line, std::move(chart));
    } catch (const charts::ChartError& error) {
      err << "tovirel-cli: " << error.what() << '\n';
      return kExitFault;
    }
  }
  return kExitDone;
}

}  // namespace cli
