// tovirel._core's stacks of magnets on one axis (studies/stack*.h): read from a file's JSON text or
// from a table's rows, with the forces, the field, the balance of free magnets and the
// demagnetisation check, in the calculation's floating-point environment.
#include "python/stack.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "numeric/fp_environment.h"
#include "numeric/unit_number.h"
#include "python/long_doubles.h"
#include "studies/stack.h"
#include "studies/stack_balance.h"
#include "studies/stack_demagnetisation.h"
#include "studies/stack_file.h"

namespace py = pybind11;

namespace package {
namespace {

using CalculationEnvironment = numeric::MaskedFloatingPointScope;

// Copies the values into a new one-dimensional array; an empty vector gives an array of length 0.
// It creates a Python object, so the bindings below call it only once their block with the GIL
// released has ended.
LongDoubles Array(const std::vector<long double>& values) {
  LongDoubles array(static_cast<py::ssize_t>(values.size()));
  std::copy(values.begin(), values.end(), array.mutable_data());
  return array;
}

// A cell of a table as a stack's value: None or NaN not given, a text, a bool, a number taken as
// it is, a dict of a material's facts.
studies::StackValue ToValue(py::handle value, const std::string& key) {
  if (value.is_none()) {
    return std::monostate{};
  }
  if (py::isinstance<py::str>(value)) {
    return value.cast<std::string>();
  }
  // Booleans are tested before numbers, since the conversion to an array further down would take
  // True as 1. numpy's bool_ does not derive from Python's bool, so PyBool_Check alone would miss
  // it.
  if (PyBool_Check(value.ptr()) ||
      py::isinstance(value, py::module_::import("numpy").attr("bool_"))) {
    return value.cast<bool>();
  }
  if (py::isinstance<py::dict>(value)) {
    std::vector<core::MaterialFact> facts;
    for (const auto& [k, v] : value.cast<py::dict>()) {
      if (py::isinstance<py::str>(v)) {
        facts.emplace_back(py::str(k).cast<std::string>(), v.cast<std::string>());
      } else {
        facts.emplace_back(py::str(k).cast<std::string>(), *LongDoubles::ensure(v).data());
      }
    }
    return facts;
  }
  // Going through an array of one keeps the last bits of a numpy.longdouble, which a cast to a
  // Python float would round. An array that is empty or holds several values is refused like an
  // unreadable object, with a TypeError that names the key and the value's type.
  const LongDoubles number = LongDoubles::ensure(value);
  if (!number || number.size() != 1) {
    PyErr_Clear();
    throw py::type_error(key + ": expected a text, a number, True or False, not " +
                         py::str(py::type::handle_of(value).attr("__name__")).cast<std::string>());
  }
  const long double n = *number.data();
  if (std::isnan(n)) {
    return std::monostate{};  // a missing cell
  }
  return n;
}

// Gives Python the study's own message as a ValueError. Being [[noreturn]], it lets the readers
// below end in a catch block without a return value.
[[noreturn]] void Refuse(const std::exception& error) {
  throw py::value_error(error.what());
}

studies::Stack FromJson(const std::string& text) {
  const CalculationEnvironment environment;
  try {
    return studies::ReadStackJson(text);
  } catch (const studies::StackError& error) {
    Refuse(error);
  }
}

// rows: one list of (key, value) pairs per magnet.
studies::Stack FromRows(const py::list& rows) {
  // The records are built first, because ToValue works on Python objects; the calculation's
  // environment starts only for ReadStack. Pairs keep their order, and a key given twice stays as
  // two entries.
  std::vector<studies::StackRecord> records;
  for (const py::handle row : rows) {
    studies::StackRecord record;
    for (const py::handle pair : row) {
      const auto [key, value] = pair.cast<std::pair<std::string, py::object>>();
      record.entries.push_back({key, ToValue(value, key), 0});
    }
    records.push_back(std::move(record));
  }
  const CalculationEnvironment environment;
  try {
    return studies::ReadStack(records);
  } catch (const studies::StackError& error) {
    Refuse(error);
  }
}

// A text is read together with its unit, and a failure is reported with the argument's name in
// front, as in "start: ...". A value that is not a text is used as it stands, with no conversion
// of units.
long double Length(py::handle value, const char* name) {
  if (py::isinstance<py::str>(value)) {
    const CalculationEnvironment environment;
    try {
      return numeric::ReadNumberWithUnit(value.cast<std::string>(), numeric::Quantity::kLength);
    } catch (const numeric::NumberTextError& error) {
      throw py::value_error(std::string(name) + ": " + error.what());
    }
  }
  return *LongDoubles::ensure(value).data();
}

// Turns the list of magnets into columns: index i is the same magnet in each of them, so every
// magnet must add one entry to each column.
py::dict Magnets(const studies::Stack& stack) {
  std::vector<long double> hole, outer, height, Br, orient, z, T, mass;
  std::vector<std::string> names;
  std::vector<bool> free;
  std::vector<int> lines;
  for (const studies::StackMagnet& m : stack.magnets) {
    names.push_back(m.name);
    lines.push_back(m.line);
    hole.push_back(m.ring.holeDiameter);
    outer.push_back(m.ring.outerDiameter);
    height.push_back(m.ring.height);
    Br.push_back(m.ring.remanence);
    orient.push_back(m.ring.orientation);
    z.push_back(m.z);
    T.push_back(m.T);
    free.push_back(m.free);
    // A mass that cannot be had becomes NaN rather than being skipped, which would shift the
    // masses of the magnets after it.
    mass.push_back(m.Mass().value_or(std::numeric_limits<long double>::quiet_NaN()));
  }
  py::dict d;
  // Names, lines and flags become Python lists through pybind11/stl.h; the quantities go through
  // Array to stay long doubles.
  d["name"] = names;
  d["line"] = lines;
  d["D_in"] = Array(hole);
  d["D_out"] = Array(outer);
  d["h"] = Array(height);
  d["Br"] = Array(Br);
  d["orient"] = Array(orient);
  d["z"] = Array(z);
  d["T"] = Array(T);
  d["free"] = free;
  d["m"] = Array(mass);
  return d;
}

py::tuple Forces(const studies::Stack& stack) {
  studies::StackForces forces;
  {
    const CalculationEnvironment environment;
    const py::gil_scoped_release released;
    forces = studies::ForcesOf(stack);
  }
  const auto n = static_cast<py::ssize_t>(stack.magnets.size());
  // The flat matrix is copied straight into the new array's memory, so it must hold n * n values:
  // 9 for three magnets.
  LongDoubles matrix({n, n});
  std::copy(forces.matrix.begin(), forces.matrix.end(), matrix.mutable_data());
  return py::make_tuple(Array(forces.force), Array(forces.stiffness), matrix);
}

py::tuple Field(const studies::Stack& stack, const LongDoubles& x, const LongDoubles& z) {
  if (x.size() != z.size()) {
    throw py::value_error("x and z: arrays of different lengths");
  }
  const auto n = static_cast<std::size_t>(x.size());
  std::vector<long double> radial(n), axial(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Written as !(x >= 0) so that NaN is refused together with negative values. All the points
    // are checked before the first one is calculated.
    if (!(x.data()[i] >= 0)) {
      throw py::value_error("x must be 0 or more");
    }
  }
  {
    // With the GIL released the loop may touch only C++ data, so it fills plain vectors; the
    // arrays for Python are made after the block.
    const CalculationEnvironment environment;
    const py::gil_scoped_release released;
    for (std::size_t i = 0; i < n; ++i) {
      const studies::StackInduction B = studies::StackFieldAt(stack, x.data()[i], z.data()[i]);
      radial[i] = B.radial;
      axial[i] = B.axial;
    }
  }
  return py::make_tuple(Array(radial), Array(axial));
}

py::tuple Balance(const studies::Stack& stack, py::handle from, py::handle to, int steps) {
  const long double low = Length(from, "start"), high = Length(to, "stop");
  // The negated comparison also refuses NaN in either bound, as well as equal bounds.
  if (!(low < high)) {
    throw py::value_error("start must be below stop");
  }
  // Must come before the cast to std::size_t below, where a negative number of steps would become
  // a huge one.
  if (steps < 1) {
    throw py::value_error("steps must be 1 or more");
  }
  studies::StackBalance b;
  {
    const CalculationEnvironment environment;
    try {
      // The release sits inside the try block, so unwinding takes the GIL back before the catch
      // block runs and the error travels on to Python.
      const py::gil_scoped_release released;
      b = studies::BalanceStack(stack, low, high, static_cast<std::size_t>(steps));
    } catch (const studies::BalanceError& error) {
      Refuse(error);
    }
  }
  // The first entry is a copy of the balance's own stack, a new StackData with the same methods;
  // the stack passed in is not changed.
  return py::make_tuple(b.stack, Array(b.forces.force), Array(b.forces.stiffness), Array(b.weight),
                        Array(b.eigenvalues), Array(b.frequencies), b.stable,
                        LongDoubleScalar(b.largestResidual));
}

py::list Demagnetisation(const studies::Stack& stack) {
  std::vector<studies::MagnetDemagnetisation> checks;
  {
    const CalculationEnvironment environment;
    const py::gil_scoped_release released;
    checks = studies::CheckStackDemagnetisation(stack);
  }
  py::list out;
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  for (const studies::MagnetDemagnetisation& d : checks) {
    // A magnet without a check gets NaN in all seven members, so its row keeps the same shape as
    // the others.
    const exact::Demagnetisation c =
        d.check.value_or(exact::Demagnetisation{nan, nan, nan, nan, nan, nan, nan});
    // The share past Hcj and both margins mean something only against a known Hcj, so they need it
    // as well as the check; the worst field, its place and the permeance need the check alone.
    const bool hcj = d.check && d.Hcj;
    // The row is read by position: eleven entries, ending with the reason why Hcj is unknown (None
    // if there is none) and whether a warning applies. The warning's text itself is dropped here.
    out.append(py::make_tuple(
        LongDoubleScalar(d.temperature), LongDoubleScalar(c.worstH), LongDoubleScalar(c.worstX),
        LongDoubleScalar(c.worstZ), LongDoubleScalar(d.Hcj.value_or(nan)),
        LongDoubleScalar(hcj ? c.sharePastHcj : nan), LongDoubleScalar(hcj ? c.margin : nan),
        LongDoubleScalar(hcj ? c.marginPercent : nan), LongDoubleScalar(c.permeance),
        d.hcjUnknown.empty() ? py::none() : py::cast(d.hcjUnknown),
        py::cast(studies::DemagnetisationWarning(1, d).has_value())));
  }
  return out;
}

}  // namespace

void RegisterStack(py::module_& module) {
  // StackData has no constructor for Python: objects come from the two readers or from balance().
  // The class is registered before the readers so that their signatures can name it.
  py::class_<studies::Stack>(module, "StackData")
      .def_property_readonly("notes", [](const studies::Stack& s) { return s.notes; })
      .def_property_readonly("warnings", [](const studies::Stack& s) { return s.warnings; })
      .def("magnets", &Magnets)
      .def("forces", &Forces)
      .def("field", &Field, py::arg("x"), py::arg("z"))
      .def("balance", &Balance, py::arg("start"), py::arg("stop"), py::arg("steps"))
      .def("demagnetisation", &Demagnetisation);
  module.def("stack_from_json", &FromJson, py::arg("text"));
  module.def("stack_from_rows", &FromRows, py::arg("rows"));
}

}  // namespace package
