"""Field and axial force of two coaxial, axially magnetised ring magnets.

The same calculation as the Tovirel window and ``tovirel-cli``, bit for bit: every result is an
80-bit extended real, returned as ``numpy.longdouble``.

Units: metres, tesla, newtons, degrees.

Frame and signs: a point is given by its radius ``x`` (distance from the common axis, x >= 0)
and its height ``z`` along the axis, pointing up. The origin lies on the axis midway between the
top face of magnet 1 and the bottom face of magnet 2, so magnet 1 spans heights
-(s/2 + h1) .. -s/2 and magnet 2 spans s/2 .. s/2 + h2, and dZ = s + h1/2 + h2/2. Magnet 2 is
magnetised upward; magnet 1 upward with ``orient1="up"``, downward with ``"down"``. The radial
induction is positive away from the axis; the axial induction and the force are positive upward;
the angle of the induction is measured from +z toward the outward radial direction, in degrees
(-180 .. 180, or 360 where there is no field).

Inputs are read as the window reads its fields: a text such as ``"0.01"`` gives the same bits as
the window's field holding 0.01 (the nearest 80-bit value), while the Python float ``0.01`` is
the nearest 64-bit value, a different number (it differs from 0.01 by about 2e-19). Use texts
(or ``decimal.Decimal``) for inputs that must match the window or the command line.

Calculations run in the program's own floating-point environment (64-bit significand, rounding
to nearest); the caller's environment is given back unchanged. Invalid operations, divisions by
zero and overflows raise ``FloatingPointError`` with the window's message.

    import tovirel
    pair = tovirel.System(s="0.001")             # the window's initial magnets, 1 mm apart
    tovirel.field(pair, x=["0", "0.005"], z="0").B12z
    tovirel.force(pair)                          # F12 in N
"""

from __future__ import annotations

import contextlib
import sys
from typing import Any, NamedTuple

import numpy as np

from . import _core

__all__ = ["System", "Field", "ExactField", "Force", "Forces", "field", "force", "forces"]

_MEMBERS = ("D11", "D12", "h1", "Br1", "Orient1", "D21", "D22", "h2", "Br2", "s", "dZ")
_INPUTS = _core.INPUT_NAMES  # D11 D12 h1 Br1 orient1 D21 D22 h2 Br2 s dZ


@contextlib.contextmanager
def _speaking(lang: str | None):
    """Messages in `lang` ("en" or "ru") for one call; None keeps TOVIREL_LANG's (English)."""
    if lang is None:
        yield
        return
    previous = _core.language()
    _core.set_language(lang)
    try:
        yield
    finally:
        _core.set_language(previous)


