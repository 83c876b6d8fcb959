"""The checks and conversions every public function shares: the system, whole numbers, threads,
the result's dtype, the messages' language, and inputs read as 80-bit numbers."""

from __future__ import annotations

from typing import Any

import numpy as np

from . import _core
from .errors import InputError

# TOVIREL_LANG chooses the messages' language; an unknown one fails the import, naming it.
_LANG = _core.environment_language()


def language(lang: str | None) -> str:
    """The language of one call's messages: `lang` ("en" or "ru"), or TOVIREL_LANG's (English)."""
    if lang is not None and lang not in ("en", "ru"):
        raise InputError(f"lang: '{lang}' is not en or ru", input="lang")
    return _LANG if lang is None else lang


def system(value: Any, function: str) -> Any:
    """`value` if it is a tovirel.System; TypeError naming `function` otherwise."""
    from .systems import System
    if not isinstance(value, System):
        raise TypeError(f"{function}() needs a tovirel.System, not {type(value).__name__}")
    return value


def whole_number(value: Any, name: str, minimum: int = 0, maximum: int | None = None) -> int:
    """`value` as an int if it is a whole number (not a bool) in [minimum, maximum]."""
    if (isinstance(value, bool) or not isinstance(value, (int, np.integer)) or value < minimum
            or (maximum is not None and value > maximum)):
        bounds = (f"from {minimum} to {maximum}" if maximum is not None
                  else f"{minimum} or more")
        raise InputError(f"{name} must be a whole number, {bounds}, not {value!r}", input=name)
    return int(value)


def threads(value: int | None) -> int:
    return 0 if value is None else whole_number(value, "threads", 1)


def result_type(dtype: Any) -> np.dtype:
    chosen = np.dtype(dtype)
    if chosen not in (np.dtype(np.longdouble), np.dtype(np.float64)):
        raise InputError(f"dtype must be numpy.float64 or numpy.longdouble, not {dtype!r}",
                         input="dtype")
    return chosen


def as_type(values: Any, chosen: np.dtype) -> Any:
    """80-bit results as `chosen`: float64 is the value rounded to nearest (infinite beyond its
    range)."""
    values = np.asarray(values)
    if values.dtype == chosen or values.dtype.kind != "f":
        return values
    with np.errstate(over="ignore"):
        return values.astype(chosen)


def as_array(values: Any, name: str) -> np.ndarray:
    if isinstance(values, np.ma.MaskedArray):
        raise TypeError(f"{name}: a masked array is not read (its masked cells would count as "
                        "values); give a plain array")
    # numpy would turn a list mixing numbers and texts into texts: 1.2 would become "1.2", a
    # different value. Lists keep their elements as they are.
    if isinstance(values, np.ndarray) or hasattr(values, "__array__"):
        return np.asarray(values)
    return np.array(values, dtype=object)


def as_numbers(values: Any, name: str) -> np.ndarray:
    """Points as long doubles: numbers exactly, texts as the window reads them."""
    array = as_array(values, name)
    if array.dtype.kind == "b":
        raise TypeError(f"{name}: a bool is not a number")
    if array.dtype.kind in "iuf":
        return array.astype(np.longdouble)
    try:
        return _core.read_numbers(array.astype(object), name).reshape(array.shape)
    except ValueError as error:
        raise InputError(str(error), input=name) from None


def input_error(error: ValueError, names: Any = ()) -> InputError:
    """A ValueError of the core as an InputError naming the input its message begins with."""
    message = str(error)
    first = message.replace(":", " ").split(" ", 1)[0]
    return InputError(message, input=first if first in names else None)
