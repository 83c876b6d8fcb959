// The plate's pull on magnet 1 at each gap (the ideal magnet's and the real one's), and the
// forces and torque on magnet 2 at each sideways offset, on the exact physics (exact/plate_pull.h,
// studies/real_force.h, exact/offset_force.h), in the calculation's floating-point environment
// with the GIL released.
#include "python/side_forces.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "exact/offset_force.h"
#include "exact/plate_pull.h"
#include "numeric/fp_environment.h"
#include "python/inputs.h"
#include "python/long_doubles.h"
#include "studies/real_force.h"

namespace py = pybind11;

namespace package {
namespace {

model::MagnetSystem MembersOf(const LongDoubles& values) {
  if (values.ndim() != 1 || values.shape(0) != static_cast<py::ssize_t>(kInputCount)) {
    throw py::value_error("a system is " + std::to_string(kInputCount) + " values");
  }
  return SystemOfMembers(values.data(), 0, 0);
}

// Runs `each` over the values; a failure of the exact physics raises ValueError naming the value.
template <typename F>
void OverValues(const LongDoubles& values, const char* name, F each) {
  std::optional<std::string> failure;
  {
    const numeric::MaskedFloatingPointScope environment;
    const py::gil_scoped_release released;
    for (py::ssize_t i = 0; i < values.size() && !failure; ++i) {
      try {
        each(i, values.data()[i]);
      } catch (const std::exception& error) {
        failure = std::string(name) + " " + std::to_string(static_cast<double>(values.data()[i])) +
                  ": " + error.what();
      }
    }
  }
  if (failure) {
    throw py::value_error(*failure);
  }
}

LongDoubles PlatePull(const LongDoubles& system, const LongDoubles& gaps) {
  const model::MagnetSystem m = MembersOf(system);
  LongDoubles pulls(gaps.size());
  long double* out = pulls.mutable_data();
  OverValues(gaps, "gap",
             [&](py::ssize_t i, long double gap) { out[i] = exact::ExactPlatePull(m, gap); });
  return pulls;
}

// The real magnet's pull at each gap, magnet 1's recoil permeability `mur` (one long double: a
// Python float would round it) on the magnet and its image; ValueError naming the gap where the
// recoil correction gives nothing.
LongDoubles RealPlatePull(const LongDoubles& system, const LongDoubles& gaps,
                          const LongDoubles& mur) {
  const model::MagnetSystem m = MembersOf(system);
  if (mur.size() != 1) {
    throw py::value_error("one recoil permeability");
  }
  const long double mu = *mur.data();
  LongDoubles pulls(gaps.size());
  long double* out = pulls.mutable_data();
  OverValues(gaps, "gap", [&](py::ssize_t i, long double gap) {
    std::string why;
    const std::optional<long double> pull = studies::RealPlatePull(m, gap, mu, &why);
    if (!pull) {
      throw std::invalid_argument("no real pull: " + why);
    }
    out[i] = *pull;
  });
  return pulls;
}

py::tuple OffsetForces(const LongDoubles& system, const LongDoubles& offsets) {
  const model::MagnetSystem m = MembersOf(system);
  LongDoubles Fx(offsets.size()), Fz(offsets.size()), torque(offsets.size());
  long double *x = Fx.mutable_data(), *z = Fz.mutable_data(), *t = torque.mutable_data();
  for (py::ssize_t i = 0; i < offsets.size(); ++i) {
    const long double e = offsets.data()[i];
    if (!(e >= 0) || !std::isfinite(e)) {
      throw py::value_error(
          "offsets are lengths from 0 up (at -e the forces are the mirror "
          "image)");
    }
    if (exact::OffsetMagnetsOverlap(m, e)) {
      throw py::value_error("at offset " + std::to_string(static_cast<double>(e)) +
                            " m the magnets, which overlap in height, would share volume");
    }
  }
  OverValues(offsets, "offset", [&](py::ssize_t i, long double e) {
    const exact::OffsetForces f = exact::ExactOffsetForces(m, e);
    x[i] = f.Fx;
    z[i] = f.Fz;
    t[i] = f.torque;
  });
  return py::make_tuple(Fx, Fz, torque);
}

}  // namespace

void AddSideForceBinding(py::module_& module) {
  module.def("plate_pull", &PlatePull, py::arg("system"), py::arg("gaps"));
  module.def("real_plate_pull", &RealPlatePull, py::arg("system"), py::arg("gaps"), py::arg("mur"));
  module.def("offset_forces", &OffsetForces, py::arg("system"), py::arg("offsets"));
}

}  // namespace package
