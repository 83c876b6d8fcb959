"""Solving for a distance: ``solve``, the command line's ``solve`` command in Python."""

from __future__ import annotations

import warnings
from typing import Any

import numpy as np

from . import _checks, _core
from .errors import InputError, TovirelWarning
from .studies import float_height
from .systems import System

__all__ = ["solve"]


def solve(var: str, F12: Any = None, *, start: Any, stop: Any, system: System | None = None,
          peak: bool = False, exact: bool = False, float: bool = False, load: str | None = None,
          steps: int = 1000, threads: int | None = None, dtype: Any = np.float64,
          lang: str | None = None) -> Any:
    """Where the force takes a value, peaks, or floats magnet 2, as ``var`` runs from ``start``
    to ``stop``: ``tovirel-cli solve`` in Python, with its roots and columns.

    Each sign change of F12 - target between neighbouring points of a grid of ``steps`` steps
    is narrowed by bisection until its ends are neighbouring 80-bit values; two crossings
    within one grid step can cancel out and be missed (a finer grid finds them).

    Parameters
    ----------
    var : {"s", "dZ"}
        The distance that runs.
    F12 : str or number, optional
        The force sought (N); give it, or ``peak=True``, or ``float=True``.
    start, stop : str or number
        The range, lengths as the inputs take them ("0", "50mm").
    system : System, optional
        The magnets (default: the window's initial ones).
    peak : bool, optional
        The strongest attraction and the strongest repulsion in the range.
    exact : bool, optional
        The roots (peaks, balances) of the exact force, the fixed rules' force beside them.
    float : bool, optional
        Where magnet 1 floats magnet 2 plus ``load`` (``float_height``).
    load : str, optional
        With ``float``: "5g" (a mass) or "2N" (a force).
    steps : int, optional
        Grid steps, 1 to 100000.
    threads : int, optional
        The most threads to use; the results do not depend on it.
    dtype : {numpy.float64, numpy.longdouble}, optional
        The numbers' type.
    lang : {"en", "ru"}, optional
        The messages' language.

    Returns
    -------
    pandas.DataFrame
        The command line's columns: ``peak`` (with ``peak``), ``s [m]`` and ``dZ [m]`` (the
        variable first), then ``F12 [N]``, ``k [N/m]``; with ``exact``: ``exact F12 [N]``,
        ``exact k [N/m]``, ``F12 [N]``, ``F12 relative difference``, ``F12 difference [N]``;
        with ``float``: ``F12 [N]`` (or ``exact F12 [N]``), ``k [N/m]``, ``m [kg]``,
        ``f [Hz]``. One row per solution, in increasing value; none where there is none.

    Raises
    ------
    InputError
        Neither or both of F12 and peak, a bad range or steps, every grid point failing.

    Warns
    -----
    TovirelWarning
        Grid points that fail (no solution is sought across them), or no solution.

    Examples
    --------
    >>> roots = tovirel.solve("s", F12=-10, start="0", stop="50mm", system=tovirel.System())
    >>> roots.columns.tolist(), round(roots["s [m]"].iloc[0], 6)
    (['s [m]', 'dZ [m]', 'F12 [N]', 'k [N/m]'], 0.02317)
    """
    import pandas
    system = System() if system is None else _checks.system(system, "solve")
    chosen = _checks.result_type(dtype)
    if var not in ("s", "dZ"):
        raise InputError(f"var must be 's' or 'dZ', not {var!r}", input="var")
    other = "dZ" if var == "s" else "s"
    if float:
        if F12 is not None or peak:
            raise InputError("float=True finds the balance of magnet 2's weight: give no F12 "
                             "and no peak", input="float")
        found = float_height(system, start, stop, var=var, load=load, steps=steps, exact=exact,
                             dtype=chosen)
        prefix = "exact " if exact else ""
        mass = np.full(len(found.s), found.mass, dtype=chosen)
        return pandas.DataFrame({f"{var} [m]": getattr(found, var),
                                 f"{other} [m]": getattr(found, other),
                                 f"{prefix}F12 [N]": found.F12, f"{prefix}k [N/m]": found.k,
                                 "m [kg]": mass, "f [Hz]": found.f})
    if (F12 is None) == (not peak):
        raise InputError("give F12 (the force sought) or peak=True, not both", input="F12")
    steps = _checks.whole_number(steps, "steps", 1, 100_000)
    ends = _checks.as_numbers([start, stop], var)
    if not ends[0] < ends[1]:
        raise InputError("start must be below stop", input="start")
    target = np.longdouble(0) if peak else _checks.as_numbers(F12, "F12")[()]
    if not np.isfinite(target):
        raise InputError("F12: the force sought must be a finite number", input="F12")
    numbers = np.array([ends[0], ends[1], target], dtype=np.longdouble)
    found = _core.solve(system._values, system._centre_distance, numbers, var == "dZ",
                        bool(peak), steps, bool(exact), _checks.threads(threads),
                        _checks.language(lang))
    if found["failed_points"] == found["grid_points"]:
        raise InputError(f"all {found['grid_points']} grid points fail, the first with: "
                         f"{found['first_failure'] or 'no exact force'}", input=var)
    if found["failed_points"]:
        warnings.warn(f"{found['failed_points']} of the {found['grid_points']} grid points "
                      f"fail, the first with: {found['first_failure'] or 'no exact force'}; no "
                      "solution is sought across them", TovirelWarning, stacklevel=2)
    if not len(found["value"]):
        def text(value: Any) -> str:
            return np.format_float_positional(np.float64(value), trim="-")

        sought = "no point with a force" if peak else f"F12 = {text(target)} N nowhere"
        warnings.warn(f"{sought} in {var} from {text(ends[0])} to {text(ends[1])} m (on a grid "
                      f"of {steps} steps)", TovirelWarning, stacklevel=2)

    def typed(values: np.ndarray) -> np.ndarray:
        return _checks.as_type(values, chosen)

    columns: dict[str, Any] = {"peak": found["peak"]} if peak else {}
    columns[f"{var} [m]"] = typed(found["value"])
    columns[f"{other} [m]"] = typed(found["other"])
    if exact:
        columns.update({"exact F12 [N]": typed(found["exact_F12"]),
                        "exact k [N/m]": typed(found["k"]), "F12 [N]": typed(found["F12"]),
                        "F12 relative difference": typed(found["relative"]),
                        "F12 difference [N]": typed(found["F12"] - found["exact_F12"])})
    else:
        columns.update({"F12 [N]": typed(found["F12"]), "k [N/m]": typed(found["k"])})
    return pandas.DataFrame(columns)
