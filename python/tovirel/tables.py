"""The force of every row of a table of configurations: ``forces``."""

from __future__ import annotations

import dataclasses
import sys
import warnings
from decimal import Decimal
from typing import Any, Mapping

import numpy as np

from . import _checks, _core
from .errors import InputError, InputWarning
from .fields import warn_accuracy
from .results import Result
from .systems import _INPUTS, _MATERIAL_COLUMNS

__all__ = ["Forces", "forces"]


@dataclasses.dataclass(frozen=True, eq=False)
class Forces(Result):
    """The forces of the rows of a table (N), in row order, each field an array of one value
    per row.

    Attributes
    ----------
    F12 : ndarray
        By the fixed rules; NaN for a row that cannot be calculated.
    exact_F12, F12_difference : ndarray
        The exact force of the ideal magnets and F12 minus it; NaN unless ``exact=True``.
    suspect : ndarray of bool
        The rows whose force is more than 1 % off the exact one (see ``AccuracyWarning``).
    message : ndarray of object
        Each row's message (a missing cell, a failed check), None for a calculated row.
    index : sequence
        The rows' labels: a DataFrame's index, otherwise their positions.
    exact : bool
        Whether the exact forces were calculated.
    real_F12 : ndarray
        The real magnets' force of each row, with each magnet's recoil permeability; NaN unless
        ``physics="real"``, and for a row whose real force cannot be had (its message says why).
    mur1, mur2 : ndarray
        The recoil permeabilities each row's real force takes (its materials' ``mur``, 1 for a
        magnet without one); NaN unless ``physics="real"`` and for a row not calculated.
    real : bool
        Whether the real forces were calculated.
    """

    F12: Any
    exact_F12: Any
    F12_difference: Any
    suspect: Any
    message: Any
    index: Any
    exact: bool
    real_F12: Any = None
    mur1: Any = None
    mur2: Any = None
    real: bool = False

    _COLUMNS = {"F12": "F12 [N]", "exact_F12": "exact F12 [N]",
                "F12_difference": "F12 difference [N]", "suspect": "suspect",
                "real_F12": "real F12 [N]", "mur1": "mur1", "mur2": "mur2", "message": "message"}
    _EXACT = ("exact_F12", "F12_difference")
    _REAL = ("real_F12", "mur1", "mur2")

    def _columns(self) -> dict[str, str]:
        return {name: column for name, column in super()._columns().items()
                if self.real or name not in self._REAL}

    def _index(self) -> Any:
        return self.index


# The unit of each input's column in SI, beside the column of texts it was read from.
_UNITS = {"D11": "m", "D12": "m", "h1": "m", "Br1": "T", "D21": "m", "D22": "m", "h2": "m",
          "Br2": "T", "s": "m", "dZ": "m", "T1": "C", "T2": "C", "T": "C"}

def _is_missing(value: Any) -> bool:
    if value is None:
        return True
    if isinstance(value, (float, np.floating)):
        return bool(np.isnan(value))
    if isinstance(value, Decimal):
        return value.is_nan()
    pandas = sys.modules.get("pandas")
    return pandas is not None and (value is pandas.NA or value is pandas.NaT)


def _table_columns(table: Any) -> tuple[dict[Any, Any], int | None]:
    """The columns of a table by name, and the number of rows where the table itself says it (a
    DataFrame's index, a list's length)."""
    if isinstance(table, list):
        if not all(isinstance(row, Mapping) for row in table):
            raise TypeError("forces(): a list is a table of rows, and each row must be a dict")
        names = list(dict.fromkeys(name for row in table for name in row))
        # A cell that a row lacks is missing, as in the DataFrame the rows would make.
        columns = {name: [row.get(name) for row in table] for name in names}
        return columns, len(table)
    if not isinstance(table, Mapping) and not hasattr(table, "keys"):
        raise TypeError("forces() needs a table: a dict of columns, a pandas DataFrame or a list "
                        f"of dicts (rows), not {type(table).__name__}")
    columns = {name: table[name] for name in table.keys()}
    return columns, len(table.index) if hasattr(table, "index") else None


