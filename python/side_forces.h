// tovirel._core's pull on an ideal steel plate and forces on an offset magnet 2.
#pragma once

#include <pybind11/pybind11.h>

namespace package {

void AddSideForceBinding(pybind11::module_& module);

}  // namespace package
