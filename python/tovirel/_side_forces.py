"""The pull of a magnet on an ideal steel plate and the forces on a sideways-offset magnet 2, on
the exact physics of the ideal magnets, vectorised over gaps and offsets."""

from __future__ import annotations

from typing import Any, NamedTuple

import numpy as np

from . import _core


def _lengths(values: Any, name: str) -> tuple[np.ndarray, tuple[int, ...]]:
    from . import System, _as_array, _as_numbers

    array = _as_array(values, name)
    if array.dtype.kind in "OUS":
        if any(isinstance(v, str) and v.lstrip().startswith("-") for v in array.reshape(-1)):
            raise ValueError(f"{name}: lengths from 0 up")
        # A text is read as a System reads a gap: with its unit ("1mm", "0.1in").
        array = np.array([System(s=v)._values[9] if isinstance(v, str) else v
                          for v in array.reshape(-1)], dtype=object).reshape(array.shape)
    array = _as_numbers(array, name)
    if np.any(~np.isfinite(array)) or np.any(array < 0):
        raise ValueError(f"{name}: lengths from 0 up")
    return array.reshape(-1), array.shape


def pull(system: Any, gap: Any) -> Any:
    """The pull (N, positive toward the plate) of magnet 1 of ``system`` (its D11, D12, h1 and
    Br1; magnet 2 and the distances are not used) on an ideal steel plate ``gap`` from its face
    (m, or texts with units: "1mm"; a number or an array of them): an infinite half-space,
    infinitely permeable and never saturated, so the exact force between the magnet and its
    mirror image at twice the gap. A real plate saturates and has a finite thickness: it pulls
    less (catalogue pulls at contact lie some 20 to 40 % below). ``numpy.longdouble``; the same
    bits as ``tovirel-cli pull``."""
    from . import System

    if not isinstance(system, System):
        raise TypeError("pull() needs a tovirel.System")
    gaps, shape = _lengths(gap, "gap")
    pulls = _core.plate_pull(system._values, gaps).reshape(shape)
    return pulls[()] if shape == () else pulls


class OffsetForces(NamedTuple):
    """The force on magnet 2 with its axis moved sideways by ``e`` along x (N): ``Fx`` along the
    offset (< 0 pulls it back toward the axis), ``Fz`` along the axes; and the ``torque`` on it
    about its centre (N m, about y: > 0 tips its top toward +x). One element per offset."""

    Fx: Any
    Fz: Any
    torque: Any


def offset_forces(system: Any, e: Any) -> OffsetForces:
    """The forces and torque on magnet 2 of ``system`` offset sideways by each ``e`` (m or
    texts with units, 0 up), the heights kept: magnet 1's exact field over magnet 2's faces, good
    to 1e-9 relative. At e = 0, Fz is the exact F12 and Fx = 0; for small e, Fx = -k_radial e
    with k_radial = -k_axial / 2 (Earnshaw). Raises ``ValueError`` where the offset magnets would
    share volume. The same bits as ``tovirel-cli point --offset``."""
    from . import System

    if not isinstance(system, System):
        raise TypeError("offset_forces() needs a tovirel.System")
    offsets, shape = _lengths(e, "e")
    Fx, Fz, torque = (values.reshape(shape) for values in
                      _core.offset_forces(system._values, offsets))
    if shape == ():
        return OffsetForces(Fx[()], Fz[()], torque[()])
    return OffsetForces(Fx, Fz, torque)