def _read_table(table: Any) -> tuple[dict[str, np.ndarray], int, Any]:
    """The input columns of a table as arrays of one value per row, their number of rows, and the
    rows' labels (a DataFrame's index; otherwise their positions)."""
    given, rows = _table_columns(table)
    # The command line's matcher; the field point's x and z (and names like them) are no input
    # of a force, and not a typo of one.
    typos = {name: _core.likely_typo(name) for name in given
             if isinstance(name, str) and name not in _MATERIAL_COLUMNS}
    typos = {name: typo for name, typo in typos.items()
             if typo in _INPUTS or typo in _MATERIAL_COLUMNS}
    if typos:
        warnings.warn("; ".join(f"column {name!r} is not an input and is ignored: did you mean "
                                f"{typo!r}?" for name, typo in typos.items()),
                      InputWarning, stacklevel=3)
    if "s" in given and "dZ" in given:
        raise InputError("the columns s and dZ exclude each other: give one of them", input="dZ")
    for both in ("T", "material"):
        for one in (f"{both}1", f"{both}2"):
            if both in given and one in given:
                raise InputError(f"the columns {both} and {one} exclude each other: {both} "
                                 "sets both magnets", input=one)
    columns = {name: _checks.as_array(given[name], name) for name in (*_INPUTS, *_MATERIAL_COLUMNS)
               if name in given}
    lengths = {column.shape[0] for column in columns.values() if column.ndim == 1}
    if any(column.ndim > 1 for column in columns.values()) or len(lengths) > 1:
        raise InputError("every column must be one value per row, all of the same length")
    if rows is None:
        # A table of single values is one row; a table without columns has none.
        rows = lengths.pop() if lengths else int(bool(given))
    index = getattr(table, "index", None)  # a DataFrame's; a list's is a method
    labels = index if index is not None and not callable(index) else range(rows)
    return columns, rows, labels