class System:
    """The inputs of one calculation, read and checked as the window's Calculate command does.

    Every input is optional and defaults to the window's initial value:

    ========  =======================================  =====  =======
    name      meaning                                  unit   initial
    ========  =======================================  =====  =======
    D11       hole diameter of magnet 1 (0: solid)     m      "0.01"
    D12       outer diameter of magnet 1               m      "0.03"
    h1        height of magnet 1                       m      "0.02"
    Br1       remanent induction of magnet 1           T      "0.9"
    orient1   magnet 1's north pole: "up" or "down"           "up"
              (or +1 / -1)
    D21       hole diameter of magnet 2 (0: solid)     m      "0.01"
    D22       outer diameter of magnet 2               m      "0.03"
    h2        height of magnet 2                       m      "0.02"
    Br2       remanent induction of magnet 2           T      "0.9"
    s         gap from the top face of magnet 1 to     m      "0"
              the bottom face of magnet 2
    dZ        distance between the magnets' centres    m      (from s)
    ========  =======================================  =====  =======

    Give at most one of ``s`` and ``dZ``; the other is derived as the window derives it.
    A text is read as the command line reads its options: a number like a window field ("." as
    the decimal separator) with an optional unit ("30mm", "1.2in", "1300 mT"), or for Br1 and
    Br2 a magnet grade ("N42"), whose typical remanence (from manufacturers' datasheets) is
    then said in ``notes``. A value may be a decimal text, an
    int, a float, a numpy number (``numpy.longdouble`` keeps its 80 bits) or a
    ``decimal.Decimal`` (read by its text). None means not given. The texts give the window's
    bits; a float such as 0.01 is a different binary value from the text "0.01".

    Raises ``ValueError`` when a text is not a number or a check fails, in English (for example
    "D12 must be greater than D11 = 0.03 m"), or with ``lang="ru"`` (or the environment's
    ``TOVIREL_LANG=ru``) the window's Russian text ("Введите D12 > 0.03"); ``TypeError`` for
    a value of another type, and
    ``FloatingPointError`` with the window's message on a floating-point fault (a NaN input
    meets an invalid comparison in the checks; a huge distance may overflow).

    The attributes ``D11 D12 h1 Br1 Orient1 D21 D22 h2 Br2 s dZ`` hold the values as stored
    (``numpy.longdouble``; ``Orient1`` is +1 or -1), ``orient1`` is "up" or "down", and
    ``separation`` names the one of ``s`` and ``dZ`` that was given. Systems compare equal when
    their values are bit for bit the same; they pickle exactly. ``notes`` is a tuple of the
    reading's notes, one per grade given ("Br1 N42: typical remanence 1.30 T"), empty when none.
    """

    __slots__ = ("_values", "_centre_distance", "notes")

    def __init__(
        self,
        *,
        D11: Any = None,
        D12: Any = None,
        h1: Any = None,
        Br1: Any = None,
        orient1: Any = None,
        D21: Any = None,
        D22: Any = None,
        h2: Any = None,
        Br2: Any = None,
        s: Any = None,
        dZ: Any = None,
        lang: str | None = None,
    ) -> None:
        given = dict(D11=D11, D12=D12, h1=h1, Br1=Br1, orient1=orient1, D21=D21, D22=D22,
                     h2=h2, Br2=Br2, s=s, dZ=dZ)
        with _speaking(lang):
            values, centre_distance, notes = _core.read_system_with_notes(given)
        self.notes: tuple[str, ...] = tuple(notes)
        values.flags.writeable = False
        self._values = values
        self._centre_distance = centre_distance

    @property
    def orient1(self) -> str:
        return "up" if self._values[4] > 0 else "down"

    @property
    def separation(self) -> str:
        return "dZ" if self._centre_distance else "s"

    def inputs(self) -> dict[str, Any]:
        """The inputs that rebuild this system: System(**system.inputs()) == system."""
        inputs: dict[str, Any] = {name: self._values[i] for i, name in enumerate(_MEMBERS)}
        del inputs["Orient1"], inputs["s" if self._centre_distance else "dZ"]
        inputs["orient1"] = self.orient1
        return inputs

    def _key(self) -> tuple:
        # Bit patterns: -0 and 0 differ, NaNs compare by their bits; bytes 10..15 are padding.
        return (self._centre_distance,
                tuple(bytes(np.array(v).data)[:10] for v in self._values))

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, System):
            return NotImplemented
        return self._key() == other._key()

    def __hash__(self) -> int:
        return hash(self._key())

    def __reduce__(self):
        return (_system_from_inputs, (self.inputs(),))

    def __repr__(self) -> str:
        texts = [f"{name}={_text(value)}" for name, value in self.inputs().items()
                 if name != "orient1"]
        texts.insert(4, f"orient1={self.orient1!r}")
        return f"tovirel.System({', '.join(texts)})"


def _member(index: int, doc: str) -> property:
    return property(lambda self: self._values[index], doc=doc)


for _index, _name in enumerate(_MEMBERS):
    setattr(System, _name, _member(_index, f"{_name} as stored (numpy.longdouble)"))
del _index, _name


def _system_from_inputs(inputs: dict[str, Any]) -> System:
    return System(**inputs)


def _text(value: np.longdouble) -> str:
    return repr(str(value))  # numpy's shortest text that reads back to the same 80 bits


