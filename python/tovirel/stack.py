"""Stacks of coaxial ring magnets on one axis, as ``tovirel-cli stack`` reads and computes them.

A stack is read from the command line's JSON file (``Stack("stack.json")``, or its text with
``Stack.from_json``) or from a table with one row per magnet and the file's keys as columns
(``Stack.from_frame``: a pandas DataFrame, a dict of columns or a list of dicts): ``D_in``,
``D_out``, ``h``, ``z`` (the height of the bottom face), ``Br`` or ``material``, ``orient``,
``T``, ``free``, ``load``, ``name``. Texts are read like the command line's (units, grades); a
number is taken as it is (m, T; a temperature in C); a missing cell (None, NaN) is not given.
Every result is exact (the ideal magnets' closed forms, pair by pair) and comes as a pandas
DataFrame of ``numpy.longdouble`` columns with the command line's bits.

    rod = tovirel.Stack("rod.json")
    rod.forces()                       # name, z, Fz (N, +z), k (N/m) of each magnet
    rod.balance("0", "200mm").magnets  # the free magnets floating at their balance
"""

from __future__ import annotations

import warnings
from typing import Any, NamedTuple

import numpy as np

from . import _core
from .errors import InputError


def _refused(call: Any, *args: Any) -> Any:
    """The compiled call, its refusal (a ValueError with the command line's message) raised as
    the package's InputError."""
    try:
        return call(*args)
    except InputError:
        raise
    except ValueError as error:
        raise InputError(str(error)) from None


def _frame(columns: dict[str, Any]) -> Any:
    try:
        import pandas as pd
    except ImportError as error:  # pragma: no cover - pandas is a test dependency
        raise ImportError("tovirel.Stack gives pandas DataFrames: install python3-pandas") \
            from error
    return pd.DataFrame(columns)


def _lengths(values: Any, name: str) -> np.ndarray:
    array = np.atleast_1d(np.asarray(values, dtype=object if not isinstance(values, np.ndarray)
                                     else None))
    if array.dtype.kind in "iuf":
        return array.astype(np.longdouble).ravel()
    return _core.read_numbers(array.astype(object), name).ravel()


class StackBalance(NamedTuple):
    """The free magnets at their balance: ``stack`` with them there, ``magnets`` (name, z, free,
    Fz, k, carries: the weight and load each free one holds, N), the eigenvalues of the free
    magnets' stiffness matrix (N/m, increasing; all positive: stable along the axis), the
    frequencies of the modes (Hz, where stable) and whether it is stable. Sideways every such
    balance is unstable (Earnshaw's theorem): a rod or a tube must guide the magnets."""
    stack: "Stack"
    magnets: Any
    eigenvalues: np.ndarray
    frequencies: np.ndarray
    stable: bool
    largest_residual: np.longdouble


