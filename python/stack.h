// tovirel._core's stacks of magnets on one axis (python/stack.cpp).
#pragma once

#include <pybind11/pybind11.h>

namespace package {

// Adds the stack's class and readers to the module.
void RegisterStack(pybind11::module_& module);

}  // namespace package
