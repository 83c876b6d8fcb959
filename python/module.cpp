// tovirel._core: the compiled half of the Python package. Every entry point runs in the
// calculation's floating-point environment and gives the caller's back as it found it; the
// vectorised ones release the GIL while the points are calculated on every core.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/accuracy.h"
#include "core/messages.h"
#include "exact/exact.h"
#include "numeric/fp_environment.h"
#include "numeric/number_text.h"
#include "numeric/unit_number.h"
#include "python/accuracy.h"
#include "python/calculations.h"
#include "python/inputs.h"
#include "python/long_doubles.h"
#include "python/real.h"
#include "python/real_field.h"
#include "python/side_forces.h"
#include "python/stack.h"
#include "python/tolerance.h"
#include "studies/demagnetisation_check.h"
#include "studies/exact_values.h"
#include "studies/force_accuracy.h"
#include "studies/levitation.h"
#include "studies/solve.h"

namespace py = pybind11;

namespace package {
namespace {

using Flags = py::array_t<bool, py::array::c_style | py::array::forcecast>;

// The accuracy findings of `count` points, kFindingKinds flags and estimates each.
struct Findings {
  explicit Findings(std::size_t count)
      : found({count, kFindingKinds}), estimates({count, kFindingKinds}) {}
  bool* Found(std::size_t point) { return found.mutable_data() + point * kFindingKinds; }
  long double* Estimates(std::size_t point) {
    return estimates.mutable_data() + point * kFindingKinds;
  }
  Flags found;
  LongDoubles estimates;
};

// Masks every condition and loads the calculation's precision and rounding; the destructor gives
// the Python process its own environment back, condition flags included.
using CalculationEnvironment = numeric::MaskedFloatingPointScope;

[[noreturn]] void Raise(PyObject* type, const std::string& message) {
  PyErr_SetString(type, message.c_str());
  throw py::error_already_set();
}

[[noreturn]] void Raise(const Refusal& refusal) {
  Raise(refusal.fault ? PyExc_FloatingPointError : PyExc_ValueError, refusal.reason);
}

// The style of one call's messages: "en" or "ru" (the window's texts), lengths in metres.
core::MessageStyle StyleOf(const std::string& lang) {
  const std::optional<core::Language> language = core::FindLanguage(lang);
  if (!language) {
    Raise(PyExc_ValueError, "lang: '" + lang + "' is not en or ru");
  }
  return {.language = *language, .length = {}};
}

// A value given from Python: None is not given, a text is read as a field, an int exactly (or
// rounded like its decimal text), a float or numpy number exactly, a Decimal by its text.
Given ToGiven(py::handle value, const char* name) {
  if (value.is_none()) {
    return std::monostate{};
  }
  if (py::isinstance<py::str>(value)) {
    return value.cast<std::string>();
  }
  if (PyBool_Check(value.ptr())) {
    Raise(PyExc_TypeError, std::string(name) + ": a bool is not a number");
  }
  if (PyLong_Check(value.ptr())) {
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow == 0) {
      return static_cast<long double>(number);  // exact: 64 significand bits
    }
    return py::str(value).cast<std::string>();
  }
  if (PyFloat_Check(value.ptr())) {
    return static_cast<long double>(PyFloat_AS_DOUBLE(value.ptr()));
  }
  const py::module_ numpy = py::module_::import("numpy");
  if (py::isinstance(value, numpy.attr("floating")) ||
      py::isinstance(value, numpy.attr("integer"))) {
    return *LongDoubles::ensure(value).data();
  }
  if (py::isinstance(value, py::module_::import("decimal").attr("Decimal"))) {
    return py::str(value).cast<std::string>();
  }
  Raise(PyExc_TypeError,
        std::string(name) + ": expected a number or a decimal text, not " +
            py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
}

// The inputs given by name; the others are not given.
GivenInputs GivenByName(const py::dict& inputs) {
  GivenInputs given;
  for (std::size_t i = 0; i < kInputCount; ++i) {
    if (inputs.contains(InputName(i))) {
      given[i] = ToGiven(inputs[InputName(i)], InputName(i));
    }
  }
  return given;
}

CheckedSystem SystemFromValues(const LongDoubles& values, bool centreDistance) {
  if (values.ndim() != 1 || values.shape(0) != static_cast<py::ssize_t>(kInputCount)) {
    Raise(PyExc_ValueError, "a system is " + std::to_string(kInputCount) + " values");
  }
  const long double* v = values.data();
  CheckedSystem system;
  system.m = SystemOfMembers(v, 0, 0);
  system.mode = centreDistance ? core::calculation::DistanceMode::kCentreDistance
                               : core::calculation::DistanceMode::kGap;
  return system;
}

unsigned Threads(int threads) {
  if (threads < 0) {
    Raise(PyExc_ValueError, "threads must be positive, or 0 for one per core");
  }
  return static_cast<unsigned>(threads);
}

// A material as Python gives it: a text (facts or a grade's name) or a dict of facts, each a text
// with its unit or a number in SI units.
core::MaterialValue ToMaterial(py::handle value, const std::string& name) {
  if (value.is_none()) {
    return std::monostate{};
  }
  if (py::isinstance<py::str>(value)) {
    return value.cast<std::string>();
  }
  if (!py::isinstance<py::dict>(value)) {
    Raise(PyExc_TypeError,
          name + ": expected a text or a dict of facts, not " +
              py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
  }
  std::vector<core::MaterialFact> facts;
  for (const auto& [key, fact] : value.cast<py::dict>()) {
    if (!py::isinstance<py::str>(key)) {
      Raise(PyExc_TypeError, name + ": the facts' keys are texts");
    }
    const std::string keyText = key.cast<std::string>();
    const Given given = ToGiven(fact, (name + " " + keyText).c_str());
    if (std::holds_alternative<std::monostate>(given)) {
      continue;  // None: not given
    }
    if (const auto* number = std::get_if<long double>(&given)) {
      facts.emplace_back(keyText, *number);
    } else {
      facts.emplace_back(keyText, std::get<std::string>(given));
    }
  }
  return facts;
}

// The magnets' materials and temperatures: material1, material2, T1, T2, and the names
// messages give them (material1_name ...; "material" and "T" when one keyword set both).
core::MaterialInputs ToMaterialInputs(const py::dict& materials) {
  core::MaterialInputs m;
  const auto get = [&](const char* key) {
    return materials.contains(key) ? py::handle(materials[key]) : py::handle(py::none());
  };
  m.material1 = ToMaterial(get("material1"), "material1");
  m.material2 = ToMaterial(get("material2"), "material2");
  m.T1 = ToGiven(get("T1"), "T1");
  m.T2 = ToGiven(get("T2"), "T2");
  for (auto [key, name] : {std::pair{"material1_name", &m.material1Name},
                           std::pair{"material2_name", &m.material2Name},
                           std::pair{"T1_name", &m.T1Name}, std::pair{"T2_name", &m.T2Name}}) {
    if (materials.contains(key)) {
      *name = materials[key].cast<std::string>();
    }
  }
  return m;
}

// A material's facts for Python: grade (None for a user material), Br, Brmin, Brmax (T), Hcj
// (A/m), aBr, aHcj (%/K), Tmax, Tc, Tmin (degC), mur, rho (kg/m^3); None for a fact not known.
py::object MaterialFacts(const std::optional<core::Material>& material) {
  if (!material) {
    return py::none();
  }
  const auto number = [](long double value) { return LongDoubleScalar(value); };
  const auto optional = [&](const std::optional<long double>& value) {
    return value ? number(*value) : py::object(py::none());
  };
  py::dict facts;
  facts["grade"] = material->grade.empty() ? py::object(py::none()) : py::str(material->grade);
  facts["Br"] = number(material->Br);
  facts["Brmin"] = number(material->BrMin);
  facts["Brmax"] = number(material->BrMax);
  facts["Hcj"] = optional(material->Hcj);
  facts["aBr"] = optional(material->aBr);
  facts["aHcj"] = optional(material->aHcj);
  facts["Tmax"] = optional(material->Tmax);
  facts["Tc"] = optional(material->Tc);
  facts["Tmin"] = optional(material->Tmin);
  facts["mur"] = optional(material->mur);
  facts["rho"] = optional(material->density);
  return facts;
}

// The inputs by name: reads and checks them; returns the system's eleven members (D11 .. Br2,
// s, dZ, in the model's order), whether the separation given was dZ, the notes of the reading
// (the remanence taken for a grade or material), its warnings (a temperature above a material's
// maximum working temperature), each magnet's material facts (MaterialFacts) and temperatures.
py::tuple ReadSystemWithNotes(const py::dict& inputs, const std::string& lang,
                              const py::dict& materials) {
  const core::MessageStyle style = StyleOf(lang);
  const GivenInputs given = GivenByName(inputs);
  const core::MaterialInputs materialInputs = ToMaterialInputs(materials);
  const CalculationEnvironment environment;
  CheckedSystem system;
  if (const std::optional<Refusal> refusal = ReadSystem(given, system, style, materialInputs)) {
    Raise(*refusal);
  }
  const model::MagnetSystem& m = system.m;
  LongDoubles values(kInputCount);
  long double* v = values.mutable_data();
  const long double members[] = {m.D11, m.D12, m.h1,  m.Br1, m.Orient1, m.D21,
                                 m.D22, m.h2,  m.Br2, m.s,   m.dZ};
  std::copy(std::begin(members), std::end(members), v);
  const auto mass = [](const std::optional<long double>& value) -> py::object {
    return value ? py::object(LongDoubles(1, &*value)[py::int_(0)]) : py::object(py::none());
  };
  return py::make_tuple(values, system.mode == core::calculation::DistanceMode::kCentreDistance,
                        py::cast(system.notes), py::cast(system.warnings),
                        MaterialFacts(system.material1), MaterialFacts(system.material2),
                        LongDoubleScalar(system.T1), LongDoubleScalar(system.T2),
                        py::make_tuple(mass(system.masses.m1), mass(system.masses.m2)));
}

py::tuple ReadSystemInputs(const py::dict& inputs, const std::string& lang) {
  const py::tuple read = ReadSystemWithNotes(inputs, lang, py::dict());
  return py::make_tuple(read[0], read[1]);
}

// The input or material column that a table column's name most likely misspells, or None.
py::object LikelyTypo(const std::string& name) {
  if (const std::optional<std::string_view> like = core::LikelyColumnTypo(name)) {
    return py::str(std::string(*like));
  }
  return py::none();
}

// Texts and numbers of one input, as numbers, texts read like the command line's (units, grades
// for a remanence); the first text that is not one raises ValueError.
LongDoubles ReadNumbers(const py::array& values, const std::string& name) {
  const std::optional<core::Input> input = core::FindInput(name);
  const py::array flat = values.attr("ravel")();
  const py::ssize_t count = flat.size();
  LongDoubles numbers(count);
  long double* out = numbers.mutable_data();
  std::vector<std::string> notes;
  for (py::ssize_t i = 0; i < count; ++i) {
    const Given given = ToGiven(flat[py::int_(i)], name.c_str());
    if (const auto* number = std::get_if<long double>(&given)) {
      out[i] = *number;
    } else if (const auto* text = std::get_if<std::string>(&given)) {
      try {
        if (input && core::kInputInfo[static_cast<std::size_t>(*input)].kind !=
                         core::InputKind::kOrientation) {
          out[i] = core::ReadInputNumber(*input, *text, "", notes);
        } else {
          out[i] = numeric::ParseFieldNumber(*text, ".");
        }
      } catch (const core::InputError& error) {
        Raise(PyExc_ValueError, error.what());
      } catch (const numeric::InvalidNumberError& error) {
        Raise(PyExc_ValueError, name + ": " + error.what());
      }
    } else {
      Raise(PyExc_ValueError, name + ": a value is missing");
    }
  }
  return numbers;
}

// Runs work(begin, end) over [0, count) in chunks, each in the calculation's environment without
// the GIL, and checks for signals between them with the GIL: Ctrl-C stops a long call within a
// chunk's time (about 50 ms, the size adapting to the measured time) and raises
// KeyboardInterrupt, the partial results being dropped with their arrays. work returns false to
// stop early.
template <class Work>
void InChunks(std::size_t count, const Work& work) {
  using Clock = std::chrono::steady_clock;
  constexpr Clock::duration kChunkTime = std::chrono::milliseconds(50);
  std::size_t chunk = 64;
  for (std::size_t begin = 0; begin < count;) {
    const std::size_t end = begin + std::min(chunk, count - begin);
    const Clock::time_point start = Clock::now();
    bool more = false;
    {
      const CalculationEnvironment environment;
      const py::gil_scoped_release released;
      more = work(begin, end);
    }
    if (PyErr_CheckSignals() != 0) {
      throw py::error_already_set();
    }
    if (!more) {
      return;
    }
    const Clock::duration took = Clock::now() - start;
    if (took < kChunkTime / 2) {
      chunk *= 2;
    } else if (took > kChunkTime && chunk > 1) {
      chunk /= 2;
    }
    begin = end;
  }
}

FieldOutputs Offset(const FieldOutputs& out, std::size_t first) {
  const auto at = [first](long double* p) { return p != nullptr ? p + first : nullptr; };
  return {at(out.B12x),      at(out.B12z),      at(out.B12),      at(out.Fi12),
          at(out.exactB12x), at(out.exactB12z), at(out.exactB12), at(out.exactFi12)};
}

// The language named by TOVIREL_LANG: "en" when it is unset or empty. Throws for an unknown one.
std::string EnvironmentLanguage() {
  return core::LanguageFromEnvironment() == core::Language::kRussian ? "ru" : "en";
}

py::object RefusalTuple(const std::optional<IndexedRefusal>& refusal) {
  if (!refusal) {
    return py::none();
  }
  return py::make_tuple(refusal->index, refusal->refusal.reason, refusal->refusal.fault);
}

py::tuple FieldBinding(const LongDoubles& systemValues, bool centreDistance, const LongDoubles& x,
                       const LongDoubles& z, bool exact, int threads, const std::string& lang) {
  const core::MessageStyle style = StyleOf(lang);
  const CheckedSystem system = SystemFromValues(systemValues, centreDistance);
  const auto count = x.size();
  if (z.size() != count) {
    Raise(PyExc_ValueError, "x and z must have the same number of points");
  }
  const unsigned threadCount = Threads(threads);
  LongDoubles bx(count), bz(count), b(count), fi(count);
  FieldOutputs out{bx.mutable_data(), bz.mutable_data(), b.mutable_data(), fi.mutable_data()};
  py::object exactArrays = py::none();
  if (exact) {
    LongDoubles ex(count), ez(count), e(count), efi(count);
    out.exactB12x = ex.mutable_data();
    out.exactB12z = ez.mutable_data();
    out.exactB12 = e.mutable_data();
    out.exactFi12 = efi.mutable_data();
    exactArrays = py::make_tuple(ex, ez, e, efi);
  }
  std::optional<IndexedRefusal> refusal;
  InChunks(static_cast<std::size_t>(count), [&](std::size_t begin, std::size_t end) {
    refusal = FieldAtPoints(system, x.data() + begin, z.data() + begin, end - begin,
                            Offset(out, begin), style, threadCount);
    if (refusal) {
      refusal->index += begin;  // the earlier chunks had none
    }
    return !refusal;
  });
  return py::make_tuple(bx, bz, b, fi, exactArrays, RefusalTuple(refusal));
}

py::tuple ForceBinding(const LongDoubles& systemValues, bool centreDistance, bool exact) {
  const CheckedSystem system = SystemFromValues(systemValues, centreDistance);
  long double exactForce = 0;
  long double force = 0;
  std::optional<std::string> fault;
  {
    const CalculationEnvironment environment;
    const py::gil_scoped_release released;
    try {
      force = Force(system, exact ? &exactForce : nullptr);
    } catch (const numeric::ArithmeticFault& error) {
      fault = error.what();
    }
  }
  if (fault) {
    Raise(PyExc_FloatingPointError, *fault);
  }
  const auto scalar = [](long double value) -> py::object {
    LongDoubles array(1);
    *array.mutable_data() = value;
    return array[py::int_(0)];  // a numpy.longdouble
  };
  return py::make_tuple(scalar(force), exact ? scalar(exactForce) : py::object(py::none()));
}

// A load text as the command line's --load reads it: (mass in kg, force in N).
py::tuple ReadLoad(const std::string& text) {
  const CalculationEnvironment environment;
  try {
    const studies::Load load = studies::ReadLoad(text);
    return py::make_tuple(LongDoubles(1, &load.mass)[py::int_(0)],
                          LongDoubles(1, &load.force)[py::int_(0)]);
  } catch (const numeric::NumberTextError& error) {
    Raise(PyExc_ValueError, std::string("load: ") + error.what());
  }
}

// The balances of magnet 2 (mass2 in kg) and the load in a range of s (or of dZ, `centreVariable`),
// numbers = (mass2, start, stop, load mass, load force), as solve --float finds them: the values,
// the other distances, F12, k and f (NaN where there is none), the floating mass, the weight, and
// the grid's points and failures.
py::tuple FloatBinding(const LongDoubles& systemValues, bool centreDistance,
                       const LongDoubles& numbers, bool centreVariable, std::size_t steps,
                       bool exact) {
  const CheckedSystem system = SystemFromValues(systemValues, centreDistance);
  // Long doubles travel in an array: a Python argument would pass through a double.
  if (numbers.ndim() != 1 || numbers.shape(0) != 5) {
    Raise(PyExc_ValueError, "mass2, start, stop, load mass and load force: 5 values");
  }
  const long double mass2 = numbers.data()[0], from = numbers.data()[1], to = numbers.data()[2];
  const long double loadMass = numbers.data()[3], loadForce = numbers.data()[4];
  core::Configuration base;
  base.m = system.m;
  base.mode = system.mode;
  base.entered = centreDistance ? system.m.dZ : system.m.s;
  const studies::BalanceSearch search{centreVariable
                                          ? core::calculation::DistanceMode::kCentreDistance
                                          : core::calculation::DistanceMode::kGap,
                                      from, to, steps, studies::Load{loadMass, loadForce}};
  studies::Balances found;
  {
    const CalculationEnvironment environment;
    const py::gil_scoped_release released;
    found = studies::FloatingBalances(
        base, mass2, search, exact ? studies::Physics::kExact : studies::Physics::kFixedRules);
  }
  const auto count = static_cast<py::ssize_t>(found.balances.size());
  LongDoubles value(count), other(count), force(count), k(count), f(count);
  const long double none = std::numeric_limits<long double>::quiet_NaN();
  for (py::ssize_t i = 0; i < count; ++i) {
    const studies::Balance& b = found.balances[static_cast<std::size_t>(i)];
    value.mutable_data()[i] = b.value;
    other.mutable_data()[i] = b.other;
    force.mutable_data()[i] = b.force;
    k.mutable_data()[i] = b.stiffness.value_or(none);
    f.mutable_data()[i] = b.frequency.value_or(none);
  }
  return py::make_tuple(value, other, force, k, f, LongDoubles(1, &found.mass)[py::int_(0)],
                        LongDoubles(1, &found.weight)[py::int_(0)], found.gridPoints,
                        found.failedPoints);
}

// The exact stiffness -dF12/ds of the ideal magnets (N/m), NaN where it cannot be evaluated.
py::object ExactStiffnessBinding(const LongDoubles& systemValues, bool centreDistance) {
  const CheckedSystem system = SystemFromValues(systemValues, centreDistance);
  std::optional<long double> stiffness;
  {
    const CalculationEnvironment environment;
    const py::gil_scoped_release released;
    stiffness = studies::ExactStiffness(system.m);
  }
  return LongDoubleScalar(stiffness.value_or(std::numeric_limits<long double>::quiet_NaN()));
}

// The roots of F12 - target (or with `peak` the strongest attraction and repulsion) along s or
// dZ, as `tovirel-cli solve` finds them: a dict of arrays value, other (the other distance), F12,
// exact_F12 and k (NaN where there is none), peak (the kinds, "" for a root), and the grid's
// grid_points, failed_points and the first failing point's problems.
py::dict SolveBinding(const LongDoubles& systemValues, bool centreDistance,
                      const LongDoubles& numbers, bool centreVariable, bool peak, std::size_t steps,
                      bool exact, int threads, const std::string& lang) {
  const CheckedSystem system = SystemFromValues(systemValues, centreDistance);
  if (numbers.ndim() != 1 || numbers.shape(0) != 3) {
    Raise(PyExc_ValueError, "start, stop and target: 3 values");
  }
  core::Configuration base;
  base.m = system.m;
  base.mode = system.mode;
  base.entered = centreDistance ? system.m.dZ : system.m.s;
  const core::calculation::DistanceMode variable =
      centreVariable ? core::calculation::DistanceMode::kCentreDistance
                     : core::calculation::DistanceMode::kGap;
  const studies::SolveRange range{variable, numbers.data()[0], numbers.data()[1], steps,
                                  Threads(threads)};
  const studies::Physics physics = exact ? studies::Physics::kExact : studies::Physics::kFixedRules;
  const core::MessageStyle style = StyleOf(lang);
  studies::SolveOutcome outcome;
  {
    const CalculationEnvironment environment;
    const py::gil_scoped_release released;
    outcome = peak ? studies::SolveForPeaks(base, range, physics, style)
                   : studies::SolveForForce(base, range, numbers.data()[2], physics, style);
  }
  const auto count = static_cast<py::ssize_t>(outcome.solutions.size());
  LongDoubles value(count), other(count), force(count), exactForce(count), k(count),
      relative(count);
  std::vector<std::string> peaks;
  const long double none = std::numeric_limits<long double>::quiet_NaN();
  for (py::ssize_t i = 0; i < count; ++i) {
    const studies::Solution& s = outcome.solutions[static_cast<std::size_t>(i)];
    value.mutable_data()[i] = s.value;
    other.mutable_data()[i] = core::calculation::OtherDistance(s.point.m, variable);
    force.mutable_data()[i] = s.point.Value(core::calculation::Result::kF12);
    const std::optional<long double> exactF12 = s.point.Exact(core::calculation::Result::kF12);
    exactForce.mutable_data()[i] = exactF12.value_or(none);
    // As the command line's column: where both forces are known and the exact one is not 0.
    const bool both = exactF12 && !s.point.Lost(core::calculation::Result::kF12) && *exactF12 != 0;
    relative.mutable_data()[i] = both ? core::RelativeDifference(force.data()[i], *exactF12) : none;
    k.mutable_data()[i] = s.stiffness.value_or(none);
    peaks.push_back(s.peak);
  }
  py::dict result;
  result["value"] = value;
  result["other"] = other;
  result["F12"] = force;
  result["exact_F12"] = exactForce;
  result["k"] = k;
  result["relative"] = relative;
  result["peak"] = py::cast(peaks);
  result["grid_points"] = outcome.gridPoints;
  result["failed_points"] = outcome.failedPoints;
  result["first_failure"] = outcome.firstFailure
                                ? py::object(py::str(outcome.firstFailure->Problems()))
                                : py::object(py::none());
  return result;
}

// One magnet's check for Python: T, worst_H, x, z, Hcj, share_past_Hcj, margin, margin_percent,
// permeance_coefficient (numpy.longdouble, None where unknown), the note saying why Hcj or the
// check is missing, and the warning where volume is past Hcj (None for neither).
py::tuple MagnetDemagnetisationTuple(int magnet, const studies::MagnetDemagnetisation& d) {
  const auto value = [](bool known, long double v) {
    return known ? LongDoubleScalar(v) : py::object(py::none());
  };
  const auto text = [](const std::optional<std::string>& t) {
    return t ? py::object(py::str(*t)) : py::object(py::none());
  };
  const bool checked = d.check.has_value();
  const bool withHcj = checked && d.Hcj;
  const exact::Demagnetisation c = d.check.value_or(exact::Demagnetisation{});
  std::optional<std::string> note;
  if (!checked) {
    note = "not magnetised (Br" + std::to_string(magnet) + " = 0)";
  } else if (!d.Hcj) {
    note = "Hcj unknown: " + d.hcjUnknown;
  }
  return py::make_tuple(
      value(true, d.temperature), value(checked, c.worstH), value(checked, c.worstX),
      value(checked, c.worstZ), value(d.Hcj.has_value(), d.Hcj.value_or(0)),
      value(withHcj, c.sharePastHcj), value(withHcj, c.margin),
      value(withHcj && !std::isnan(c.marginPercent), c.marginPercent), value(checked, c.permeance),
      text(note), text(studies::DemagnetisationWarning(magnet, d)));
}

// The demagnetisation check of the system that `inputs` and `materials` give (as for
// read_system_with_notes), without the GIL: a tuple for each magnet (MagnetDemagnetisationTuple).
py::tuple DemagnetisationBinding(const py::dict& inputs, const py::dict& materials,
                                 const std::string& lang) {
  const core::MessageStyle style = StyleOf(lang);
  const GivenInputs given = GivenByName(inputs);
  const core::MaterialInputs materialInputs = ToMaterialInputs(materials);
  studies::PairDemagnetisationCheck check;
  {
    const CalculationEnvironment environment;
    CheckedSystem system;
    if (const std::optional<Refusal> refusal = ReadSystem(given, system, style, materialInputs)) {
      Raise(*refusal);
    }
    core::Configuration c;
    c.m = system.m;
    c.mode = system.mode;
    c.material1 = system.material1;
    c.material2 = system.material2;
    c.T1 = system.T1;
    c.T2 = system.T2;
    const py::gil_scoped_release released;
    check = studies::CheckDemagnetisation(c, system.m);
  }
  return py::make_tuple(MagnetDemagnetisationTuple(1, check.magnet1),
                        MagnetDemagnetisationTuple(2, check.magnet2));
}

// columns: name -> one-dimensional array of long doubles or of objects, `rows` long each.
py::tuple ForcesBinding(const py::dict& columns, py::ssize_t rows, bool exact, int threads,
                        const std::string& lang, bool real) {
  const core::MessageStyle style = StyleOf(lang);
  const unsigned threadCount = Threads(threads);
  if (columns.contains("s") && columns.contains("dZ")) {
    Raise(PyExc_ValueError, "columns s and dZ exclude each other: give one of them");
  }
  Columns table;
  std::vector<LongDoubles> numberColumns;
  std::array<std::vector<Given>, kTableColumnCount> valueColumns;
  numberColumns.reserve(kTableColumnCount);
  for (std::size_t i = 0; i < kTableColumnCount; ++i) {
    const char* name = TableColumnName(i);
    if (!columns.contains(name)) {
      continue;
    }
    const py::array column = columns[name];
    if (column.ndim() != 1 || column.shape(0) != rows) {
      Raise(PyExc_ValueError, std::string("column ") + name + " must have one value per row");
    }
    if (column.dtype().kind() == 'O') {
      valueColumns[i].reserve(static_cast<std::size_t>(rows));
      for (py::ssize_t row = 0; row < rows; ++row) {
        valueColumns[i].push_back(ToGiven(column[py::int_(row)], name));
      }
      table[i].values = valueColumns[i].data();
    } else {
      numberColumns.push_back(LongDoubles::ensure(column));
      if (!numberColumns.back()) {
        Raise(PyExc_TypeError,
              std::string(name) + ": expected a column of numbers or of Python objects");
      }
      table[i].numbers = numberColumns.back().data();
    }
  }
  LongDoubles forces(rows);
  Findings findings(static_cast<std::size_t>(rows));
  py::object exactForces = py::none();
  long double* exactOut = nullptr;
  if (exact) {
    LongDoubles e(rows);
    exactOut = e.mutable_data();
    exactForces = e;
  }
  py::object realForces = py::none();
  std::optional<RealOutputs> realOut;
  if (real) {
    LongDoubles F12(rows), mur1(rows), mur2(rows);
    realOut = RealOutputs{F12.mutable_data(), mur1.mutable_data(), mur2.mutable_data()};
    realForces = py::make_tuple(F12, mur1, mur2);
  }
  std::vector<std::optional<std::string>> messages;
  messages.reserve(static_cast<std::size_t>(rows));
  InChunks(static_cast<std::size_t>(rows), [&](std::size_t begin, std::size_t end) {
    Columns chunk = table;
    for (Column& column : chunk) {
      column.numbers = column.numbers != nullptr ? column.numbers + begin : nullptr;
      column.values = column.values != nullptr ? column.values + begin : nullptr;
    }
    std::vector<std::optional<std::string>> chunkMessages;
    std::optional<RealOutputs> realChunk;
    if (realOut) {
      realChunk = RealOutputs{realOut->F12 + begin, realOut->mur1 + begin, realOut->mur2 + begin};
    }
    ForcesOfRows(chunk, end - begin, forces.mutable_data() + begin,
                 exactOut != nullptr ? exactOut + begin : nullptr, chunkMessages, style,
                 threadCount, findings.Found(begin), findings.Estimates(begin),
                 realChunk ? &*realChunk : nullptr);
    std::move(chunkMessages.begin(), chunkMessages.end(), std::back_inserter(messages));
    return true;
  });
  return py::make_tuple(forces, exactForces, messages, findings.found, findings.estimates,
                        realForces);
}

// The accuracy findings of the field at the points where it was calculated as (B12x, B12z).
py::tuple FieldFindingsBinding(const LongDoubles& systemValues, bool centreDistance,
                               const LongDoubles& x, const LongDoubles& z, const LongDoubles& B12x,
                               const LongDoubles& B12z, int threads) {
  const CheckedSystem system = SystemFromValues(systemValues, centreDistance);
  const auto count = static_cast<std::size_t>(x.size());
  if (static_cast<std::size_t>(z.size()) != count ||
      static_cast<std::size_t>(B12x.size()) != count ||
      static_cast<std::size_t>(B12z.size()) != count) {
    Raise(PyExc_ValueError, "x, z, B12x and B12z must have the same number of points");
  }
  const unsigned threadCount = Threads(threads);
  Findings findings(count);
  InChunks(count, [&](std::size_t begin, std::size_t end) {
    FieldFindings(system, x.data() + begin, z.data() + begin, B12x.data() + begin,
                  B12z.data() + begin, end - begin, findings.Found(begin),
                  findings.Estimates(begin), threadCount);
    return true;
  });
  return py::make_tuple(findings.found, findings.estimates);
}

// The findings about the fixed-rule force F12 judged against the exact one, given (NaN where it
// could not be evaluated) or computed here. Both as arrays of one value: a Python float would
// round them to double.
py::tuple ForceFindingsBinding(const LongDoubles& systemValues, bool centreDistance,
                               const LongDoubles& F12, const std::optional<LongDoubles>& exactF12) {
  const CheckedSystem system = SystemFromValues(systemValues, centreDistance);
  if (F12.size() != 1 || (exactF12 && exactF12->size() != 1)) {
    Raise(PyExc_ValueError, "F12 and exact must hold one force each");
  }
  const long double fixed = *F12.data();
  const std::optional<long double> exact =
      exactF12 ? std::optional<long double>(*exactF12->data()) : std::nullopt;
  std::vector<core::AccuracyFinding> judged;
  {
    const CalculationEnvironment environment;
    const py::gil_scoped_release released;
    judged = exact ? studies::JudgeForceAgainst(system.m, fixed, exact)
                   : studies::JudgeForce(system.m, fixed);
  }
  Findings findings(1);
  StoreFindings(judged, findings.Found(0), findings.Estimates(0));
  return py::make_tuple(findings.found, findings.estimates);
}

// The command line's notices of points or rows with these findings (none for those not
// judged); `fixed` and `exact` (or None) hold three values a point: B12x, B12z, F12.
std::vector<std::string> AccuracyLinesBinding(const Flags& found, const LongDoubles& estimates,
                                              const LongDoubles& fixed,
                                              const std::optional<LongDoubles>& exact,
                                              const std::string& unit) {
  const auto count = static_cast<std::size_t>(fixed.size()) / 3;
  const auto sized = [count](const py::array& array, std::size_t perPoint) {
    return static_cast<std::size_t>(array.size()) == count * perPoint;
  };
  if (!sized(found, kFindingKinds) || !sized(estimates, kFindingKinds) || !sized(fixed, 3) ||
      (exact && !sized(*exact, 3))) {
    Raise(PyExc_ValueError, "the findings and values must match the points");
  }
  const CalculationEnvironment environment;
  const py::gil_scoped_release released;
  return AccuracyLines(found.data(), estimates.data(), count, fixed.data(),
                       exact ? exact->data() : nullptr, unit == "rows" ? "rows" : "points");
}

}  // namespace
}  // namespace package

PYBIND11_MODULE(_core, module) {
  module.doc() = "The compiled calculations of the tovirel package; use the tovirel module.";
  package::AddToleranceBinding(module);
  package::AddSideForceBinding(module);
  package::AddRealBinding(module);
  package::AddRealFieldBinding(module);
  py::list names;
  for (std::size_t i = 0; i < package::kInputCount; ++i) {
    names.append(package::InputName(i));
  }
  module.attr("INPUT_NAMES") = py::tuple(names);
  py::list materialNames;
  for (const char* name : package::kMaterialColumnNames) {
    materialNames.append(name);
  }
  module.attr("MATERIAL_COLUMNS") = py::tuple(materialNames);
  module.attr("VERSION") = TOVIREL_VERSION;
  module.def("read_system", &package::ReadSystemInputs, py::arg("inputs"), py::arg("lang"));
  module.def("environment_language", &package::EnvironmentLanguage);
  module.def("read_system_with_notes", &package::ReadSystemWithNotes, py::arg("inputs"),
             py::arg("lang"), py::arg("materials") = py::dict());
  module.def("likely_typo", &package::LikelyTypo, py::arg("name"));
  module.def("read_numbers", &package::ReadNumbers, py::arg("values"), py::arg("name"));
  module.def("field", &package::FieldBinding, py::arg("system"), py::arg("centre_distance"),
             py::arg("x"), py::arg("z"), py::arg("exact"), py::arg("threads"), py::arg("lang"));
  module.def("force", &package::ForceBinding, py::arg("system"), py::arg("centre_distance"),
             py::arg("exact"));
  module.def("demagnetisation", &package::DemagnetisationBinding, py::arg("inputs"),
             py::arg("materials"), py::arg("lang"));
  module.def("forces", &package::ForcesBinding, py::arg("columns"), py::arg("rows"),
             py::arg("exact"), py::arg("threads"), py::arg("lang"), py::arg("real") = false);
  module.def("field_findings", &package::FieldFindingsBinding, py::arg("system"),
             py::arg("centre_distance"), py::arg("x"), py::arg("z"), py::arg("B12x"),
             py::arg("B12z"), py::arg("threads"));
  module.def("force_findings", &package::ForceFindingsBinding, py::arg("system"),
             py::arg("centre_distance"), py::arg("F12"), py::arg("exact"));
  module.def("accuracy_lines", &package::AccuracyLinesBinding, py::arg("found"),
             py::arg("estimates"), py::arg("fixed"), py::arg("exact"), py::arg("unit"));
  module.def("read_load", &package::ReadLoad, py::arg("text"));
  package::RegisterStack(module);
  module.def("float_balances", &package::FloatBinding, py::arg("system"),
             py::arg("centre_distance"), py::arg("numbers"), py::arg("centre_variable"),
             py::arg("steps"), py::arg("exact"));
  module.def("exact_stiffness", &package::ExactStiffnessBinding, py::arg("system"),
             py::arg("centre_distance"));
  module.def("solve", &package::SolveBinding, py::arg("system"), py::arg("centre_distance"),
             py::arg("numbers"), py::arg("centre_variable"), py::arg("peak"), py::arg("steps"),
             py::arg("exact"), py::arg("threads"), py::arg("lang"));
}