class ExactField(NamedTuple):
    """The exact induction of the ideal magnets (T) and its angle (degrees, with the true pi):
    complete elliptic integrals in place of the fixed 60-node rule. Infinite at a magnet's rim;
    NaN where it cannot be evaluated."""

    B12x: Any
    B12z: Any
    B12: Any
    Fi12: Any


class Field(NamedTuple):
    """The induction of the pair at the points: radial ``B12x``, axial ``B12z``, magnitude
    ``B12`` (T) and angle ``Fi12`` with +z (degrees), each a ``numpy.longdouble`` array of the
    points' broadcast shape (a scalar for one point); ``exact`` when asked for."""

    B12x: Any
    B12z: Any
    B12: Any
    Fi12: Any
    exact: ExactField | None = None


_FIELD_DOCS = {
    "B12x": "radial induction (T), positive away from the axis",
    "B12z": "axial induction (T), positive upward",
    "B12": "magnitude of the induction (T)",
    "Fi12": "angle of the induction from +z toward the outward radius (degrees)",
    "exact": "the exact induction (ExactField), or None when not asked for",
}
for _name, _doc in _FIELD_DOCS.items():
    getattr(Field, _name).__doc__ = _doc
    if hasattr(ExactField, _name):
        getattr(ExactField, _name).__doc__ = _doc
del _name, _doc


class Force(NamedTuple):
    """The axial force of magnet 1 on magnet 2 (N) by the fixed rules, and the exact one."""

    F12: np.longdouble
    exact: np.longdouble


class Forces(NamedTuple):
    """The forces of the rows of a table (N) by the fixed rules, and the exact ones."""

    F12: np.ndarray
    exact: np.ndarray


def _threads(threads: int | None) -> int:
    if threads is None:
        return 0
    if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)) or threads < 1:
        raise ValueError(f"threads must be a positive integer or None, not {threads!r}")
    return int(threads)


def _as_array(values: Any) -> np.ndarray:
    # numpy would turn a list mixing numbers and texts into texts: 1.2 would become "1.2", a
    # different value. Lists keep their elements as they are.
    if isinstance(values, np.ndarray) or hasattr(values, "__array__"):
        return np.asarray(values)
    return np.array(values, dtype=object)


def _as_numbers(values: Any, name: str) -> np.ndarray:
    """Points as long doubles: numbers exactly, texts as the window reads them."""
    array = _as_array(values)
    if array.dtype.kind == "b":
        raise TypeError(f"{name}: a bool is not a number")
    if array.dtype.kind in "iuf":
        return array.astype(np.longdouble)
    return _core.read_numbers(array.astype(object), name).reshape(array.shape)


def field(system: System, x: Any = 0, z: Any = 0, *, exact: bool = False,
          threads: int | None = None, lang: str | None = None) -> Field:
    """The induction of the pair at the points (x, z), in metres.

    ``x`` (radius, >= 0) and ``z`` (height) are numbers, decimal texts or arrays of them, and
    broadcast against each other as numpy does. Returns a ``Field`` of ``numpy.longdouble``
    arrays of the broadcast shape: ``B12x``, ``B12z``, ``B12`` in tesla and ``Fi12`` in degrees,
    bit for bit the window's values for the same inputs (numpy scalars for a single point).
    With ``exact=True`` its ``exact`` holds the exact ``B12x``, ``B12z``, ``B12`` and ``Fi12``
    of the ideal magnets.

    The points are calculated on every core (``threads`` limits that) without the GIL; the
    results do not depend on the number of threads. A point with x < 0 raises
    ``ValueError("x must be 0 or more")`` (``lang="ru"``: the window's "Введите x >= 0"); a
    floating-point fault (NaN coordinates included) raises
    ``FloatingPointError`` with the window's message. Either error has an ``index`` attribute:
    the first such point, as an index into the broadcast shape.
    """
    if not isinstance(system, System):
        raise TypeError("field() needs a tovirel.System")
    xs, zs = np.broadcast_arrays(_as_numbers(x, "x"), _as_numbers(z, "z"))
    shape = xs.shape
    with _speaking(lang):
        bx, bz, b, fi, exact_values, refusal = _core.field(
            system._values, system._centre_distance, np.ascontiguousarray(xs).ravel(),
            np.ascontiguousarray(zs).ravel(), bool(exact), _threads(threads))
    if refusal is not None:
        index, message, fault = refusal
        error = (FloatingPointError if fault else ValueError)(message)
        error.index = np.unravel_index(index, shape) if shape else ()
        raise error

    def shaped(values: np.ndarray) -> Any:
        return values.reshape(shape)[()]

    result = Field(shaped(bx), shaped(bz), shaped(b), shaped(fi))
    if exact_values is not None:
        result = result._replace(exact=ExactField(*map(shaped, exact_values)))
    return result


