"""The induction at points (``field``) and the axial force (``force``) of one system."""

from __future__ import annotations

import dataclasses
import warnings
from typing import Any

import numpy as np

from . import _checks, _core
from .errors import AccuracyWarning, InputError
from .results import Result
from .systems import System

__all__ = ["Field", "Force", "field", "force"]

_FIELD_COLUMNS = {"x": "x [m]", "z": "z [m]", "B12x": "B12x [T]", "B12z": "B12z [T]",
                  "B12": "B12 [T]", "Fi12": "Fi12 [deg]", "exact_B12x": "exact B12x [T]",
                  "exact_B12z": "exact B12z [T]", "exact_B12": "exact B12 [T]",
                  "exact_Fi12": "exact Fi12 [deg]", "B12x_difference": "B12x difference [T]",
                  "B12z_difference": "B12z difference [T]",
                  "B12_difference": "B12 difference [T]",
                  "Fi12_difference": "Fi12 difference [deg]", "suspect": "suspect",
                  "real_B12x": "real B12x [T]", "real_B12z": "real B12z [T]",
                  "real_B12": "real B12 [T]", "real_Fi12": "real Fi12 [deg]"}


@dataclasses.dataclass(frozen=True, eq=False)
class Field(Result):
    """The induction of the pair at the points, each field an array of the points' broadcast
    shape (a numpy scalar for one point).

    Attributes
    ----------
    x, z : ndarray
        The points (m).
    B12x, B12z, B12 : ndarray
        Radial (positive away from the axis), axial (positive upward) and total induction (T).
    Fi12 : ndarray
        Angle of the induction from +z toward the outward radius (degrees; NaN for no field).
    exact_B12x, exact_B12z, exact_B12, exact_Fi12 : ndarray
        The exact induction of the ideal magnets (complete elliptic integrals, the true pi);
        NaN unless ``exact=True``.
    B12x_difference, B12z_difference, B12_difference, Fi12_difference : ndarray
        Fixed rules minus exact (the angle's in -180 .. 180); NaN unless ``exact=True``.
    suspect : ndarray of bool
        Where the fixed rules' field may be off by more than 1 % (see ``AccuracyWarning``).
    exact : bool
        Whether the exact field was calculated.
    real_B12x, real_B12z, real_B12, real_Fi12 : ndarray
        The real magnets' field, each magnet's magnetisation yielding by its recoil
        permeability (to first order, as ``tovirel-cli point --real``); NaN unless
        ``physics="real"``.
    mur1, mur2 : numpy scalar
        The recoil permeabilities the real field takes (not columns of ``to_frame()``); NaN
        unless ``physics="real"``.
    real : bool
        Whether the real field was calculated.
    """

    x: Any
    z: Any
    B12x: Any
    B12z: Any
    B12: Any
    Fi12: Any
    exact_B12x: Any
    exact_B12z: Any
    exact_B12: Any
    exact_Fi12: Any
    B12x_difference: Any
    B12z_difference: Any
    B12_difference: Any
    Fi12_difference: Any
    suspect: Any
    exact: bool
    real_B12x: Any = np.nan
    real_B12z: Any = np.nan
    real_B12: Any = np.nan
    real_Fi12: Any = np.nan
    mur1: Any = np.nan
    mur2: Any = np.nan
    real: bool = False

    _COLUMNS = _FIELD_COLUMNS
    _EXACT = tuple(name for name in _FIELD_COLUMNS if "exact" in name or "difference" in name)
    _REAL = ("real_B12x", "real_B12z", "real_B12", "real_Fi12")

    def _columns(self) -> dict[str, str]:
        return {name: column for name, column in super()._columns().items()
                if self.real or name not in self._REAL}


@dataclasses.dataclass(frozen=True, eq=False)
class Force(Result):
    """The axial force of magnet 1 on magnet 2 (N, positive upward).

    Attributes
    ----------
    F12 : numpy scalar
        By the fixed rules, bit for bit the window's F12 with ``dtype=numpy.longdouble``.
    exact_F12 : numpy scalar
        The exact force of the ideal magnets; NaN unless ``exact=True`` (and where it cannot be
        evaluated).
    F12_difference : numpy scalar
        F12 - exact_F12; NaN unless ``exact=True``.
    suspect : bool
        Whether the fixed rules' force is more than 1 % off the exact one.
    exact : bool
        Whether the exact force was calculated.
    real_F12 : numpy scalar
        The real magnets' force, with each magnet's recoil permeability; NaN unless
        ``physics="real"``.
    mur1, mur2 : numpy scalar
        The recoil permeabilities the real force takes (1 for a magnet without a material's
        ``mur``); NaN unless ``physics="real"``.
    real : bool
        Whether the real force was calculated.
    """

    F12: Any
    exact_F12: Any
    F12_difference: Any
    suspect: bool
    exact: bool
    real_F12: Any = np.nan
    mur1: Any = np.nan
    mur2: Any = np.nan
    real: bool = False

    _COLUMNS = {"F12": "F12 [N]", "exact_F12": "exact F12 [N]",
                "F12_difference": "F12 difference [N]", "suspect": "suspect",
                "real_F12": "real F12 [N]", "mur1": "mur1", "mur2": "mur2"}
    _EXACT = ("exact_F12", "F12_difference")
    _REAL = ("real_F12", "mur1", "mur2")

    def _columns(self) -> dict[str, str]:
        return {name: column for name, column in super()._columns().items()
                if self.real or name not in self._REAL}

    def __float__(self) -> float:
        return float(self.F12)


