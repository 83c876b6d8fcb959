#include "python/real_field.h"

#include <pybind11/numpy.h>

#include <cstddef>
#include <limits>
#include <string>

#include "numeric/fp_environment.h"
#include "python/inputs.h"
#include "python/long_doubles.h"
#include "studies/real_field_values.h"

namespace py = pybind11;

namespace package {
namespace {

// (B12x, B12z, B12, Fi12) of the real magnets at the points (x, z) of a system's members (both
// distances derived, checks passed) for the recoil permeabilities mu_r1 and mu_r2; NaN where the
// exact field refuses a point's inputs.
py::tuple RealFieldBinding(const LongDoubles& values, const LongDoubles& mur, const LongDoubles& x,
                           const LongDoubles& z) {
  if (values.ndim() != 1 || values.shape(0) != static_cast<py::ssize_t>(kInputCount)) {
    throw std::invalid_argument("a system is " + std::to_string(kInputCount) + " values");
  }
  if (mur.size() != 2 || x.size() != z.size()) {
    throw std::invalid_argument("two recoil permeabilities and as many x as z");
  }
  const model::MagnetSystem m = SystemOfMembers(values.data(), 0, 0);
  const studies::RecoilPermeabilities mu{mur.data()[0], mur.data()[1]};
  const std::size_t n = static_cast<std::size_t>(x.size());
  LongDoubles bx(n), bz(n), b(n), fi(n);
  {
    const numeric::MaskedFloatingPointScope environment;
    const py::gil_scoped_release released;
    for (std::size_t i = 0; i < n; ++i) {
      const auto f = studies::RealFieldAt(m, mu, x.data()[i], z.data()[i]);
      constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
      bx.mutable_data()[i] = f ? f->B12x : kNaN;
      bz.mutable_data()[i] = f ? f->B12z : kNaN;
      b.mutable_data()[i] = f ? f->B12 : kNaN;
      fi.mutable_data()[i] = f ? f->Fi12 : kNaN;
    }
  }
  return py::make_tuple(bx, bz, b, fi);
}

}  // namespace

void AddRealFieldBinding(py::module_& module) {
  module.def("real_field", &RealFieldBinding, py::arg("system"), py::arg("mur"), py::arg("x"),
             py::arg("z"));
}

}  // namespace package
