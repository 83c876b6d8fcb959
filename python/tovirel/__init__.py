"""Field and axial force of two coaxial, axially magnetised ring magnets.

The same calculation as the Tovirel window and ``tovirel-cli``. Results are ``numpy.float64``
by default, what pandas and matplotlib take; ``dtype=numpy.longdouble`` keeps every bit of the
80-bit values, which then equal the window's and the command line's bit for bit. Ctrl-C stops
a long call with ``KeyboardInterrupt``.

Units: metres, tesla, newtons, degrees.

Frame and signs: a point is given by its radius ``x`` (distance from the common axis, x >= 0)
and its height ``z`` along the axis, pointing up. The origin lies on the axis midway between the
top face of magnet 1 and the bottom face of magnet 2, so magnet 1 spans heights
-(s/2 + h1) .. -s/2 and magnet 2 spans s/2 .. s/2 + h2, and dZ = s + h1/2 + h2/2. Magnet 2 is
magnetised upward; magnet 1 upward with ``orient1="up"``, downward with ``"down"``. The radial
induction is positive away from the axis; the axial induction and the force are positive upward;
the angle of the induction is measured from +z toward the outward radial direction, in degrees
(-180 .. 180, or 360 where there is no field).

Inputs are read as the window reads its fields: a text such as ``"0.01"`` gives the same bits as
the window's field holding 0.01 (the nearest 80-bit value), while the Python float ``0.01`` is
the nearest 64-bit value, a different number. Use texts (or ``decimal.Decimal``) for inputs
that must match the window or the command line.

Calculations run in the program's own floating-point environment (64-bit significand, rounding
to nearest); the caller's environment is given back unchanged. Every function returns one type
whatever its flags: a frozen dataclass of arrays with ``to_frame()`` (a pandas DataFrame with
the command line's column names), or a DataFrame for a DataFrame given. Every warning is a
``TovirelWarning``; an input that cannot be used raises ``InputError`` (a ``ValueError``).

Examples
--------
>>> pair = tovirel.System(s="0.001")           # the window's initial magnets, 1 mm apart
>>> round(float(tovirel.force(pair).F12), 2)   # F12 in N
-116.84
"""

from __future__ import annotations

from . import _core
from .display import plot_map, plot_sweep
from .errors import (AccuracyWarning, DemagnetisationWarning, InputError, InputWarning,
                     SampleCountWarning, TemperatureWarning, TovirelWarning)
from .fields import Field, Force, field, force
from .studies import (Demagnetisation, Floating, MagnetDemagnetisation, demagnetisation,
                      float_height)
from .maps import field_map
from .solving import solve
from .side_forces import OffsetForces, offset_forces, pull
from .sweeps import sweep
from .systems import Material, System
from .tables import Forces, forces
from .tolerances import Tolerance, combine_tolerance, tolerance

__all__ = ["System", "Material", "Field", "Force", "Forces", "field", "force", "forces",
           "field_map", "plot_sweep", "plot_map", "Floating", "float_height", "solve", "sweep",
           "Demagnetisation", "MagnetDemagnetisation", "demagnetisation", "Tolerance", "tolerance",
           "combine_tolerance", "pull", "OffsetForces", "offset_forces", "TovirelWarning",
           "InputWarning", "AccuracyWarning", "TemperatureWarning", "DemagnetisationWarning",
           "SampleCountWarning", "InputError"]
__version__: str = _core.VERSION


def __dir__() -> list[str]:
    # The public names only: not the submodules this package is made of.
    return sorted([*__all__, *(name for name in globals() if name.startswith("__"))])

from .stack import Stack, StackBalance  # noqa: E402  (stacks of magnets: tovirel/stack.py)
__all__ += ["Stack", "StackBalance"]
