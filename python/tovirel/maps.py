"""The field on a grid of the meridian plane: ``field_map``, the command line's ``map``."""

from __future__ import annotations

from typing import Any

import numpy as np

from . import _checks
from .errors import InputError
from .fields import field, relative_difference
from .sweeps import grid
from .systems import System

__all__ = ["field_map"]

_NAMES = ("B12x", "B12z", "B12", "Fi12")
_UNITS = {"B12x": "T", "B12z": "T", "B12": "T", "Fi12": "deg"}


def field_map(system: System, x_start: Any, x_stop: Any, nx: int, z_start: Any, z_stop: Any,
              nz: int, *, exact: bool = False, physics: str | None = None,
              threads: int | None = None, dtype: Any = np.float64,
              lang: str | None = None) -> Any:
    """The field on a grid of the meridian plane: ``tovirel-cli map`` in Python.

    Parameters
    ----------
    system : System
        The magnets.
    x_start, x_stop : str or number
        The radii's range (m, not negative).
    nx : int
        Radii, 2 to 100000.
    z_start, z_stop : str or number
        The heights' range (m).
    nz : int
        Heights, 2 to 100000.
    exact : bool, optional
        Also the exact field, the relative differences and the differences.
    physics : {"fixed rules", "exact", "real"}, optional
        "exact" is ``exact=True``; "real" also the real magnets' field at each point with each
        magnet's recoil permeability (its material's ``mur``, 1 without one), as
        ``tovirel-cli map --real``: about 0.2 ms a point, on one thread.
    threads : int, optional
        The most threads to use; the results do not depend on it.
    dtype : {numpy.float64, numpy.longdouble}, optional
        The numbers' type.
    lang : {"en", "ru"}, optional
        The messages' language.

    Returns
    -------
    pandas.DataFrame
        The command line's columns and rows (the radius running fastest): ``x [m]``, ``z
        [m]``, ``B12x [T]``, ``B12z [T]``, ``B12 [T]``, ``Fi12 [deg]``; with ``exact`` also
        ``exact B12x [T]`` .. ``exact Fi12 [deg]``, the relative differences of B12x, B12z and
        B12 and the differences of all four; with ``physics="real"`` also ``real B12x [T]``
        .. ``real Fi12 [deg]``; then ``error``.
        ``frame.pivot(index="z [m]", columns="x [m]", values="B12z [T]")`` is the grid.

    Raises
    ------
    InputError
        A negative radius, or nx or nz outside 2 .. 100000.

    Examples
    --------
    >>> plane = tovirel.field_map(tovirel.System(), 0, "10mm", 3, "-10mm", "10mm", 3)
    >>> plane.shape
    (9, 7)
    """
    import pandas
    _checks.system(system, "field_map")
    chosen = _checks.result_type(dtype)
    nx = _checks.whole_number(nx, "nx", 2, 100_000)
    nz = _checks.whole_number(nz, "nz", 2, 100_000)
    physics = _checks.physics(physics)
    exact = exact or physics in ("exact", "real")
    xs, zs = _checks.as_numbers([x_start, x_stop], "x"), _checks.as_numbers([z_start, z_stop], "z")
    if (xs < 0).any():
        raise InputError("x_start, x_stop: radii from the axis, not negative", input="x")
    X, Z = np.meshgrid(grid(xs[0], xs[1], nx), grid(zs[0], zs[1], nz))
    found = field(system, X.ravel(), Z.ravel(), exact=exact, physics=physics, threads=threads,
                  dtype=np.longdouble, lang=lang)
    columns: dict[str, Any] = {"x [m]": X.ravel(), "z [m]": Z.ravel()}
    columns.update({f"{n} [{_UNITS[n]}]": getattr(found, n) for n in _NAMES})
    if exact:
        columns.update({f"exact {n} [{_UNITS[n]}]": getattr(found, "exact_" + n)
                        for n in _NAMES})
        columns.update({f"{n} relative difference": relative_difference(
            getattr(found, n), getattr(found, "exact_" + n)) for n in _NAMES[:3]})
        columns.update({f"{n} difference [{_UNITS[n]}]": getattr(found, n + "_difference")
                        for n in _NAMES})
    if physics == "real":
        columns.update({f"real {n} [{_UNITS[n]}]": getattr(found, "real_" + n) for n in _NAMES})
    frame = pandas.DataFrame({name: _checks.as_type(v, chosen) for name, v in columns.items()})
    lost = [", ".join(f"{n}: lost" for n in _NAMES[:2] if np.isnan(getattr(found, n)[i]))
            for i in range(len(frame))]
    frame["error"] = lost
    return frame
