// tovirel._core.real_force: the real magnets' force of a system (studies/real_force.h).
#pragma once

#include <pybind11/pybind11.h>

namespace package {

void AddRealBinding(pybind11::module_& module);

}  // namespace package
