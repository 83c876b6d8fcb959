/*
 * Plans a tolerance study of a magnet pair and builds the function that computes one sample of it.
 * PlanMagnetTolerance lists the inputs in kVaried's order, with any temperature last, and the
 * sample function reads them back by the same places. A sample sets up the magnets, checks them,
 * then writes its results in the order of the plan's names. Options that cannot be studied throw
 * InputError during planning, whereas a sample that fails its checks returns a Failure.
 * CheckForceLimit works afterwards, on the finished samples.
 */
#include "studies/magnet_tolerance.h"

#include <algorithm>
#include <cmath>

#include "core/calculation.h"
#include "core/checks.h"
#include "core/materials.h"
#include "core/result_values.h"
#include "core/temperature_range.h"
#include "numeric/fp_environment.h"
#include "studies/demagnetisation_check.h"
#include "studies/exact_values.h"
#include "studies/real_force.h"

namespace studies {
namespace {

// The varied inputs in the plan's order; the separation's place holds s or dZ, and a
// temperature range adds the temperature after them.
constexpr std::array<core::Input, 9> kVaried = {
    core::Input::kD11, core::Input::kD12, core::Input::kH1,  core::Input::kBr1, core::Input::kD21,
    core::Input::kD22, core::Input::kH2,  core::Input::kBr2, core::Input::kS};
// Evaluated at compile time, so the places follow kVaried if its order changes. An input missing
// from the list would get kVaried.size(), which is also the temperature's place, so an input used
// by place must be listed.
constexpr std::size_t PlaceOf(core::Input input) {
  for (std::size_t i = 0; i < kVaried.size(); ++i) {
    if (kVaried[i] == input) {
      return i;
    }
  }
  return kVaried.size();
}
constexpr std::size_t kD11Place = PlaceOf(core::Input::kD11),
                      kD12Place = PlaceOf(core::Input::kD12), kH1Place = PlaceOf(core::Input::kH1),
                      kBr1Place = PlaceOf(core::Input::kBr1),
                      kD21Place = PlaceOf(core::Input::kD21),
                      kD22Place = PlaceOf(core::Input::kD22), kH2Place = PlaceOf(core::Input::kH2),
                      kBr2Place = PlaceOf(core::Input::kBr2),
                      kSeparationPlace = PlaceOf(core::Input::kS),
                      kTemperaturePlace = kVaried.size();

// With a material the nominal is its 20 C remanence, because RemanenceOf applies the temperature
// law to each sampled value; a remanence already at temperature would have the law applied twice.
// The default case serves the separation, which is s or dZ as the mode says.
long double Nominal(const core::Configuration& c, core::Input input) {
  const model::MagnetSystem& m = c.m;
  switch (input) {
    case core::Input::kD11:
      return m.D11;
    case core::Input::kD12:
      return m.D12;
    case core::Input::kH1:
      return m.h1;
    case core::Input::kBr1:
      return c.material1 ? c.material1->Br : m.Br1;
    case core::Input::kD21:
      return m.D21;
    case core::Input::kD22:
      return m.D22;
    case core::Input::kH2:
      return m.h2;
    case core::Input::kBr2:
      return c.material2 ? c.material2->Br : m.Br2;
    default:
      return c.entered;
  }
}

// The magnet's remanence at its temperature for a sampled 20 C value: the material's law when it
// has one, the sampled value itself otherwise.
long double RemanenceOf(const std::optional<core::Material>& material, long double Br20,
                        long double T) {
  if (!material) {
    return Br20;
  }
  // Only the copy's Br changes, so the material's other data still shape the law and the
  // configuration shared by all samples stays as it was.
  core::Material sampled = *material;
  sampled.Br = Br20;
  return core::RemanenceAt(sampled, T);
}

// Why a sample fails a check, without the limits its message would name: the samples' limits all
// differ, and the report counts the samples of each reason.
std::string CheckReason(core::Check check) {
  switch (check) {
    case core::Check::kOverlap:
      return "the magnets overlap";
    case core::Check::kD12:
      return "D12 is not greater than D11";
    case core::Check::kD22:
      return "D22 is not greater than D21";
    case core::Check::kH1:
      return "h1 is not greater than 0";
    case core::Check::kH2:
      return "h2 is not greater than 0";
    case core::Check::kD11:
      return "D11 is below 0";
    case core::Check::kD21:
      return "D21 is below 0";
    case core::Check::kBr1:
      return "Br1 is below 0";
    case core::Check::kBr2:
      return "Br2 is below 0";
    case core::Check::kX:
      return "x is below 0";
  }
  return "a check fails";
}

}  // namespace

namespace {

// Callers phrase the condition as the negation of a good value, so that NaN, which fails every
// ordered comparison, is refused too.
void RefuseBadDeviation(bool bad, const std::string& option) {
  if (bad) {
    throw core::InputError(option, "the deviation must be a finite number, 0 or more");
  }
}

// One varied input of the plan: its own deviation, else a remanence's grade range or the length
// deviation, limited where the input cannot go below 0.
ToleranceInput VariedInput(const core::Configuration& c, const MagnetTolerances& t,
                           core::Input input, const std::string& prefix) {
  const bool gap = c.mode == core::calculation::DistanceMode::kGap;
  // The list of varied inputs holds kS for either mode; outside gap mode the name and the given
  // deviation must come from kDZ instead.
  const std::size_t index =
      static_cast<std::size_t>(input == core::Input::kS && !gap ? core::Input::kDZ : input);
  const std::string name = core::kInputInfo[index].name;
  const std::optional<long double>& given = t.plusMinus[index];
  RefuseBadDeviation(given && !(*given >= 0 && std::isfinite(*given)), prefix + "tol-" + name);
  ToleranceInput v{.name = name, .nominal = Nominal(c, input), .distribution = t.distribution};
  const bool remanence = input == core::Input::kBr1 || input == core::Input::kBr2;
  const std::optional<core::Material>& material =
      input == core::Input::kBr1 ? c.material1 : c.material2;
  if (given) {
    v.lower = v.upper = *given;
  } else if (remanence) {
    if (material) {
      // The interval may be lopsided: Br = 1.30 with a grade range of 1.28 to 1.35 gives 0.02
      // below and 0.05 above. Without a material or a deviation of its own, a remanence keeps the
      // default bounds and does not take the length deviation.
      v.lower = material->Br - material->BrMin;
      v.upper = material->BrMax - material->Br;
    }
  } else {
    v.lower = v.upper = t.length;
  }
  // This overrides even a deviation given for that input. The separation is exempt, since touching
  // magnets can still move apart, and so is a remanence.
  if (!remanence && v.nominal == 0 && input != core::Input::kS) {
    v.lower = v.upper = 0;  // a solid magnet has no hole to vary
  }
  if (input == core::Input::kS || input == core::Input::kD11 || input == core::Input::kD21) {
    // A gap cannot close beyond touching, nor a hole shrink below none: the interval stops at 0.
    if (v.nominal >= 0 && v.lower > v.nominal && (input != core::Input::kS || gap)) {
      v.lower = v.nominal;
    }
  }
  return v;
}

// The temperature range as the plan's last input, both magnets judged at its ends: refused where
// a material cannot take it, warned where it leaves the datasheets' range.
ToleranceInput TemperatureInput(const core::Configuration& c, const MagnetTolerances& t,
                                const std::string& prefix, std::vector<std::string>& warnings) {
  const auto [from, to] = *t.temperature;
  const std::string label = prefix + t.temperatureName;
  // The negated comparisons catch NaN as well. Equal ends are accepted and give an interval of
  // zero width, and testing only the lower end against absolute zero is enough because the upper
  // is not below it.
  if (!(from <= to) || !std::isfinite(from) || !std::isfinite(to) || !(from > -273.15L)) {
    throw core::InputError(label,
                           "the range must go from a lower temperature to a higher one, both "
                           "above absolute zero");
  }
  // Pointers to the optionals are used so that comparing addresses tells which magnet is meant,
  // even when both have the same material.
  for (const auto* material : {&c.material1, &c.material2}) {
    const char* magnet = material == &c.material1 ? "1" : "2";
    if (!*material || !(*material)->aBr) {
      throw core::InputError(label,
                             std::string("magnet ") + magnet +
                                 (*material ? "'s material gives no temperature coefficient aBr"
                                            : " has no material: give a grade for its remanence"));
    }
    // Linear in T: the ends bound the whole range.
    for (const long double T : {from, to}) {
      if (const std::optional<std::string> refusal = core::TemperatureRefusal(**material, T)) {
        throw core::InputError(label, *refusal);
      }
    }
    for (const auto& warning :
         {core::BelowCoefficientsWarning(label + " down to", **material, from),
          core::AboveWorkingWarning(label + " up to", **material, to)}) {
      // When both magnets give the same text, the warning is kept once.
      if (warning && std::find(warnings.begin(), warnings.end(), *warning) == warnings.end()) {
        warnings.push_back(*warning);
      }
    }
  }
  // The nominal is the middle of the range, so -40 to 120 C gives 40 with 80 on either side.
  const long double middle = from + (to - from) / 2;
  return {.name = "T",
          .nominal = middle,
          .lower = middle - from,
          .upper = to - middle,
          .distribution = t.distribution};
}

// A study with the demagnetisation check refuses a magnet that cannot be checked: one without
// Hcj at a temperature it reaches (the ends of a range bound it: the laws are linear), or one
// not magnetised.
void RefuseUncheckable(const core::Configuration& c, const MagnetTolerances& t,
                       const std::string& prefix) {
  // Runs while planning, so that an impossible check stops the study with the option's name
  // instead of failing sample after sample.
  const std::string label = prefix + t.demagnetisationName;
  for (const exact::WhichMagnet which :
       {exact::WhichMagnet::kMagnet1, exact::WhichMagnet::kMagnet2}) {
    const bool first = which == exact::WhichMagnet::kMagnet1;
    const std::string n = first ? "1" : "2";
    const long double own = first ? c.T1 : c.T2;
    // Without a temperature range both entries are the magnet's own temperature, so the same test
    // simply runs twice.
    for (const long double T : {t.temperature ? t.temperature->first : own,
                                t.temperature ? t.temperature->second : own}) {
      const MagnetCoercivity coercivity = CoercivityOf(c, which, T);
      if (!coercivity.Hcj) {
        throw core::InputError(label, "magnet " + n + " has no Hcj: " + coercivity.unknown);
      }
    }
    if ((first ? c.m.Br1 : c.m.Br2) == 0) {
      throw core::InputError(label, "magnet " + n + " is not magnetised (Br" + n +
                                        " = 0): it has nothing to demagnetise");
    }
  }
}

// Each magnet's margin and share past Hcj into `results` (margin1, margin2, share1, share2).
SampleResult DemagnetisationResults(const core::Configuration& c, const model::MagnetSystem& m,
                                    long double T1, long double T2,
                                    std::span<long double> results) {
  // Returns nothing on success and a Failure otherwise. Magnet 1's values may already be written
  // when magnet 2 fails, so the results mean something only on success.
  const PairDemagnetisationCheck pair = CheckDemagnetisationAt(c, m, T1, T2);
  for (std::size_t k = 0; k < 2; ++k) {
    const MagnetDemagnetisation& d = k == 0 ? pair.magnet1 : pair.magnet2;
    if (!d.check) {
      return core::Failure{"magnet " + std::to_string(k + 1) +
                           " is not magnetised: nothing to demagnetise"};
    }
    if (!d.Hcj) {
      return core::Failure{"magnet " + std::to_string(k + 1) + " has no Hcj: " + d.hcjUnknown};
    }
    // Both margins come before both shares, the order in which PlanMagnetTolerance appends the
    // names; the two must change together.
    results[k] = d.check->margin;
    results[2 + k] = d.check->sharePastHcj;
  }
  return std::nullopt;
}

// The force (and the field) of one sample's magnets into `results`, by the study's physics.
SampleResult ForceResults(const model::MagnetSystem& m, const MagnetTolerances& t,
                          const RecoilPermeabilities& mu, std::span<long double> results) {
  if (t.physics == Physics::kFixedRules) {
    const core::ResultValues values = core::ComputeResultValues(m, true);
    // The order of the result slots: the force first, then the field in the order the exact branch
    // below writes it. Without the field the span has one element and only F12 is read.
    const std::array<core::calculation::Result, 4> order = {
        core::calculation::Result::kF12, core::calculation::Result::kB12x,
        core::calculation::Result::kB12z, core::calculation::Result::kB12};
    for (std::size_t r = 0; r < results.size(); ++r) {
      if (values.Lost(order[r])) {
        // A lost value leaves by exception, not as a Failure, and nothing in the sample function
        // catches it: whoever runs the samples must handle ArithmeticFault.
        throw numeric::ArithmeticFault(*values.fault[core::ResultValues::Index(order[r])]);
      }
      results[r] = values[order[r]];
    }
    return std::nullopt;
  }
  std::string why;
  std::optional<long double> force;
  if (t.physics == Physics::kReal) {
    if (const std::optional<RealForceValue> real = RealForce(m, mu, &why)) {
      force = real->F12;
    } else {
      return core::Failure{"the real physics cannot take these inputs: " + why};
    }
  } else {
    force = ExactForce(m, &why);
  }
  // The field at the point is the ideal magnets' exact field with either physics.
  const std::optional<ExactField> field =
      force && t.field ? ExactFieldAt(m, m.x0, m.z0, &why) : std::nullopt;
  if (!force || (t.field && !field)) {
    return core::Failure{"the exact physics cannot take these inputs: " + why};
  }
  results[0] = *force;
  if (field) {
    results[1] = field->B12x;
    results[2] = field->B12z;
    results[3] = field->B12;
  }
  return std::nullopt;
}

// One sample: the magnets of the sampled inputs at the sampled temperature, checked, then the
// force (and the field) by the study's physics, and the demagnetisation check when asked.
SampleFunction MagnetSample(const core::Configuration& c, const MagnetTolerances& t) {
  // The permeabilities come from the configuration and not from the sampled values, so they are
  // worked out once. The function captures everything by value because it outlives this call and
  // its reference parameters.
  const RecoilPermeabilities mu = RecoilOf(c);
  return
      [c, t, mu](std::span<const long double> v, std::span<long double> results) -> SampleResult {
        model::MagnetSystem m = c.m;
        m.D11 = v[kD11Place];
        m.D12 = v[kD12Place];
        m.h1 = v[kH1Place];
        m.D21 = v[kD21Place];
        m.D22 = v[kD22Place];
        m.h2 = v[kH2Place];
        // With a range, one sampled temperature serves both magnets, so their remanences shift
        // together; otherwise each keeps its own.
        const long double T1 = t.temperature ? v[kTemperaturePlace] : c.T1;
        const long double T2 = t.temperature ? v[kTemperaturePlace] : c.T2;
        try {
          m.Br1 = RemanenceOf(c.material1, v[kBr1Place], T1);
          m.Br2 = RemanenceOf(c.material2, v[kBr2Place], T2);
        } catch (const core::MaterialError& error) {
          return core::Failure{error.what()};
        }
        // A temperature law can carry a sampled remanence below 0. Testing here, before
        // FindFailedCheck, counts both magnets' cases under one reason.
        if (m.Br1 < 0 || m.Br2 < 0) {
          return core::Failure{"a remanence below 0"};
        }
        // The sampled sizes must already be in `m`, and the separation must be stored before the
        // check, because whether the magnets overlap depends on both.
        core::calculation::StoreDistance(m, c.mode, v[kSeparationPlace]);
        if (const std::optional<core::FailedCheck> failed = core::FindFailedCheck(m, c.mode)) {
          return core::Failure{CheckReason(failed->check)};
        }
        // The force and field take the front of the results and the demagnetisation check the
        // rest: with the field its values start after 1 + kToleranceField.size() entries, without
        // it at index 1.
        const std::size_t forceResults = t.field ? 1 + kToleranceField.size() : 1;
        if (SampleResult failed = ForceResults(m, t, mu, results.first(forceResults))) {
          return failed;
        }
        if (!t.demagnetisation) {
          return std::nullopt;
        }
        return DemagnetisationResults(c, m, T1, T2, results.subspan(forceResults));
      };
}

}  // namespace

// The order of the pushes is a contract with MagnetSample: inputs are read by place and results
// written by position, so an input or a name added here needs its counterpart there.
MagnetToleranceStudy PlanMagnetTolerance(const core::Configuration& c, const MagnetTolerances& t,
                                         const std::string& prefix) {
  MagnetToleranceStudy study;
  // The option is called "length" when there is no prefix, and the prefix followed by "tol"
  // otherwise.
  RefuseBadDeviation(!(t.length >= 0 && std::isfinite(t.length)),
                     prefix + (prefix.empty() ? "length" : "tol"));
  for (core::Input input : kVaried) {
    study.plan.inputs.push_back(VariedInput(c, t, input, prefix));
  }
  if (t.temperature) {
    study.plan.inputs.push_back(TemperatureInput(c, t, prefix, study.warnings));
  }
  study.plan.resultNames.push_back(kToleranceForce);
  if (t.field) {
    study.plan.resultNames.insert(study.plan.resultNames.end(), kToleranceField.begin(),
                                  kToleranceField.end());
  }
  if (t.demagnetisation) {
    RefuseUncheckable(c, t, prefix);
    std::vector<std::string>& names = study.plan.resultNames;
    names.insert(names.end(), kToleranceMargin.begin(), kToleranceMargin.end());
    names.insert(names.end(), kToleranceShare.begin(), kToleranceShare.end());
  }
  study.function = MagnetSample(c, t);
  return study;
}

// Reports the remanence and Hcj of each magnet at both ends of its temperature range, or twice at
// its own temperature when there is no range. Without a material the remanence is the configured
// one at either end.
std::array<MagnetTemperature, 2> MagnetTemperatures(const core::Configuration& c,
                                                    const MagnetTolerances& t) {
  std::array<MagnetTemperature, 2> out;
  for (std::size_t k = 0; k < 2; ++k) {
    const std::optional<core::Material>& material = k == 0 ? c.material1 : c.material2;
    MagnetTemperature& m = out[k];
    m.material = material.has_value();
    const long double own = k == 0 ? c.T1 : c.T2;
    m.from = t.temperature ? t.temperature->first : own;
    m.to = t.temperature ? t.temperature->second : own;
    const long double given = k == 0 ? c.m.Br1 : c.m.Br2;
    for (const bool upper : {false, true}) {
      std::optional<long double>& Br = upper ? m.BrTo : m.BrFrom;
      try {
        Br = material ? core::RemanenceAt(*material, upper ? m.to : m.from) : given;
      } catch (const core::MaterialError&) {
        // The law refuses this temperature, so this end is left without a remanence while the
        // others are still filled in.
        Br.reset();
      }
      (upper ? m.HcjTo : m.HcjFrom) =
          CoercivityOf(c, k == 0 ? exact::WhichMagnet::kMagnet1 : exact::WhichMagnet::kMagnet2,
                       upper ? m.to : m.from)
              .Hcj;
    }
  }
  return out;
}

// Counts the samples whose force is weaker than the limit in the expected direction. That
// direction is the sign of the nominal force, or of the median where the nominal was not evaluated
// or is 0. With a nominal of -12 N and a limit of 10 N, the limit becomes -10 N and a sample of -9
// N is beyond it.
ForceLimit CheckForceLimit(const SampleBlock& block, const ToleranceReport& report,
                           long double limit, long double dZ) {
  ForceLimit out;
  const ResultSummary& force = report.results.at(0);
  const long double direction =
      report.nominalEvaluated && force.nominal != 0 ? force.nominal : force.p50;
  out.weakAbove = direction < 0;
  // A downward force on magnet 2 above magnet 1 is attraction, and so is an upward one below it.
  out.attract = out.weakAbove == (dZ > 0);
  out.limit = out.weakAbove ? -std::fabs(limit) : std::fabs(limit);
  for (std::uint64_t k = 0; k < block.count; ++k) {
    if (block.failed[k]) {
      continue;
    }
    // The values lie sample by sample, resultCount to each, with the force first.
    const long double f = block.values[k * block.resultCount];
    ++out.samples;
    // The comparison is strict: a force exactly at the limit is not beyond it.
    if (out.weakAbove ? f > out.limit : f < out.limit) {
      ++out.beyond;
    }
  }
  out.share = out.samples > 0
                  ? static_cast<long double>(out.beyond) / static_cast<long double>(out.samples)
                  : 0.0L;
  // With no usable sample the share is 0, which would look like a pass, so at least one sample is
  // required.
  out.pass = out.samples > 0 && out.share <= kLimitShare;
  return out;
}

}  // namespace studies