def forces(table: Any, *, exact: bool = False, physics: str | None = None,
           threads: int | None = None, dtype: Any = np.float64, lang: str | None = None) -> Any:
    """The axial force (N) of every row of a table of configurations, in row order.

    Parameters
    ----------
    table : pandas.DataFrame, dict of columns or list of dicts (rows)
        Columns named like the inputs of ``System`` (D11 D12 h1 Br1 orient1 D21 D22 h2 Br2, at
        most one of s and dZ; material1 material2 material, T1 T2 T), cells read like its
        inputs. A column not given takes the initial value; a column may be one value for
        every row, and a table of single values is one row. Other columns (an id, a note) are
        passed through; one a single edit away from an input's name ("Br", "h3", "D2l")
        gives an ``InputWarning`` naming the column it resembles.
    exact : bool, optional
        Also calculate the exact forces of the ideal magnets and the differences.
    physics : {"fixed rules", "exact", "real"}, optional
        "exact" is ``exact=True``; "real" also calculates each row's real magnets' force with
        each magnet's recoil permeability (its material's ``mur``, 1 without one), as
        ``force(System(...), physics="real")`` does for one configuration.
    threads : int, optional
        The most threads to use (default: one per core); the results do not depend on it.
    dtype : {numpy.float64, numpy.longdouble}, optional
        The results' type: float64 (rounded to nearest) or all 80 bits.
    lang : {"en", "ru"}, optional
        The language of the rows' messages.

    Returns
    -------
    pandas.DataFrame or Forces
        For a DataFrame, a DataFrame with its index and every column it had, then a column in
        SI (``"D12 [m]"``, ``"T1 [C]"``) beside each input given as texts (not Br beside a
        temperature column, where the remanence used is the material's there), then the
        columns of ``Forces.to_frame()``: ``F12 [N]`` (with ``exact=True`` also ``exact F12
        [N]`` and ``F12 difference [N]``), ``suspect``, with ``physics="real"`` ``real F12
        [N]``, ``mur1`` and ``mur2``, and ``message``. For a dict or a list, a ``Forces``. A row
        that cannot be calculated (a missing or unreadable cell, a failed check, a
        floating-point fault) gives NaN and its message; so does a real force that cannot be
        had (beyond the recoil correction's reach), beside the row's other forces.

    Raises
    ------
    InputError
        Columns that exclude each other (s and dZ; T and T1), columns of different lengths, an
        unknown ``physics``.
    TypeError
        A table of another type, a masked array, a bool cell.

    Warns
    -----
    InputWarning
        A column that looks like a misspelt input; missing cells (None, NaN, ``pandas.NA``),
        whose rows give NaN and "<column>: row <label>: the value is missing".
    AccuracyWarning
        Rows whose force is more than 1 % off the exact one (``suspect`` marks them).

    Notes
    -----
    The rows are calculated on every core without the GIL; Ctrl-C stops a long call with
    ``KeyboardInterrupt``. A Dask DataFrame's partitions go through unchanged:
    ``ddf.map_partitions(tovirel.forces, meta=tovirel.forces(ddf._meta))``.

    Examples
    --------
    >>> table = pd.DataFrame({"s": ["1mm", "5mm"], "grade": ["N42", "N35"]},
    ...                      index=["near", "far"])
    >>> out = tovirel.forces(table)
    >>> list(out.columns)
    ['s', 'grade', 's [m]', 'F12 [N]', 'suspect', 'message']
    >>> out["F12 [N]"].round(2).to_dict()
    {'near': -116.84, 'far': -59.19}
    >>> real = tovirel.forces(pd.DataFrame({"s": ["1mm", "1mm"], "material": [None, "N42"]}),
    ...                       physics="real")
    >>> real[["exact F12 [N]", "real F12 [N]", "mur2"]].round(3).values.tolist()
    [[-116.968, -116.968, 1.0], [-244.045, -239.123, 1.05]]
    """
    chosen = _checks.result_type(dtype)
    physics = _checks.physics(physics)
    exact = exact or physics in ("exact", "real")
    columns, rows, labels = _read_table(table)
    given = dict(columns)
    missing: dict[int, str] = {}  # row -> the first of its missing cells' column
    # The rows whose magnet has a material, whose missing Br cell gives none.
    with_material = {}
    for magnet in ("1", "2"):
        has = np.zeros(rows, bool)
        for name in (f"material{magnet}", "material"):
            if name in columns:
                cells = np.broadcast_to(np.asarray(columns[name], dtype=object), (rows,))
                has |= ~np.fromiter(map(_is_missing, cells), bool, rows)
        with_material[f"Br{magnet}"] = has
    for name, column in columns.items():
        column = np.broadcast_to(column, (rows,))
        if column.dtype.kind == "b":
            raise TypeError(f"{name}: a bool is not a number")
        if column.dtype.kind in "iuf" and name not in _MATERIAL_COLUMNS:
            column = np.ascontiguousarray(column, dtype=np.longdouble)
            absent = np.isnan(column)
        else:
            column = np.array(column, dtype=object)
            absent = np.fromiter(map(_is_missing, column), bool, rows)
            column[absent] = None  # calculated with the initial value, then refused below
        if name in _MATERIAL_COLUMNS:
            columns[name] = column
            continue  # a missing material or temperature: none for that row
        if name in with_material and (absent & with_material[name]).any():
            column = np.array(column, dtype=object)
            column[absent & with_material[name]] = None  # not given: the material's remanence
            absent = absent & ~with_material[name]
        for row in np.flatnonzero(absent):
            missing.setdefault(int(row), name)
        columns[name] = column
    F12, exact_F12, messages, found, estimates, real = _core.forces(
        columns, rows, bool(exact), _checks.threads(threads), _checks.language(lang),
        physics == "real")
    if real is None:
        real = (np.full(rows, np.nan, np.longdouble),) * 3
    for row, name in sorted(missing.items()):
        F12[row] = np.nan
        if exact_F12 is not None:
            exact_F12[row] = np.nan
        for values in real:
            values[row] = np.nan
        found[row] = False
        messages[row] = f"{name}: row {labels[row]}: the value is missing"
    if missing:
        first = min(missing)
        warnings.warn(f"{len(missing)} row(s) with a missing value give NaN; the first: "
                      f"{messages[first]}", InputWarning, stacklevel=2)
    warn_accuracy(found, estimates, "rows", (None, None, F12),
                  None if exact_F12 is None else (None, None, exact_F12))
    if exact_F12 is None:
        exact_F12 = np.full(rows, np.nan, np.longdouble)
    result = Forces(_checks.as_type(F12, chosen), _checks.as_type(exact_F12, chosen),
                    _checks.as_type(F12 - exact_F12, chosen), found.any(axis=1),
                    np.array(messages, dtype=object), labels, bool(exact),
                    *(_checks.as_type(values, chosen) for values in real), physics == "real")
    if not _is_data_frame(table):
        return result
    out = table.copy()
    # A grade's remanence at another temperature is not the text's: no Br column beside a T.
    warmed = any(name in given for name in ("T", "T1", "T2"))
    for name, cells in given.items():
        if name.startswith("Br") and warmed:
            continue
        column = f"{name} [{_UNITS.get(name, '')}]"
        if name in _UNITS and cells.dtype.kind not in "iuf" and column not in out:
            out[column] = _checks.as_type(_si_values(cells, name, rows), chosen)
    for column, values in result.to_frame().items():
        out[column] = values.to_numpy()
    return out


def _is_data_frame(table: Any) -> bool:
    pandas = sys.modules.get("pandas")
    return pandas is not None and isinstance(table, pandas.DataFrame)


def _si_values(cells: np.ndarray, name: str, rows: int) -> np.ndarray:
    """Each cell of an input's column as the number used, NaN where it gives none."""
    values = np.full(rows, np.nan, np.longdouble)
    cells = np.broadcast_to(np.asarray(cells, dtype=object), (rows,))
    for row, cell in enumerate(cells):
        if _is_missing(cell):
            continue
        try:
            if name.startswith("T"):
                values[row] = (_core.read_temperature(cell) if isinstance(cell, str)
                               else np.longdouble(cell))
            else:
                values[row] = _core.read_numbers(np.array([cell], dtype=object), name)[0]
        except (ValueError, TypeError):
            pass  # the row's message says why
    return values