def angle_difference(fixed: np.ndarray, exact: np.ndarray) -> np.ndarray:
    """Fixed minus exact angle, in (-180, 180]: 0 where neither has a direction (a field of 0),
    NaN where only one has, as the command line's Fi12 difference."""
    d = fixed - exact
    d = np.where(d > 180, d - 360, np.where(d <= -180, d + 360, d))
    none = np.isnan(fixed), np.isnan(exact)
    return np.where(none[0] & none[1], 0, np.where(none[0] | none[1], np.nan, d)).astype(
        np.longdouble)


def relative_difference(fixed: np.ndarray, exact: np.ndarray) -> np.ndarray:
    """(fixed - exact) / exact as the command line's relative difference columns: 0 where the
    two are equal, NaN where the exact value is 0 or either is missing."""
    with np.errstate(all="ignore"):
        d = np.where(np.isinf(exact), fixed / exact - 1, (fixed - exact) / exact)
    d = np.where(fixed == exact, 0, d)
    return np.where((exact == 0) | np.isnan(fixed) | np.isnan(exact), np.nan, d).astype(
        np.longdouble)


def warn_accuracy(found: np.ndarray, estimates: np.ndarray, unit: str, fixed: tuple,
                  exact: tuple | None, stacklevel: int = 3) -> None:
    """One AccuracyWarning with the command line's notices of the points or rows, if any.
    fixed and exact: B12x, B12z and F12 of every point, None where not calculated."""
    if not found.any():
        return

    def by_point(values: tuple) -> np.ndarray:
        table = np.full((len(found), 3), np.nan, dtype=np.longdouble)
        for column, given in enumerate(values):
            if given is not None:
                table[:, column] = given
        return table

    lines = _core.accuracy_lines(found, estimates, by_point(fixed),
                                 None if exact is None else by_point(exact), unit)
    # The command line's texts; here exact=True measures, and the category says "warning".
    texts = [line.removeprefix("warning: ").removeprefix("note: ").replace("--exact", "exact=True")
             for line in lines]
    warnings.warn("\n".join(texts), AccuracyWarning, stacklevel=stacklevel)


def field(system: System, x: Any = 0, z: Any = 0, *, exact: bool = False,
          physics: str | None = None, threads: int | None = None, dtype: Any = np.float64,
          lang: str | None = None) -> Field:
    """The induction of the pair at the points (x, z).

    Parameters
    ----------
    system : System
        The magnets.
    x, z : str, number or array_like
        Radius (m, 0 or more) and height (m) of the points, numbers or decimal texts; they
        broadcast against each other as numpy arrays do.
    exact : bool, optional
        Also calculate the exact field of the ideal magnets and the differences.
    physics : {"fixed rules", "exact", "real"}, optional
        "exact" is ``exact=True``; "real" also calculates the real magnets' field with each
        magnet's recoil permeability (its material's ``mur``, 1 without one), as
        ``tovirel-cli point --real``: about 0.2 ms a point, on one thread.
    threads : int, optional
        The most threads to use (default: one per core); the results do not depend on it.
    dtype : {numpy.float64, numpy.longdouble}, optional
        The results' type: float64 (the 80-bit values rounded to nearest) or all 80 bits.
    lang : {"en", "ru"}, optional
        The messages' language.

    Returns
    -------
    Field
        Arrays of the points' broadcast shape; a result lost to a floating-point fault is NaN.
        A field of 0 is a result: B12 is 0 and Fi12 NaN.

    Raises
    ------
    InputError
        A point with x < 0 ("x must be 0 or more"), or a NaN coordinate ("x: NaN is not a
        coordinate"); ``index`` is the first such point.
    FloatingPointError
        A point whose two components both meet a fault, with the window's message.

    Warns
    -----
    AccuracyWarning
        Where the fixed rules' field may be off by more than 1 % (``suspect`` marks them).

    Examples
    --------
    >>> pair = tovirel.System(s="0.001")
    >>> result = tovirel.field(pair, x=[0, 0.005], z=0)
    >>> result.B12z.dtype, result.B12z.shape
    (dtype('float64'), (2,))
    >>> tovirel.field(pair, "0", "0", dtype=np.longdouble).B12z
    -0.0884710119027051...
    """
    _checks.system(system, "field")
    chosen = _checks.result_type(dtype)
    physics = _checks.physics(physics)
    exact = exact or physics in ("exact", "real")
    xs, zs = np.broadcast_arrays(_checks.as_numbers(x, "x"), _checks.as_numbers(z, "z"))
    shape = xs.shape
    nan = np.isnan(xs) | np.isnan(zs)
    if nan.any():
        index = np.unravel_index(int(np.argmax(nan.ravel())), shape) if shape else ()
        name = "x" if np.isnan(xs[index]) else "z"
        raise InputError(f"{name}: NaN is not a coordinate", input=name, index=index)
    flat_x, flat_z = np.ascontiguousarray(xs).ravel(), np.ascontiguousarray(zs).ravel()
    bx, bz, b, fi, exact_values, refusal = _core.field(
        system._values, system._centre_distance, flat_x, flat_z, bool(exact),
        _checks.threads(threads), _checks.language(lang))
    if refusal is not None:
        index, message, fault = refusal
        where = np.unravel_index(index, shape) if shape else ()
        if fault:
            error = FloatingPointError(message)
            error.index = where
            raise error
        raise InputError(message, input=message.split(" ", 1)[0] if message[:1] in "xz"
                         else None, index=where)
    found, estimates = _core.field_findings(system._values, system._centre_distance, flat_x,
                                            flat_z, bx, bz, _checks.threads(threads))
    # A point that lost a component to a fault is not judged, as on the command line.
    found[np.isnan(bx) | np.isnan(bz)] = False
    warn_accuracy(found, estimates, "points", (bx, bz, None),
                  None if exact_values is None else (*exact_values[:2], None))

    def shaped(values: np.ndarray) -> Any:
        return _checks.as_type(values, chosen).reshape(shape)[()]

    fixed = (bx, bz, b, fi)
    if exact_values is None:
        nothing = np.full(len(flat_x), np.nan, np.longdouble)
        exact_values, differences = (nothing,) * 4, (nothing,) * 4
    else:
        differences = (*(f - e for f, e in zip(fixed[:3], exact_values[:3])),
                       angle_difference(fi, exact_values[3]))
    real = ()
    if physics == "real":
        mur = _checks.recoil_permeabilities(system)
        values = _core.real_field(system._values, mur, _checks.as_type(flat_x, np.longdouble),
                                  _checks.as_type(flat_z, np.longdouble))
        real = (*map(shaped, values), *(_checks.as_type(v, chosen)[()] for v in mur), True)
    return Field(shaped(flat_x), shaped(flat_z), *map(shaped, fixed), *map(shaped, exact_values),
                 *map(shaped, differences), found.any(axis=1).reshape(shape)[()], bool(exact),
                 *real)


