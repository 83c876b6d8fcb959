// Arrays and scalars of numpy.longdouble, in which the package hands out the long double results.
#pragma once

#include <pybind11/numpy.h>

namespace package {

using LongDoubles =
    pybind11::array_t<long double, pybind11::array::c_style | pybind11::array::forcecast>;

// A numpy.longdouble holding `value` to the bit.
inline pybind11::object LongDoubleScalar(long double value) {
  LongDoubles array(1);
  *array.mutable_data() = value;
  return array[pybind11::int_(0)];
}

}  // namespace package
