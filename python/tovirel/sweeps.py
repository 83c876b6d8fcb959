"""A sweep of one input over a grid: ``sweep``, the command line's ``sweep`` command in Python."""

from __future__ import annotations

import warnings
from typing import Any

import numpy as np

from . import _checks, _core
from .errors import AccuracyWarning, InputError
from .fields import angle_difference, field, force, relative_difference
from .systems import System

__all__ = ["sweep"]

_FIELD = ("B12x", "B12z", "B12", "Fi12")
_FIELD_UNITS = {"B12x": "T", "B12z": "T", "B12": "T", "Fi12": "deg"}


def grid(start: Any, stop: Any, n: int) -> np.ndarray:
    """The command line's grid: weighted means of the ends, the last value ``stop`` itself."""
    ends = np.asarray([start, stop], dtype=np.longdouble)
    t = (np.arange(n, dtype=np.longdouble) / np.longdouble(n - 1) if n > 1
         else np.zeros(1, np.longdouble))
    return ends[0] * (1 - t) + ends[1] * t


def grid_stiffness(values: np.ndarray, forces: np.ndarray) -> np.ndarray:
    """-dF12/dv between the neighbours with a force (a point itself at an end or beside a gap),
    NaN where there is no force, no neighbour or no finite slope: the command line's grid k."""
    k = np.full(len(values), np.nan, np.longdouble)
    known = ~np.isnan(forces)
    for i in np.flatnonzero(known):
        lo = i - 1 if i > 0 and known[i - 1] else i
        hi = i + 1 if i + 1 < len(values) and known[i + 1] else i
        if lo != hi:
            with np.errstate(all="ignore"):
                slope = -(forces[hi] - forces[lo]) / (values[hi] - values[lo])
            k[i] = slope if np.isfinite(slope) else np.nan
    return k


