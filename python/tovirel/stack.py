"""Stacks of coaxial ring magnets on one axis, as ``tovirel-cli stack`` reads and computes them.

A stack is read from the command line's JSON file (``Stack("stack.json")``, or its text with
``Stack.from_json``) or from a table with one row per magnet and the file's keys as columns
(``Stack.from_frame``: a pandas DataFrame, a dict of columns or a list of dicts): ``D_in``,
``D_out``, ``h``, ``z`` (the height of the bottom face), ``Br`` or ``material``, ``orient``,
``T``, ``free``, ``load``, ``name``. Texts are read like the command line's (units, grades); a
number is taken as it is (m, T; a temperature in C); a missing cell (None, NaN) is not given.
Every result is exact (the ideal magnets' closed forms, pair by pair) and comes as a pandas
DataFrame of ``numpy.float64`` columns by default; ``dtype=numpy.longdouble`` keeps every bit,
the command line's.

    rod = tovirel.Stack("rod.json")
    rod.forces()                       # name, z, Fz (N, +z), k (N/m) of each magnet
    rod.balance("0", "200mm").magnets  # the free magnets floating at their balance
"""

from __future__ import annotations

import warnings
from typing import Any, NamedTuple

import numpy as np

from . import _checks, _core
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
    frequencies of the modes (Hz, where stable), whether it is stable and the largest force
    left unbalanced (N); the arrays of the ``dtype`` asked of ``Stack.balance``. Sideways every such
    balance is unstable (Earnshaw's theorem): a rod or a tube must guide the magnets."""
    stack: "Stack"
    magnets: Any
    eigenvalues: np.ndarray
    frequencies: np.ndarray
    stable: bool
    largest_residual: Any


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

    def forces(self, *, dtype: Any = np.float64) -> Any:
        """Each magnet's axial force from all the others and its axial stiffness with the
        others held: sums of exact pair forces.

        Parameters
        ----------
        dtype : {numpy.float64, numpy.longdouble}, optional
            The columns' type: float64 (rounded to nearest) or all 80 bits, the command line's.

        Returns
        -------
        pandas.DataFrame
            One row per magnet: name, z (m, its bottom face), Fz (N, positive upward) and
            k = -dFz/dz (N/m).

        Examples
        --------
        >>> pair = tovirel.Stack.from_frame({"D_out": ["1cm", "1cm"], "h": ["1cm", "1cm"],
        ...                                  "Br": [1, 1], "z": [0, "12mm"]})
        >>> pair.forces()["Fz"].round(3).tolist()   # magnet 1 pulls magnet 2 down
        [11.507, -11.507]
        """
        chosen = _checks.result_type(dtype)
        Fz, k, _ = self._data.forces()
        magnets = self._data.magnets()
        return _frame({"name": magnets["name"], "z": _checks.as_type(magnets["z"], chosen),
                       "Fz": _checks.as_type(Fz, chosen), "k": _checks.as_type(k, chosen)})

    def stiffness_matrix(self, *, dtype: Any = np.float64) -> np.ndarray:
        """The axial stiffness matrix of the stack.

        Parameters
        ----------
        dtype : {numpy.float64, numpy.longdouble}, optional
            The matrix's type: float64 (rounded to nearest) or all 80 bits.

        Returns
        -------
        ndarray
            K[i, j] = -dFz_i/dz_j (N/m), one row and column per magnet: symmetric, each row
            adding up to 0 (moving the whole stack changes no force).

        Examples
        --------
        >>> pair = tovirel.Stack.from_frame({"D_out": ["1cm", "1cm"], "h": ["1cm", "1cm"],
        ...                                  "Br": [1, 1], "z": [0, "12mm"]})
        >>> K = pair.stiffness_matrix()
        >>> K.shape, bool(K[0, 1] == K[1, 0])
        ((2, 2), True)
        """
        return _checks.as_type(self._data.forces()[2], _checks.result_type(dtype))

    def field(self, x: Any, z: Any, *, dtype: Any = np.float64) -> Any:
        """The stack's exact induction at points of its frame.

        Parameters
        ----------
        x, z : str, number or array_like
            Radius (m, 0 or more) and height (m) of the points, numbers or texts with units;
            they broadcast against each other.
        dtype : {numpy.float64, numpy.longdouble}, optional
            The columns' type: float64 (rounded to nearest) or all 80 bits.

        Returns
        -------
        pandas.DataFrame
            One row per point: x, z (m), Bx (radial), Bz (axial) and B (T).

        Examples
        --------
        >>> pair = tovirel.Stack.from_frame({"D_out": ["1cm", "1cm"], "h": ["1cm", "1cm"],
        ...                                  "Br": [1, 1], "z": [0, "12mm"]})
        >>> field = pair.field([0, "2mm"], "11mm")   # on the axis in the gap, and beside it
        >>> list(field.columns), float(field["Bx"][0])
        (['x', 'z', 'Bx', 'Bz', 'B'], 0.0)
        """
        chosen = _checks.result_type(dtype)
        xs, zs = np.broadcast_arrays(_lengths(x, "x"), _lengths(z, "z"))
        xs, zs = np.ascontiguousarray(xs), np.ascontiguousarray(zs)
        Bx, Bz = self._data.field(xs, zs)
        return _frame({name: _checks.as_type(values, chosen) for name, values in
                       (("x", xs), ("z", zs), ("Bx", Bx), ("Bz", Bz), ("B", np.hypot(Bx, Bz)))})

    def balance(self, start: Any, stop: Any, *, steps: int = 400,
                dtype: Any = np.float64) -> StackBalance:
        """The heights where every free magnet's force carries its weight and load.

        Parameters
        ----------
        start, stop : str or number
            The range of the free magnets' bottom faces searched (m, or a text with a unit).
        steps : int, optional
            The number of steps of the search over the range.
        dtype : {numpy.float64, numpy.longdouble}, optional
            The type of the arrays: float64 (rounded to nearest) or all 80 bits.

        Returns
        -------
        StackBalance
            The stack with the free magnets at their balance, and its table.

        Raises
        ------
        InputError
            Where no balance is found, with the command line's message.

        Examples
        --------
        >>> ring = {"D_in": "8mm", "D_out": "20mm", "h": "5mm", "Br": "N42"}
        >>> rod = tovirel.Stack.from_frame([{**ring, "z": 0},
        ...                                 {**ring, "z": "10mm", "orient": "down", "free": True}])
        >>> up = rod.balance("0", "200mm")
        >>> round(float(up.magnets["z"][1]) * 1e3, 2), up.stable   # mm
        (55.92, True)
        """
        chosen = _checks.result_type(dtype)
        data, Fz, k, weight, eigenvalues, frequencies, stable, residual = _refused(
            self._data.balance, start, stop, steps)
        balanced = Stack._of(data)
        magnets = data.magnets()
        carries = np.where(magnets["free"], weight, np.longdouble("nan"))
        table = _frame({"name": magnets["name"], "z": _checks.as_type(magnets["z"], chosen),
                        "free": magnets["free"], "Fz": _checks.as_type(Fz, chosen),
                        "k": _checks.as_type(k, chosen),
                        "carries": _checks.as_type(carries, chosen)})
        return StackBalance(balanced, table, _checks.as_type(eigenvalues, chosen),
                            _checks.as_type(frequencies, chosen), stable,
                            _checks.as_type(residual, chosen)[()])

    def demagnetisation(self, *, dtype: Any = np.float64) -> Any:
        """Each magnet's check against the field of the whole stack, as
        ``tovirel.demagnetisation`` checks a pair's.

        Parameters
        ----------
        dtype : {numpy.float64, numpy.longdouble}, optional
            The columns' type: float64 (rounded to nearest) or all 80 bits.

        Returns
        -------
        pandas.DataFrame
            One row per magnet: name, T (C), worst_H (A/m) at worst_x, worst_z (m), Hcj at T,
            share_past_Hcj, margin (A/m), margin_percent, permeance_coefficient; NaN where
            unknown, and note says why.

        Warns
        -----
        DemagnetisationWarning
            Naming each magnet with volume past Hcj.

        Examples
        --------
        >>> ring = {"D_in": "10mm", "D_out": "30mm", "h": "20mm", "Br": "N42"}
        >>> pair = tovirel.Stack.from_frame([{**ring, "z": "-30mm"}, {**ring, "z": "0"}])
        >>> checks = pair.demagnetisation()
        >>> bool((checks["margin"] > 0).all()), checks["worst_H"].dtype
        (True, dtype('float64'))
        """
        from .errors import DemagnetisationWarning
        chosen = _checks.result_type(dtype)
        names = ["T", "worst_H", "worst_x", "worst_z", "Hcj", "share_past_Hcj", "margin",
                 "margin_percent", "permeance_coefficient", "note"]
        rows = self._data.demagnetisation()
        columns: dict[str, Any] = {"name": self._data.magnets()["name"]}
        for i, name in enumerate(names):
            values = [row[i] for row in rows]
            columns[name] = values if name == "note" else _checks.as_type(
                np.array(values, dtype=np.longdouble), chosen)
        for magnet, row in zip(columns["name"], rows):
            if row[-1]:
                warnings.warn(f"{magnet}: {float(row[5]) * 100:.3g} % of its volume is past Hcj "
                              f"at {float(row[0]):g} C", DemagnetisationWarning, stacklevel=2)
        return _frame(columns)

    def __repr__(self) -> str:
        return f"tovirel.Stack({len(self._data.magnets()['name'])} magnets)"