def force(system: System, *, exact: bool = False) -> Any:
    """The axial force of magnet 1 on magnet 2 (N, positive upward), as ``numpy.longdouble``,
    bit for bit the window's ``F12``. With ``exact=True`` a ``Force`` pair: the fixed rules'
    value and the exact force of the ideal magnets (NaN where it cannot be evaluated).
    Raises ``FloatingPointError`` with the window's message on a floating-point fault."""
    if not isinstance(system, System):
        raise TypeError("force() needs a tovirel.System")
    F12, exact_F12 = _core.force(system._values, system._centre_distance, bool(exact))
    return Force(F12, exact_F12) if exact else F12


def _missing_to_none(column: np.ndarray) -> np.ndarray:
    pandas = sys.modules.get("pandas")
    if pandas is not None and column.dtype == object:
        column = column.copy()
        column[np.fromiter((v is pandas.NA for v in column), bool, len(column))] = None
    return column


def forces(table: Any, *, exact: bool = False, errors: bool = False,
           threads: int | None = None, lang: str | None = None) -> Any:
    """The axial force (N) of every row of a table of configurations, in row order.

    ``table`` is a mapping of columns (a dict of arrays or lists, a pandas DataFrame) named like
    the inputs of ``System``: D11 D12 h1 Br1 orient1 D21 D22 h2 Br2, and at most one of s and
    dZ. A missing column, and a cell holding None (or pandas.NA), takes the initial value; a
    column may also be a single value for every row. Cells are read like ``System``'s inputs.
    A column of another name raises ``ValueError``.

    Returns a ``numpy.longdouble`` array, bit for bit the window's ``F12`` for each row. A row
    that cannot be calculated (an unreadable cell, a failed check, a floating-point fault) gives
    NaN; with ``errors=True`` the result is the pair (forces, messages), messages holding each
    row's message or None (in English, or with ``lang="ru"`` the window's Russian text). With
    ``exact=True`` the forces are a ``Forces`` pair of arrays: the
    fixed rules' and the exact ones.

    The rows are calculated on every core (``threads`` limits that) without the GIL; the results
    do not depend on the number of threads. Works unchanged as a Dask partition function:
    ``ddf.map_partitions(tovirel.forces, meta=np.empty(0, np.longdouble))``.
    """
    names = list(table.keys())
    unknown = [name for name in names if name not in _INPUTS]
    if unknown:
        raise ValueError(f"unknown column {unknown[0]!r}: columns are {', '.join(_INPUTS)}")
    columns = {name: _as_array(table[name]) for name in names}
    lengths = {column.shape[0] for column in columns.values() if column.ndim == 1}
    if any(column.ndim > 1 for column in columns.values()) or len(lengths) > 1:
        raise ValueError("every column must be one value per row, all of the same length")
    rows = len(table.index) if hasattr(table, "index") else (lengths.pop() if lengths else 0)
    for name, column in columns.items():
        column = np.broadcast_to(column, (rows,))
        if column.dtype.kind == "b":
            raise TypeError(f"{name}: a bool is not a number")
        if column.dtype.kind in "iuf":
            columns[name] = np.ascontiguousarray(column, dtype=np.longdouble)
        else:
            columns[name] = _missing_to_none(np.array(column, dtype=object))
    with _speaking(lang):
        F12, exact_F12, messages = _core.forces(columns, rows, bool(exact), _threads(threads))
    result = Forces(F12, exact_F12) if exact else F12
    return (result, messages) if errors else result

