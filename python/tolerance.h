// tovirel._core.tolerance: a tolerance study of a system, or the combination of its partitions.
#pragma once

#include <pybind11/pybind11.h>

namespace package {

void AddToleranceBinding(pybind11::module_& module);

}  // namespace package
