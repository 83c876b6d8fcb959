"""The pull of a magnet on an ideal steel plate (the ideal magnet's, or the real one's) and the
forces on a sideways-offset magnet 2, on the exact physics of the ideal magnets, vectorised over
gaps and offsets."""

from __future__ import annotations

import dataclasses
from typing import Any

import numpy as np

from . import _checks, _core
from .errors import InputError
from .results import Result
from .systems import System

__all__ = ["pull", "OffsetForces", "offset_forces"]


def _lengths(values: Any, name: str) -> tuple[np.ndarray, tuple[int, ...]]:
    array = _checks.as_array(values, name)
    if array.dtype.kind in "OUS":
        if any(isinstance(v, str) and v.lstrip().startswith("-") for v in array.reshape(-1)):
            raise InputError(f"{name}: lengths from 0 up", input=name)
        # A text is read as a System reads a gap: with its unit ("1mm", "0.1in").
        array = np.array([System(s=v)._values[9] if isinstance(v, str) else v
                          for v in array.reshape(-1)], dtype=object).reshape(array.shape)
    array = _checks.as_numbers(array, name)
    if np.any(~np.isfinite(array)) or np.any(array < 0):
        raise InputError(f"{name}: lengths from 0 up", input=name)
    return array.reshape(-1), array.shape


def pull(system: System, gap: Any, *, physics: str | None = None,
         dtype: Any = np.float64) -> Any:
    """The pull of magnet 1 on an ideal steel plate: ``tovirel-cli pull`` in Python.

    The plate is an infinite half-space, infinitely permeable and never saturated, facing one of
    magnet 1's poles at ``gap``; its field outside is that of the magnet and its mirror image,
    so the pull is the exact force between the two at twice the gap. A real plate saturates and
    has a finite thickness: it pulls less (catalogue pulls at contact lie some 20 to 40 % below).

    Parameters
    ----------
    system : System
        Magnet 1's D11, D12, h1 and Br1 (magnet 2 and the distances are not used).
    gap : str, number or array
        Gaps (m, or texts with units: "1mm"), 0 up.
    physics : {"exact", "real"}, optional
        "exact" (the default): the ideal magnet's pull. "real": the real magnet's, with magnet 1's
        recoil permeability (its material's ``mur``, 1 without one) on the magnet and its image,
        as ``tovirel-cli pull --real``; with mu_r 1 the ideal pull's bits. The plate stays ideal.
    dtype : {numpy.float64, numpy.longdouble}, optional
        The results' type; ``numpy.longdouble`` gives ``tovirel-cli pull``'s bits.

    Returns
    -------
    numpy scalar or numpy.ndarray
        The pull (N, positive toward the plate), in the shape of ``gap``.

    Raises
    ------
    InputError
        A negative or non-finite gap, a physics other than "exact" and "real", or a real pull
        where the recoil correction does not hold.

    Examples
    --------
    >>> disc = tovirel.System(D11="0", D12="20mm", h1="10mm", Br1="N42")
    >>> round(float(tovirel.pull(disc, "1mm")), 1)
    76.0
    """
    _checks.system(system, "pull")
    chosen = _checks.result_type(dtype)
    physics = _checks.physics(physics)
    if physics == "fixed rules":
        raise InputError("pull has no fixed rules: physics 'exact' or 'real'", input="physics")
    gaps, shape = _lengths(gap, "gap")
    if physics == "real":
        mur = _checks.recoil_permeabilities(system)[:1]
        try:
            values = _core.real_plate_pull(system._values, gaps, mur)
        except ValueError as error:
            raise InputError(str(error), input="physics") from None
    else:
        values = _core.plate_pull(system._values, gaps)
    pulls = _checks.as_type(values, chosen).reshape(shape)
    return pulls[()] if shape == () else pulls


@dataclasses.dataclass(frozen=True, eq=False)
class OffsetForces(Result):
    """The force and torque on magnet 2 with its axis moved sideways, one element per offset.

    Attributes
    ----------
    e : numpy.ndarray
        The offsets along x (m).
    Fx : numpy.ndarray
        The force along the offset (N); below 0 it pulls magnet 2 back toward the axis.
    Fz : numpy.ndarray
        The force along the axes (N, positive upward).
    torque : numpy.ndarray
        The torque on magnet 2 about its centre (N m, about y: above 0 it tips its top toward +x).
    """

    e: Any
    Fx: Any
    Fz: Any
    torque: Any

    _COLUMNS = {"e": "e [m]", "Fx": "Fx [N]", "Fz": "Fz [N]", "torque": "torque [N m]"}


def offset_forces(system: System, e: Any, *, dtype: Any = np.float64) -> OffsetForces:
    """The forces and torque on magnet 2 offset sideways: ``tovirel-cli point --offset``.

    Magnet 1's exact field over magnet 2's charged faces, good to 1e-9 relative, with the
    heights kept. At e = 0, Fz is the exact F12 and Fx = 0; for small e, Fx = -k_radial e with
    k_radial = -k_axial / 2 (Earnshaw's theorem for a body in a static field).

    Parameters
    ----------
    system : System
        The magnets.
    e : str, number or array
        Offsets (m, or texts with units), 0 up.
    dtype : {numpy.float64, numpy.longdouble}, optional
        The results' type; ``numpy.longdouble`` gives the command line's bits.

    Returns
    -------
    OffsetForces

    Raises
    ------
    InputError
        A negative or non-finite offset, or one at which the offset magnets would share volume.

    Examples
    --------
    >>> sides = tovirel.offset_forces(tovirel.System(s="2mm"), ["0", "1mm"])
    >>> bool(sides.Fx[0] == 0 and sides.Fx[1] < 0)
    True
    """
    _checks.system(system, "offset_forces")
    chosen = _checks.result_type(dtype)
    offsets, shape = _lengths(e, "e")
    try:
        values = _core.offset_forces(system._values, offsets)
    except ValueError as error:
        raise InputError(str(error), input="e") from None
    Fx, Fz, torque = (_checks.as_type(v, chosen).reshape(shape) for v in values)
    offsets = _checks.as_type(offsets, chosen).reshape(shape)
    if shape == ():
        return OffsetForces(offsets[()], Fx[()], Fz[()], torque[()])
    return OffsetForces(offsets, Fx, Fz, torque)
