"""Studies of one system: where a magnet floats (``float_height``) and whether the magnets
will be demagnetised (``demagnetisation``)."""

from __future__ import annotations

import dataclasses
import warnings
from typing import Any

import numpy as np

from . import _checks, _core
from .errors import DemagnetisationWarning, InputError
from .results import Result
from .systems import System

__all__ = ["Floating", "float_height", "MagnetDemagnetisation", "Demagnetisation",
           "demagnetisation"]


@dataclasses.dataclass(frozen=True, eq=False)
class Floating(Result):
    """The balances of a floating magnet 2, one per element of the arrays, by increasing value
    of the distance searched.

    Attributes
    ----------
    s, dZ : ndarray
        The gap and the distance between the centres (m).
    F12 : ndarray
        The force there (N), equal to ``weight`` to the last bit the bisection reaches.
    k : ndarray
        The stiffness -dF12/ds (N/m).
    f : ndarray
        The frequency of small vertical oscillations (Hz); NaN where k <= 0 (unstable).
    mass : numpy scalar
        The floating mass (kg): magnet 2 and a load given as a mass.
    weight : numpy scalar
        What the mass and the load put on magnet 1's force (N).
    """

    s: Any
    dZ: Any
    F12: Any
    k: Any
    f: Any
    mass: Any
    weight: Any

    _COLUMNS = {"s": "s [m]", "dZ": "dZ [m]", "F12": "F12 [N]", "k": "k [N/m]", "f": "f [Hz]"}
    _SCALARS = {"mass": "mass [kg]", "weight": "weight [N]"}


def float_height(system: System, start: Any, stop: Any, *, var: str = "s", load: str | None = None,
                 steps: int = 1000, exact: bool = False, dtype: Any = np.float64) -> Floating:
    """Where magnet 1 floats magnet 2: ``tovirel-cli solve s --float`` in Python.

    Every value of ``var`` from ``start`` to ``stop`` at which F12 equals magnet 2's weight
    plus ``load``, with g = 9.80665 m/s^2 (standard gravity): the sign changes of F12 - weight
    on a grid of ``steps`` steps, each bisected to neighbouring 80-bit values. The stiffness is
    the central difference of the force over a tenth of a grid step either side; the frequency
    is sqrt(k / mass) / (2 pi) where k > 0.

    Parameters
    ----------
    system : System
        The magnets; magnet 2's mass comes from its grade's or material's density.
    start, stop : str or number
        The range searched, lengths as the inputs take them ("0", "20mm").
    var : {"s", "dZ"}, optional
        The distance searched.
    load : str, optional
        "50g" or "0.2kg": a mass that floats with magnet 2; "2N" or "0.1kN": a force that adds
        no mass.
    steps : int, optional
        Grid steps, 1 to 100000.
    exact : bool, optional
        The balances of the exact force of the ideal magnets, with its exact stiffness.
    dtype : {numpy.float64, numpy.longdouble}, optional
        The results' type.

    Returns
    -------
    Floating

    Raises
    ------
    InputError
        Magnet 2's mass unknown (give a grade as Br2, or material2 with rho), a bad range,
        ``steps`` or ``load``.

    Examples
    --------
    >>> pair = tovirel.System(orient1="down", D11="0", D12="20mm", h1="10mm", Br1="N42",
    ...                       D21="0", D22="10mm", h2="5mm", Br2="N42")
    >>> balance = tovirel.float_height(pair, "0", "100mm", load="5g")
    >>> np.round(balance.s * 1000, 2), np.round(balance.f, 2)
    (array([48.02]), array([4.16]))
    """
    _checks.system(system, "float_height")
    chosen = _checks.result_type(dtype)
    if var not in ("s", "dZ"):
        raise InputError(f"var must be 's' or 'dZ', not {var!r}", input="var")
    if system.m2 is None:
        raise InputError("magnet 2's mass is unknown: give its material, a grade as Br2=\"N42\" "
                         "or material2 with rho", input="Br2")
    steps = _checks.whole_number(steps, "steps", 1, 100_000)
    ends = _checks.as_numbers([start, stop], var)
    if not ends[0] < ends[1]:
        raise InputError("start must be below stop", input="start")
    if load is not None and not isinstance(load, str):
        raise TypeError("load: a text with its unit, as \"50g\" (a mass) or \"2N\" (a force)")
    try:
        load_mass, load_force = (_core.read_load(load) if load is not None
                                 else (np.longdouble(0), np.longdouble(0)))
    except ValueError as error:
        raise InputError(str(error), input="load") from None
    numbers = np.array([system.m2, ends[0], ends[1], load_mass, load_force], dtype=np.longdouble)
    value, other, F12, k, f, mass, weight, _, _ = _core.float_balances(
        system._values, system._centre_distance, numbers, var == "dZ", steps, bool(exact))
    s, dZ = (value, other) if var == "s" else (other, value)
    return Floating(*(_checks.as_type(v, chosen) for v in (s, dZ, F12, k, f)),
                    _checks.as_type(mass, chosen)[()], _checks.as_type(weight, chosen)[()])


