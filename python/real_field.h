// tovirel._core.real_field: the real magnets' field at points (studies/real_field_values.h).
#pragma once

#include <pybind11/pybind11.h>

namespace package {

void AddRealFieldBinding(pybind11::module_& module);

}  // namespace package