class Stack:
    """Coaxial ring magnets at any heights on one axis, read from a JSON file of the command
    line's ``stack`` format."""

    def __init__(self, path: str | Any) -> None:
        with open(path, encoding="utf-8") as file:
            self._data = _refused(_core.stack_from_json, file.read())
        self._tell()

    @classmethod
    def _of(cls, data: Any) -> Stack:
        stack = cls.__new__(cls)
        stack._data = data
        return stack

    @classmethod
    def from_json(cls, text: str) -> Stack:
        """The stack of a JSON text: ``{"magnets": [{...}, ...]}``."""
        stack = cls._of(_refused(_core.stack_from_json, text))
        stack._tell()
        return stack

    @classmethod
    def from_frame(cls, frame: Any) -> Stack:
        """The stack of a table, one row per magnet, its columns named like the file's keys."""
        if isinstance(frame, (list, tuple)):
            rows = [list(row.items()) for row in frame]
        else:
            columns = {str(name): list(frame[name]) for name in frame.keys()}
            counts = {len(values) for values in columns.values()}
            if len(counts) > 1:
                raise ValueError("the table's columns have different lengths")
            count = counts.pop() if counts else 0
            rows = [[(name, values[i]) for name, values in columns.items()]
                    for i in range(count)]
        rows = [[(key, value.item() if isinstance(value, np.generic) and
                  not isinstance(value, np.floating) else value) for key, value in row]
                for row in rows]
        stack = cls._of(_refused(_core.stack_from_rows, rows))
        stack._tell()
        return stack

    def _tell(self) -> None:
        from .errors import TemperatureWarning
        for warning in self._data.warnings:
            warnings.warn(warning, TemperatureWarning, stacklevel=3)

    @property
    def notes(self) -> list[str]:
        """What the reading tells: the remanence taken for each grade or material."""
        return list(self._data.notes)

    @property
    def magnets(self) -> Any:
        """The magnets as read: name, line (in a file), D_in, D_out, h, Br (T, at T), orient
        (+1 up, -1 down), z, T (C), free, m (kg; NaN where no density is known)."""
        return _frame(self._data.magnets())

    def forces(self) -> Any:
        """Each magnet's axial force from all the others (Fz, N, positive upward) and its axial
        stiffness with the others held (k = -dFz/dz, N/m): sums of exact pair forces."""
        Fz, k, _ = self._data.forces()
        magnets = self._data.magnets()
        return _frame({"name": magnets["name"], "z": magnets["z"], "Fz": Fz, "k": k})

    def stiffness_matrix(self) -> np.ndarray:
        """K[i, j] = -dFz_i/dz_j (N/m): symmetric, each row adding up to 0."""
        return self._data.forces()[2]

    def field(self, x: Any, z: Any) -> Any:
        """The stack's exact induction (T) at the points (x, z) of its frame (x >= 0)."""
        xs, zs = np.broadcast_arrays(_lengths(x, "x"), _lengths(z, "z"))
        xs, zs = np.ascontiguousarray(xs), np.ascontiguousarray(zs)
        Bx, Bz = self._data.field(xs, zs)
        return _frame({"x": xs, "z": zs, "Bx": Bx, "Bz": Bz, "B": np.hypot(Bx, Bz)})

    def balance(self, start: Any, stop: Any, *, steps: int = 400) -> StackBalance:
        """The heights where every free magnet's force carries its weight and load, its bottom
        face from ``start`` to ``stop``; ``ValueError`` where none is found."""
        data, Fz, k, weight, eigenvalues, frequencies, stable, residual = _refused(
            self._data.balance, start, stop, steps)
        balanced = Stack._of(data)
        magnets = data.magnets()
        carries = np.where(magnets["free"], weight, np.longdouble("nan"))
        table = _frame({"name": magnets["name"], "z": magnets["z"], "free": magnets["free"],
                        "Fz": Fz, "k": k, "carries": carries})
        return StackBalance(balanced, table, eigenvalues, frequencies, stable, residual)

    def demagnetisation(self) -> Any:
        """Each magnet's check against the field of the whole stack, as
        ``tovirel.demagnetisation`` checks a pair's: T (C), worst_H (A/m) at worst_x, worst_z,
        Hcj at T, share_past_Hcj, margin (A/m), margin_percent, permeance_coefficient; NaN where
        unknown (note says why). A ``DemagnetisationWarning`` names each magnet with volume past
        Hcj."""
        from .errors import DemagnetisationWarning
        names = ["T", "worst_H", "worst_x", "worst_z", "Hcj", "share_past_Hcj", "margin",
                 "margin_percent", "permeance_coefficient", "note"]
        rows = self._data.demagnetisation()
        columns: dict[str, Any] = {"name": self._data.magnets()["name"]}
        for i, name in enumerate(names):
            values = [row[i] for row in rows]
            columns[name] = values if name == "note" else np.array(values, dtype=np.longdouble)
        for magnet, row in zip(columns["name"], rows):
            if row[-1]:
                warnings.warn(f"{magnet}: {float(row[5]) * 100:.3g} % of its volume is past Hcj "
                              f"at {float(row[0]):g} C", DemagnetisationWarning, stacklevel=2)
        return _frame(columns)

    def __repr__(self) -> str:
        return f"tovirel.Stack({len(self._data.magnets()['name'])} magnets)"