@dataclasses.dataclass(frozen=True, eq=False)
class MagnetDemagnetisation(Result):
    """One magnet's demagnetisation check, as ``tovirel-cli point --demag`` gives it.

    Attributes
    ----------
    T : numpy scalar
        The magnet's temperature (C).
    worst_H : numpy scalar
        The largest field opposing its magnetisation inside it (A/m) ...
    x, z : numpy scalar
        ... at this radius and height (m, the frame of ``field``).
    Hcj : numpy scalar
        Its intrinsic coercivity at T (A/m).
    share_past_Hcj : numpy scalar
        The share of its volume where the opposing field exceeds Hcj (0 .. 1; that part is
        demagnetised for good).
    margin, margin_percent : numpy scalar
        Hcj - worst_H (A/m) and the same in % of Hcj.
    permeance_coefficient : numpy scalar
        The permeance coefficient of the magnet alone.
    note : str or None
        Why values are NaN: a magnet without a material or Hcj, an unmagnetised magnet.
    """

    T: Any
    worst_H: Any
    x: Any
    z: Any
    Hcj: Any
    share_past_Hcj: Any
    margin: Any
    margin_percent: Any
    permeance_coefficient: Any
    note: str | None

    _COLUMNS = {"T": "T [C]", "worst_H": "worst H [A/m]", "x": "x [m]", "z": "z [m]",
                "Hcj": "Hcj [A/m]", "share_past_Hcj": "share past Hcj",
                "margin": "margin [A/m]", "margin_percent": "margin [%]",
                "permeance_coefficient": "permeance coefficient", "note": "note"}


@dataclasses.dataclass(frozen=True, eq=False)
class Demagnetisation(Result):
    """The demagnetisation check of both magnets; ``to_frame()`` has a row per magnet."""

    magnet1: MagnetDemagnetisation
    magnet2: MagnetDemagnetisation

    def to_frame(self) -> Any:
        """The two magnets' checks as a DataFrame, index "magnet 1", "magnet 2"."""
        import pandas
        frames = [self.magnet1.to_frame(), self.magnet2.to_frame()]
        return pandas.concat(frames).set_axis(["magnet 1", "magnet 2"])

    def plot(self, ax: Any = None) -> Any:
        """Draws each magnet's worst opposing field beside its Hcj.

        Parameters
        ----------
        ax : matplotlib.axes.Axes, optional
            Where to draw (default: a new figure); matplotlib is imported only here.

        Returns
        -------
        matplotlib.axes.Axes
        """
        from .display import plot_demagnetisation
        return plot_demagnetisation(self, ax)


_MATERIAL_INPUTS = ("material1", "material2", "T1", "T2")


def demagnetisation(system: Any, *, dtype: Any = np.float64, lang: str | None = None) -> Any:
    """Will the magnets be demagnetised?

    For each magnet, from the exact field of the two ideal magnets (uniform magnetisation,
    recoil permeability 1): the field opposing its magnetisation, H = (Br - B . m) / mu0, at
    its worst inside the magnet, against its Hcj at its temperature (from its grade or
    material), and its permeance coefficient. The same values as ``tovirel-cli point
    --demag``, bit for bit with ``dtype=numpy.longdouble``.

    Parameters
    ----------
    system : System or pandas.DataFrame
        One system, or a table of systems (its columns named like ``System``'s inputs, one
        system per row).
    dtype : {numpy.float64, numpy.longdouble}, optional
        The results' type.
    lang : {"en", "ru"}, optional
        The language of the warnings and notes.

    Returns
    -------
    Demagnetisation or pandas.DataFrame
        For a table, the table with each magnet's columns of ``MagnetDemagnetisation``
        appended, prefixed "magnet 1 " and "magnet 2 ", and an ``error`` column (None, or why
        the row's system could not be read).

    Warns
    -----
    DemagnetisationWarning
        A magnet with volume past Hcj ("magnet 2: 12.6 % of its volume is past Hcj at 80 C:
        it will be partly demagnetised").

    Examples
    --------
    >>> check = tovirel.demagnetisation(tovirel.System(Br1="N42", Br2="N42"))
    >>> round(float(check.magnet2.margin_percent), 1) > 0
    True
    """
    chosen = _checks.result_type(dtype)
    if not isinstance(system, System) and hasattr(system, "iterrows"):
        return _demagnetisation_table(system, chosen, lang)
    _checks.system(system, "demagnetisation")
    inputs = system.inputs()
    materials = {name: inputs.pop(name) for name in _MATERIAL_INPUTS if name in inputs}
    magnets = []
    for *values, warning in _core.demagnetisation(inputs, materials, _checks.language(lang)):
        if warning is not None:
            warnings.warn(warning, DemagnetisationWarning, stacklevel=2)
        numbers = [np.nan if v is None else v for v in values[:-1]]
        magnets.append(MagnetDemagnetisation(
            *(_checks.as_type(np.longdouble(v), chosen)[()] for v in numbers), values[-1]))
    return Demagnetisation(*magnets)


def _demagnetisation_table(table: Any, chosen: np.dtype, lang: str | None) -> Any:
    import pandas
    from .systems import _NAMES
    rows = []
    for label, row in table.iterrows():
        given = {name: value for name, value in row.items()
                 if name in _NAMES and not pandas.isna(value)}
        try:
            system = System(**given, lang=lang)
        except (ValueError, TypeError, FloatingPointError) as error:
            rows.append({"error": f"row {label}: {error}"})
            continue
        check = demagnetisation(system, dtype=chosen, lang=lang)
        cells: dict[str, Any] = {}
        for number, magnet in ((1, check.magnet1), (2, check.magnet2)):
            for name, column in magnet._COLUMNS.items():
                cells[f"magnet {number} {column}"] = getattr(magnet, name)
        cells["error"] = None
        rows.append(cells)
    found = pandas.DataFrame(rows, index=table.index)
    return pandas.concat([table, found], axis=1)
