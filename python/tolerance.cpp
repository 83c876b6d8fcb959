/*
 * Runs a tolerance study of a two-magnet system for Python: arrays and flags become a
 * configuration and a plan, samples are calculated or taken from earlier runs, and their
 * statistics go back as nested dicts. Tolerance drives the whole path, with ConfigurationOf at its
 * start and ReportDict and its helpers at its end. BlockTuple and BlockOf carry blocks of samples
 * out to Python and back, so a study can be split into ranges that are calculated apart and
 * combined later. The plan is shared by all the steps, and its order of inputs gives the
 * sensitivities, corners and worst sample their names.
 */
#include "python/tolerance.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculation.h"
#include "core/materials.h"
#include "numeric/fp_environment.h"
#include "python/inputs.h"
#include "python/long_doubles.h"
#include "studies/demagnetisation_tolerance.h"
#include "studies/magnet_tolerance.h"

namespace py = pybind11;

namespace package {
namespace {

using Flags = py::array_t<bool, py::array::c_style | py::array::forcecast>;

// Samples calculated between two looks for Ctrl-C.
constexpr std::uint64_t kSamplesPerChunk = 2048;

// system: D11 .. Br2, s, dZ as System stores them; plusMinus: one per core::Input, NaN where
// not given.
core::Configuration ConfigurationOf(const LongDoubles& system, bool centreDistance, long double x,
                                    long double z) {
  // Checked first, because the distances are read below by their fixed places in the array.
  if (system.size() != 11) {
    throw std::invalid_argument("a system is 11 values");
  }
  const long double* v = system.data();
  core::Configuration c;
  c.m = SystemOfMembers(v, x, z);
  c.mode = centreDistance ? core::calculation::DistanceMode::kCentreDistance
                          : core::calculation::DistanceMode::kGap;
  // In the layout above, v[9] is the gap s and v[10] the centre distance dZ. Only the one that the
  // mode names counts as entered; StoreDistance later works from it in Tolerance's limit check.
  c.entered = centreDistance ? v[10] : v[9];
  return c;
}

// The inverse of BlockTuple: it reads the same six entries by position, so the two must change
// together. The samples are copied into the block, which then holds no reference to Python's
// arrays.
studies::SampleBlock BlockOf(const py::tuple& t) {
  studies::SampleBlock block;
  block.seed = t[0].cast<std::uint64_t>();
  block.first = t[1].cast<std::uint64_t>();
  block.count = t[2].cast<std::uint64_t>();
  const LongDoubles values = LongDoubles::ensure(t[3]);
  const Flags failed = Flags::ensure(t[4]);
  if (!values || !failed) {
    throw std::invalid_argument("a partition's samples are not arrays");
  }
  // The number of results per sample is not in the tuple, so it is derived: 6000 values for 2000
  // samples give 3. A block without samples would divide by zero and gets 0 instead.
  block.resultCount = block.count == 0 ? 0 : static_cast<std::size_t>(values.size()) / block.count;
  // Multiplying back catches the remainder that integer division drops: 10 values for 4 samples
  // give 2 results, and 2 * 4 is not 10. A block with a count of 0 passes only if both arrays are
  // empty.
  if (static_cast<std::uint64_t>(failed.size()) != block.count ||
      block.resultCount * block.count != static_cast<std::uint64_t>(values.size())) {
    throw std::invalid_argument("a partition's arrays do not match its sample count");
  }
  block.values.assign(values.data(), values.data() + values.size());
  block.failed.assign(failed.data(), failed.data() + failed.size());
  for (const py::handle f : t[5].cast<py::list>()) {
    const py::tuple count = f.cast<py::tuple>();
    block.failures.push_back({count[0].cast<std::string>(), count[1].cast<std::uint64_t>(),
                              count[2].cast<std::uint64_t>()});
  }
  return block;
}

py::tuple BlockTuple(const studies::SampleBlock& block) {
  // One row per sample and one column per result; the shape lets Python index the samples, while
  // BlockOf needs only the total size and the count.
  LongDoubles values(
      {static_cast<py::ssize_t>(block.count), static_cast<py::ssize_t>(block.resultCount)});
  std::copy(block.values.begin(), block.values.end(), values.mutable_data());
  Flags failed(static_cast<py::ssize_t>(block.count));
  // The block keeps its flags as unsigned char; anything but 0 becomes True.
  std::transform(block.failed.begin(), block.failed.end(), failed.mutable_data(),
                 [](unsigned char f) { return f != 0; });
  py::list failures;
  for (const studies::FailureCount& f : block.failures) {
    failures.append(py::make_tuple(f.reason, f.samples, f.firstSample));
  }
  return py::make_tuple(block.seed, block.first, block.count, values, failed, failures);
}

py::dict CornerDict(const studies::Corner& corner, const studies::TolerancePlan& plan) {
  py::dict d;
  // Exactly one of "value" and "error" is None, so a caller can test either to learn whether the
  // corner was calculated.
  d["value"] = corner.evaluated ? LongDoubleScalar(corner.value) : py::none();
  d["error"] = corner.evaluated ? py::none() : py::object(py::str(corner.failure));
  // A corner that an input's unknown effect leaves undefined has no inputs.
  if (corner.inputs.size() != plan.inputs.size()) {
    d["inputs"] = py::none();
    return d;
  }
  py::dict inputs;
  for (std::size_t j = 0; j < plan.inputs.size(); ++j) {
    inputs[py::str(plan.inputs[j].name)] = LongDoubleScalar(corner.inputs[j]);
  }
  d["inputs"] = inputs;
  return d;
}

// One result's statistics, sensitivities, corners and histogram.
py::dict SummaryDict(const studies::ResultSummary& r, const studies::TolerancePlan& plan,
                     bool nominalEvaluated) {
  py::dict s;
  // Without samples the statistics from the mean to the maximum become None, so that no number
  // from an empty set looks like a result. The nominal value has its own condition, and the
  // first-order deviation is given in either case.
  const auto stat = [&](long double v) { return r.samples > 0 ? LongDoubleScalar(v) : py::none(); };
  s["samples"] = r.samples;
  s["nominal"] = nominalEvaluated ? LongDoubleScalar(r.nominal) : py::none();
  s["mean"] = stat(r.mean);
  s["std"] = stat(r.standardDeviation);
  s["p0.135"] = stat(r.p0_135);
  s["p5"] = stat(r.p5);
  s["p50"] = stat(r.p50);
  s["p95"] = stat(r.p95);
  s["p99.865"] = stat(r.p99_865);
  s["min"] = stat(r.minimum);
  s["max"] = stat(r.maximum);
  s["first_order_std"] = LongDoubleScalar(r.firstOrderStandardDeviation);
  py::list sensitivities;
  for (const studies::Sensitivity& e : r.sensitivities) {
    py::dict one;
    // e.input is an index into plan.inputs, so the summary must come from the same plan. "change"
    // and "error" exclude each other as in CornerDict, while the variance share is given either
    // way.
    one["input"] = plan.inputs[e.input].name;
    one["change"] = e.available ? LongDoubleScalar(e.change) : py::none();
    one["variance_share"] = LongDoubleScalar(e.varianceShare);
    one["one_sided"] = e.oneSided;
    one["error"] = e.available ? py::object(py::none()) : py::str(e.failure);
    sensitivities.append(one);
  }
  s["sensitivities"] = sensitivities;
  s["lowest"] = CornerDict(r.lowest, plan);
  s["highest"] = CornerDict(r.highest, plan);
  LongDoubles edges(static_cast<py::ssize_t>(r.histogram.edges.size()));
  std::copy(r.histogram.edges.begin(), r.histogram.edges.end(), edges.mutable_data());
  s["histogram"] = py::make_tuple(edges, py::cast(r.histogram.counts));
  return s;
}

// The force's and the field's results; the demagnetisation check's go to DemagnetisationDict.
bool IsForceOrField(const std::string& name) {
  return name == studies::kToleranceForce ||
         std::find(studies::kToleranceField.begin(), studies::kToleranceField.end(), name) !=
             studies::kToleranceField.end();
}

// The command line's "demagnetisation" member: margins in A/m, the worst sample's inputs in SI.
py::dict DemagnetisationDict(const studies::DemagnetisationTolerance& d,
                             const studies::TolerancePlan& plan, bool nominalEvaluated,
                             const std::array<studies::MagnetTemperature, 2>& temperatures) {
  const auto optional = [](const std::optional<long double>& v) {
    return v ? LongDoubleScalar(*v) : py::object(py::none());
  };
  py::dict out;
  out["samples"] = d.samples;
  out["samples_past_Hcj"] = d.samplesPastHcj;
  out["share_past_Hcj"] = LongDoubleScalar(d.sharePastHcj);
  for (std::size_t k = 0; k < 2; ++k) {
    py::dict m;
    // The Hcj at the two temperatures comes from the magnet's material, not from the samples, and
    // is None where it is not known.
    m["Hcj_from"] = optional(temperatures[k].HcjFrom);
    m["Hcj_to"] = optional(temperatures[k].HcjTo);
    m["samples_past_Hcj"] = d.magnets[k].samplesPastHcj;
    m["largest_share_past_Hcj"] = LongDoubleScalar(d.magnets[k].largestShare);
    m["margin"] = SummaryDict(d.magnets[k].margin, plan, nominalEvaluated);
    out[py::str("magnet" + std::to_string(k + 1))] = m;
  }
  // Returning here keeps the code below from reading an empty optional; Python finds the key in
  // both cases.
  if (!d.worst) {
    out["worst_sample"] = py::none();
    return out;
  }
  py::dict worst;
  worst["sample"] = d.worst->sample;
  for (std::size_t k = 0; k < 2; ++k) {
    py::dict m;
    m["margin"] = LongDoubleScalar(d.worst->margin[k]);
    m["share_past_Hcj"] = LongDoubleScalar(d.worst->share[k]);
    worst[py::str("magnet" + std::to_string(k + 1))] = m;
  }
  py::dict inputs;
  // The worst sample's inputs are stored in the plan's order, so index j gives both the name and
  // the value.
  for (std::size_t j = 0; j < plan.inputs.size(); ++j) {
    inputs[py::str(plan.inputs[j].name)] = LongDoubleScalar(d.worst->inputs[j]);
  }
  worst["inputs"] = inputs;
  out["worst_sample"] = worst;
  return out;
}

py::dict ReportDict(const studies::ToleranceReport& report, const studies::TolerancePlan& plan) {
  py::dict d;
  d["seed"] = report.seed;
  d["samples"] = report.samples;
  d["failed_samples"] = report.failedSamples;
  py::list failures;
  for (const studies::FailureCount& f : report.failureReasons) {
    failures.append(py::make_tuple(f.reason, f.samples, f.firstSample));
  }
  d["failures"] = failures;
  d["nominal_error"] =
      report.nominalEvaluated ? py::object(py::none()) : py::str(report.nominalFailure);
  py::dict inputs;
  for (const studies::ToleranceInput& in : plan.inputs) {
    inputs[py::str(in.name)] = py::make_tuple(
        LongDoubleScalar(in.nominal), LongDoubleScalar(in.lower), LongDoubleScalar(in.upper));
  }
  d["inputs"] = inputs;
  py::dict results;
  for (const studies::ResultSummary& r : report.results) {
    // The margins of the demagnetisation check are results of the same study, but are left out
    // here because DemagnetisationDict reports them per magnet.
    if (IsForceOrField(r.name)) {
      results[py::str(r.name)] = SummaryDict(r, plan, report.nominalEvaluated);
    }
  }
  d["results"] = results;
  // The plan's list is not filtered, so it can hold names that "results" leaves out.
  d["columns"] = plan.resultNames;
  return d;
}

// Calculates samples [first, first + count), or combines `blocks` when given; the summary, and
// the samples themselves when `keep`.
// x, z and length come as arrays of one: a Python number passed as long double would go through
// a double and lose the last bits of a numpy.longdouble.
// materials: per magnet Br, Brmin, Brmax, aBr, Hcj, aHcj, Tmax, Tc and Tmin at 20 C (NaN: no
// such fact, Br NaN: no material), with its grade's name; temperatures: the magnets' own (C), and
// the range or nothing.
py::dict Tolerance(const LongDoubles& system, bool centreDistance, bool field,
                   const LongDoubles& point, const LongDoubles& plusMinus,
                   const LongDoubles& lengthArray, const LongDoubles& materials,
                   const std::vector<std::string>& grades, const LongDoubles& temperatures,
                   const py::object& temperatureRange, bool normal, int physics, std::uint64_t seed,
                   std::uint64_t first, std::uint64_t count, unsigned threads,
                   const py::object& blocks, bool keep, const py::object& limitArray,
                   bool demagnetisation) {
  if (point.size() != 2 || lengthArray.size() != 1) {
    throw std::invalid_argument("a point is x and z, and one length tolerance");
  }
  const long double x = point.data()[0], z = point.data()[1], length = lengthArray.data()[0];
  studies::MagnetTolerances t;
  if (plusMinus.size() != static_cast<py::ssize_t>(core::kInputCount)) {
    throw std::invalid_argument("one deviation per input");
  }
  for (std::size_t i = 0; i < core::kInputCount; ++i) {
    // A deviation of 0 is not the same as NaN: 0 is stored as given, while NaN leaves the entry as
    // MagnetTolerances sets it up.
    if (!std::isnan(plusMinus.data()[i])) {
      t.plusMinus[i] = plusMinus.data()[i];
    }
  }
  // The condition is negated as a whole so that NaN fails it too, along with negative and infinite
  // lengths.
  if (!(length >= 0 && std::isfinite(length))) {
    throw std::invalid_argument("the length tolerance must be a finite number, 0 or more");
  }
  t.length = length;
  t.distribution = normal ? studies::Distribution::kNormal : studies::Distribution::kUniform;
  // 0 the fixed rules, 1 the exact physics of the ideal magnets, 2 the real magnets.
  if (physics < 0 || physics > 2) {
    throw std::invalid_argument("physics is 0, 1 or 2");
  }
  t.physics = physics == 2   ? studies::Physics::kReal
              : physics == 1 ? studies::Physics::kExact
                             : studies::Physics::kFixedRules;
  t.field = field;
  t.demagnetisation = demagnetisation;
  core::Configuration c = ConfigurationOf(system, centreDistance, x, z);
  // Each magnet takes ten values in a row: Br and its two limits at 0 to 2, then seven optional
  // facts at 3 to 9, of which mur is the last. The second magnet starts at 10, so its Hcj is at 10
  // + 3 + 1 = 14.
  constexpr std::size_t kFacts = 10;
  if (materials.size() != 2 * kFacts || grades.size() != 2 || temperatures.size() != 2) {
    throw std::invalid_argument("two magnets' materials and temperatures");
  }
  for (std::size_t k = 0; k < 2; ++k) {
    const long double* f = materials.data() + kFacts * k;
    if (!std::isnan(f[0])) {
      core::Material material;
      material.grade = grades[k];
      material.Br = f[0];
      material.BrMin = f[1];
      material.BrMax = f[2];
      // The order of these pointers decides which value each fact receives: entry i is read from
      // f[3 + i]. Adding or moving one must be matched by the caller's array and by kFacts.
      std::optional<long double>* const optional[] = {&material.aBr,  &material.Hcj, &material.aHcj,
                                                      &material.Tmax, &material.Tc,  &material.Tmin,
                                                      &material.mur};
      for (std::size_t i = 0; i < std::size(optional); ++i) {
        if (!std::isnan(f[3 + i])) {
          *optional[i] = f[3 + i];
        }
      }
      (k == 0 ? c.material1 : c.material2) = material;
    }
  }
  c.T1 = temperatures.data()[0];
  c.T2 = temperatures.data()[1];
  if (!temperatureRange.is_none()) {
    const LongDoubles range = LongDoubles::ensure(temperatureRange);
    if (!range || range.size() != 2) {
      throw std::invalid_argument("T_range is two temperatures");
    }
    // The range is handed over beside the magnets' own temperatures, which stay in the
    // configuration as set above.
    t.temperature = {{range.data()[0], range.data()[1]}};
    t.temperatureName = "T_range";
  }
  studies::MagnetToleranceStudy study;
  try {
    study = studies::PlanMagnetTolerance(c, t, "");
  } catch (const core::InputError& error) {
    // pybind11 turns std::invalid_argument into ValueError, so an input refused by the planning
    // reaches Python in the same form as the checks above.
    throw std::invalid_argument(error.what());
  }
  // Both must be in the plan before SampleRange or SummariseTolerance reads it.
  study.plan.seed = seed;
  study.plan.threads = threads;
  studies::SampleBlock block;
  // When blocks are given, `first` and `count` are not used; the samples come from the tuples
  // alone. The configuration and tolerances are still needed, because the plan built from them is
  // used for the summary.
  if (!blocks.is_none()) {
    std::vector<studies::SampleBlock> parts;
    for (const py::handle b : blocks.cast<py::list>()) {
      parts.push_back(BlockOf(b.cast<py::tuple>()));
    }
    const numeric::MaskedFloatingPointScope environment;
    block = studies::CombineSampleBlocks(std::move(parts));
  } else {
    std::vector<studies::SampleBlock> chunks;
    for (std::uint64_t begin = first; begin < first + count;) {
      // The last chunk takes what is left: 5000 samples from 0 are calculated as 2048, 2048 and
      // 904.
      const std::uint64_t n = std::min(kSamplesPerChunk, first + count - begin);
      {
        // Both scopes end with the chunk, so the signal check below runs with the GIL held and
        // outside the calculation's floating-point environment.
        const numeric::MaskedFloatingPointScope environment;
        const py::gil_scoped_release released;
        chunks.push_back(studies::SampleRange(study.plan, study.function, begin, n));
      }
      // A Ctrl-C during a chunk takes effect here. A non-zero return means that the signal's
      // handler raised a Python exception, which is passed on as it is; the chunks calculated so
      // far are lost.
      if (PyErr_CheckSignals() != 0) {
        throw py::error_already_set();
      }
      begin += n;
    }
    // With a count of 0 the loop does not run, so an empty range is sampled to give
    // CombineSampleBlocks one block to work on.
    if (chunks.empty()) {
      chunks.push_back(studies::SampleRange(study.plan, study.function, first, 0));
    }
    block = studies::CombineSampleBlocks(std::move(chunks));
  }
  studies::ToleranceReport report;
  {
    const numeric::MaskedFloatingPointScope environment;
    const py::gil_scoped_release released;
    // Fresh samples and combined blocks follow the same path from here on, since only the one
    // combined block is summarised.
    report = studies::SummariseTolerance(study.plan, study.function, block);
  }
  // One statistic that is not finite refuses the whole study with a ValueError, before any dict is
  // built. Where the cause is traced to an input, the message also names the entry of `tolerances`
  // to reduce.
  if (const auto found = studies::FindNonFiniteStatistic(report)) {
    std::string message = studies::NonFiniteMessage(*found, study.plan);
    if (found->input) {
      message += " (give tolerances[\"" + study.plan.inputs[*found->input].name +
                 "\"] a smaller deviation)";
    }
    throw std::invalid_argument(message);
  }
  py::dict d = ReportDict(report, study.plan);
  const std::array<studies::MagnetTemperature, 2> magnetTemperatures =
      studies::MagnetTemperatures(c, t);
  if (demagnetisation) {
    studies::DemagnetisationTolerance summary;
    {
      const numeric::MaskedFloatingPointScope environment;
      // Takes the finished report as well as the block, so it must come after SummariseTolerance.
      summary = studies::SummariseDemagnetisation(study.plan, block, report);
    }
    d["demagnetisation"] =
        DemagnetisationDict(summary, study.plan, report.nominalEvaluated, magnetTemperatures);
  } else {
    d["demagnetisation"] = py::none();
  }
  py::list magnets;
  for (const studies::MagnetTemperature& m : magnetTemperatures) {
    py::dict one;
    const auto br = [](const std::optional<long double>& v) {
      return v ? LongDoubleScalar(*v) : py::object(py::none());
    };
    // Without a material the temperatures are given as None, although T1 and T2 are always passed
    // in; the remanences depend on their own optionals.
    one["T_from"] = m.material ? LongDoubleScalar(m.from) : py::none();
    one["T_to"] = m.material ? LongDoubleScalar(m.to) : py::none();
    one["Br_from"] = br(m.BrFrom);
    one["Br_to"] = br(m.BrTo);
    magnets.append(one);
  }
  d["magnets"] = magnets;
  if (!limitArray.is_none()) {
    const LongDoubles limit = LongDoubles::ensure(limitArray);
    if (!limit || limit.size() != 1) {
      throw std::invalid_argument("limit is one force");
    }
    // CheckForceLimit needs the centre distance even when the gap was entered, so StoreDistance
    // works it out first. It does so in a copy, which leaves the configuration as entered.
    model::MagnetSystem nominal = c.m;
    core::calculation::StoreDistance(nominal, c.mode, c.entered);
    const studies::ForceLimit l =
        studies::CheckForceLimit(block, report, limit.data()[0], nominal.dZ);
    // This is the dict that ReportDict stored, not a copy, so the keys set below appear in the
    // returned results. It relies on IsForceOrField letting the force through.
    py::dict force = d["results"][py::str(studies::kToleranceForce)];
    force["limit"] = LongDoubleScalar(l.limit);
    force["weak_side"] = l.weakAbove ? "upper" : "lower";
    force["attract"] = l.attract;
    force["samples_beyond_limit"] = l.beyond;
    force["share_beyond_limit"] = LongDoubleScalar(l.share);
    force["pass"] = l.pass;
  }
  // Taken from the combined block, not from the argument, which does not count when `blocks` is
  // given.
  d["first"] = block.first;
  d["warnings"] = study.warnings;
  // Handing over the samples copies all of them, so it is done only on request. The tuple has the
  // form that `blocks` accepts in a later call.
  d["block"] = keep ? py::object(BlockTuple(block)) : py::none();
  return d;
}

}  // namespace

void AddToleranceBinding(py::module_& module) {
  // The study's deviations come one per input of core::Input, in its order; the lengths and
  // remanences among them are the ones a tolerance may vary.
  py::list inputs, tolerated;
  // Both tuples are built from the same table that orders the deviations. An input left out of
  // TOLERATED_INPUTS keeps its place in TOLERANCE_INPUTS, so positions for plus_minus must be
  // taken from the latter.
  for (const core::InputInfo& info : core::kInputInfo) {
    inputs.append(info.name);
    if (info.kind != core::InputKind::kOrientation && std::string_view(info.name) != "x" &&
        std::string_view(info.name) != "z") {
      tolerated.append(info.name);
    }
  }
  module.attr("TOLERANCE_INPUTS") = py::tuple(inputs);
  module.attr("TOLERATED_INPUTS") = py::tuple(tolerated);
  module.def(
      "read_temperature",
      [](const std::string& text) {
        // The temperature is returned as a long double scalar, so it can go into the arrays for
        // `tolerance` without being rounded.
        try {
          return LongDoubleScalar(core::ReadTemperature(text));
        } catch (const core::MaterialTextError& error) {
          throw std::invalid_argument(error.what());
        }
      },
      py::arg("text"));
  // The names are matched to Tolerance's parameters by position, so a new parameter needs its name
  // at the same place here. None has a default: the Python caller passes every one, with None for
  // `temperature_range`, `blocks` or `limit` when unused.
  module.def("tolerance", &Tolerance, py::arg("system"), py::arg("centre_distance"),
             py::arg("field"), py::arg("point"), py::arg("plus_minus"), py::arg("length"),
             py::arg("materials"), py::arg("grades"), py::arg("temperatures"),
             py::arg("temperature_range"), py::arg("normal"), py::arg("physics"), py::arg("seed"),
             py::arg("first"), py::arg("count"), py::arg("threads"), py::arg("blocks"),
             py::arg("keep"), py::arg("limit"), py::arg("demag"));
}

}  // namespace package