def sweep(system: System, var: str, start: Any, stop: Any, n: int, *, x: Any = 0, z: Any = 0,
          exact: bool = False, dtype: Any = np.float64, lang: str | None = None) -> Any:
    """The results over a grid of ``n`` values of ``var``: ``tovirel-cli sweep`` in Python.

    The grid's values are weighted means of ``start`` and ``stop`` (the last is ``stop``
    itself), as the command line's. Each point gives the field at (``x``, ``z``) and the force;
    the grid stiffness is -dF12/d``var`` between grid neighbours, so it depends on the grid.

    Parameters
    ----------
    system : System
        The magnets; the sweep sets ``var`` in them.
    var : {"s", "dZ", "x", "z"}
        The swept input: the gap or the centre distance (magnet 2 moves), or the field point's
        radius or height.
    start, stop : str or number
        The ends of the grid, lengths as the inputs take them.
    n : int
        The number of points, 1 to 100000.
    x, z : str or number, optional
        The field point (the one not swept).
    exact : bool, optional
        Also the exact values, their relative differences and differences, and the exact
        stiffness ``exact k [N/m]`` (for s and dZ), as ``sweep --exact``.
    dtype : {numpy.float64, numpy.longdouble}, optional
        The numbers' type.
    lang : {"en", "ru"}, optional
        The language of the rows' errors.

    Returns
    -------
    pandas.DataFrame
        The command line's columns: the variable, the other distance, ``B12x [T]``, ``B12z
        [T]``, ``B12 [T]``, ``Fi12 [deg]``, ``F12 [N]``, ``grid k [N/m]`` (empty for x and z)
        and ``error`` (why a point has no results, else empty).

    Raises
    ------
    InputError
        An unknown variable, n outside 1 .. 100000, or a system given the other distance of
        the one swept with ``var``.

    Warns
    -----
    AccuracyWarning
        One a call, counting the points where the fixed rules may be off by more than 1 %.

    Examples
    --------
    >>> curve = tovirel.sweep(tovirel.System(), "s", "0", "10mm", 5)
    >>> curve.columns.tolist()[:3], len(curve)
    (['s [m]', 'dZ [m]', 'B12x [T]'], 5)
    """
    import pandas
    _checks.system(system, "sweep")
    chosen = _checks.result_type(dtype)
    if var not in ("s", "dZ", "x", "z"):
        raise InputError(f"var must be 's', 'dZ', 'x' or 'z', not {var!r}", input="var")
    n = _checks.whole_number(n, "n", 1, 100_000)
    ends = _checks.as_numbers([start, stop], var)
    values = grid(ends[0], ends[1], n)
    point = {"x": _checks.as_numbers(x, "x")[()], "z": _checks.as_numbers(z, "z")[()]}
    moves = var in ("s", "dZ")
    other = ("dZ" if var == "s" else "s") if moves else (
        "dZ" if system.separation == "s" else "s")
    names = (other, *_FIELD, "F12", *(f"exact {name}" for name in (*_FIELD, "F12")), "exact k")
    results = {name: np.full(n, np.nan, np.longdouble) for name in names}
    errors = [""] * n
    suspect = 0
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always", AccuracyWarning)
        if moves:
            inputs = system.inputs()
            inputs.pop("s", None), inputs.pop("dZ", None)
            for i, value in enumerate(values):
                try:
                    at = System(**inputs, **{var: value}, lang=lang)
                    here = field(at, point["x"], point["z"], exact=exact, dtype=np.longdouble,
                                 lang=lang)
                    pull = force(at, exact=exact, dtype=np.longdouble)
                except (ValueError, FloatingPointError) as error:
                    errors[i] = str(error)
                    results[other][i] = _other_distance(system, var, value)
                    continue
                results[other][i] = getattr(at, other)
                for name in _FIELD:
                    results[name][i] = getattr(here, name)
                results["F12"][i] = pull.F12
                if exact:
                    _exact_values(results, i, here, pull)
                    results["exact k"][i] = _core.exact_stiffness(at._values,
                                                                  at._centre_distance)
                suspect += bool(here.suspect) or pull.suspect
        else:
            points = {**point, var: values}
            here = field(system, points["x"], points["z"], exact=exact, dtype=np.longdouble,
                         lang=lang)
            pull = force(system, exact=exact, dtype=np.longdouble)
            results[other][:] = getattr(system, other)
            for name in _FIELD:
                results[name][:] = getattr(here, name)
            results["F12"][:] = pull.F12
            if exact:
                _exact_values(results, slice(None), here, pull)
            suspect = int(np.count_nonzero(here.suspect)) if not pull.suspect else n
    if suspect:
        lines = sorted({str(w.message) for w in caught if w.category is AccuracyWarning})
        warnings.warn(f"at {suspect} of {n} points the fixed rules may be off by more than 1 %: "
                      + "\n".join(lines), AccuracyWarning, stacklevel=2)
    stiffness = (grid_stiffness(values, results["F12"]) if moves
                 else np.full(n, np.nan, np.longdouble))
    columns = {f"{var} [m]": values, f"{other} [m]": results[other]}
    columns.update({f"{name} [{_FIELD_UNITS[name]}]": results[name] for name in _FIELD})
    columns.update({"F12 [N]": results["F12"], "grid k [N/m]": stiffness})
    if exact:
        units = {**_FIELD_UNITS, "F12": "N"}
        fixed = {name: results[name] for name in units}
        truth = {name: results[f"exact {name}"] for name in units}
        columns.update({f"exact {name} [{unit}]": truth[name] for name, unit in units.items()})
        columns.update({f"{name} relative difference": relative_difference(fixed[name],
                                                                           truth[name])
                        for name in ("B12x", "B12z", "B12", "F12")})
        # No angle difference where either field is missing (a failed point, no exact field).
        missing = np.isnan(fixed["B12"]) | np.isnan(truth["B12"])
        columns.update({f"{name} difference [{unit}]": (
            np.where(missing, np.nan, angle_difference(fixed[name], truth[name]))
            if name == "Fi12" else _difference(fixed[name], truth[name]))
            for name, unit in units.items()})
        columns["exact k [N/m]"] = results["exact k"]  # none where magnet 2 does not move
    frame = pandas.DataFrame({name: _checks.as_type(v, chosen) for name, v in columns.items()})
    frame["error"] = errors
    return frame


def _other_distance(system: System, var: str, value: np.longdouble) -> np.longdouble:
    """The distance derived from the one swept, as the core derives it (for a point whose checks
    fail, the command line still writes it)."""
    with np.errstate(all="ignore"):
        if var == "s":
            return (system.h1 / 2 + value) + system.h2 / 2
        return (value - system.h1 / 2) - system.h2 / 2


def _exact_values(results: dict[str, np.ndarray], at: Any, here: Any, pull: Any) -> None:
    for name in _FIELD:
        results[f"exact {name}"][at] = getattr(here, "exact_" + name)
    results["exact F12"][at] = pull.exact_F12


def _difference(fixed: np.ndarray, exact: np.ndarray) -> np.ndarray:
    with np.errstate(all="ignore"):
        return fixed - exact
