#include "python/real.h"

#include <pybind11/numpy.h>

#include <string>

#include "numeric/fp_environment.h"
#include "python/inputs.h"
#include "python/long_doubles.h"
#include "studies/real_force.h"

namespace py = pybind11;

namespace package {
namespace {

// (real F12, exact F12) of a system's members (both distances derived, checks passed) for the
// recoil permeabilities mu_r1 and mu_r2 (long doubles: a Python float would round them); ValueError
// with the reason where the real force cannot be had.
py::tuple RealForceBinding(const LongDoubles& values, const LongDoubles& mur) {
  if (values.ndim() != 1 || values.shape(0) != static_cast<py::ssize_t>(kInputCount)) {
    throw std::invalid_argument("a system is " + std::to_string(kInputCount) + " values");
  }
  if (mur.size() != 2) {
    throw std::invalid_argument("two recoil permeabilities");
  }
  const model::MagnetSystem m = SystemOfMembers(values.data(), 0, 0);
  std::string why;
  std::optional<studies::RealForceValue> real;
  {
    const numeric::MaskedFloatingPointScope environment;
    const py::gil_scoped_release released;
    real = studies::RealForce(m, {mur.data()[0], mur.data()[1]}, &why);
  }
  if (!real) {
    throw std::invalid_argument("no real force: " + why);
  }
  return py::make_tuple(LongDoubleScalar(real->F12), LongDoubleScalar(real->ideal));
}

}  // namespace

void AddRealBinding(py::module_& module) {
  module.def("real_force", &RealForceBinding, py::arg("system"), py::arg("mur"));
}

}  // namespace package