def force(system: System, *, exact: bool = False, physics: str | None = None,
          dtype: Any = np.float64) -> Force:
    """The axial force of magnet 1 on magnet 2 (N, positive upward).

    Parameters
    ----------
    system : System
        The magnets.
    exact : bool, optional
        Also calculate the exact force of the ideal magnets and the difference.
    physics : {"fixed rules", "exact", "real"}, optional
        "exact" is ``exact=True``; "real" also calculates the real magnets' force with each
        magnet's recoil permeability (its material's ``mur``, 1 without one), as
        ``tovirel-cli point --real``.
    dtype : {numpy.float64, numpy.longdouble}, optional
        The results' type: float64 (rounded to nearest) or all 80 bits.

    Returns
    -------
    Force
        ``F12`` by the fixed rules; ``exact_F12`` and ``F12_difference`` NaN unless
        ``exact=True``; ``real_F12``, ``mur1`` and ``mur2`` NaN unless ``physics="real"``.
        ``float(result)`` is F12.

    Raises
    ------
    FloatingPointError
        A floating-point fault, with the window's message.
    InputError
        An unknown ``physics``, or a real force where its correction does not hold.

    Warns
    -----
    AccuracyWarning
        Where the fixed rules' force is more than 1 % off the exact one.

    Examples
    --------
    >>> result = tovirel.force(tovirel.System(s="5mm"), exact=True)
    >>> round(float(result.F12), 3), round(float(result.exact_F12), 3)
    (-59.188, -59.2)
    >>> tovirel.force(tovirel.System(s="5mm"), dtype=np.longdouble).F12
    -59.18820268915659...
    """
    _checks.system(system, "force")
    chosen = _checks.result_type(dtype)
    physics = _checks.physics(physics)
    exact = exact or physics in ("exact", "real")
    F12, exact_F12 = _core.force(system._values, system._centre_distance, bool(exact))
    found, estimates = _core.force_findings(
        system._values, system._centre_distance, np.array([F12], dtype=np.longdouble),
        None if exact_F12 is None else np.array([exact_F12], dtype=np.longdouble))
    warn_accuracy(found, estimates, "points", (None, None, F12),
                  None if exact_F12 is None else (None, None, exact_F12))
    exact_value = np.longdouble(np.nan) if exact_F12 is None else exact_F12
    real = (np.longdouble(np.nan),) * 3
    if physics == "real":
        mur = _checks.recoil_permeabilities(system)
        try:
            real_F12, _ = _core.real_force(system._values, mur)
        except ValueError as error:
            raise InputError(str(error), input="physics") from None
        real = (real_F12, mur[0], mur[1])
    return Force(_checks.as_type(F12, chosen)[()], _checks.as_type(exact_value, chosen)[()],
                 _checks.as_type(F12 - exact_value, chosen)[()], bool(found.any()), bool(exact),
                 *(_checks.as_type(v, chosen)[()] for v in real), physics == "real")
