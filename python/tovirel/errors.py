"""The package's warnings, all under ``TovirelWarning``, and ``InputError`` for an input that
cannot be used."""

from __future__ import annotations

from typing import Any

__all__ = ["TovirelWarning", "InputWarning", "AccuracyWarning", "TemperatureWarning",
           "DemagnetisationWarning", "SampleCountWarning", "InputError"]


class TovirelWarning(UserWarning):
    """The base of every warning of the package.

    ``warnings.simplefilter("ignore", tovirel.TovirelWarning)`` silences them all;
    ``"error"`` turns them into exceptions.

    Examples
    --------
    >>> issubclass(tovirel.AccuracyWarning, tovirel.TovirelWarning)
    True
    """


class InputWarning(TovirelWarning):
    """A table's column that is not an input but looks like a misspelt one, or a table's cell
    that is missing (None, NaN or NA).

    Examples
    --------
    >>> with warnings.catch_warnings(record=True) as caught:
    ...     warnings.simplefilter("always")
    ...     _ = tovirel.forces({"s": ["0.001"], "Br": ["1.2"]})
    >>> caught[0].category.__name__
    'InputWarning'
    """


class AccuracyWarning(TovirelWarning):
    """The fixed rules (60 nodes around the axis, 50 slices of magnet 2's height, pi = 3.1415926)
    are, or may be, off by more than 1 % from the exact physics of ideal magnets.

    The texts are the command line's. ``force`` and ``forces`` judge the fixed rules' force
    against the exact force (computed for the purpose where ``exact=True`` did not), so they
    warn exactly where it is more than 1 % off, with the measured error and the reason (a side
    face of magnet 2 passing close to one of magnet 1: near-equal radii, nested rings, near
    contact; or the magnets far apart); only where the exact force cannot be computed do they
    fall back on the geometric estimate. ``field`` estimates (calibrated against the exact
    physics, see the README, where 28 % of its warnings are false alarms): the field at a point
    within a few node spacings (2 pi R / 60) of a magnet's side face or where the field is weak.
    One warning a call, its lines counting the points or rows of each finding ("at 3 of 100
    points ..."); the results' ``suspect`` marks which. A call that asks only for the exact
    physics (``tolerance`` with ``exact=True``) gives none.

    Examples
    --------
    >>> with warnings.catch_warnings(record=True) as caught:
    ...     warnings.simplefilter("always")
    ...     _ = tovirel.force(tovirel.System())     # nested rings in contact
    >>> caught[0].category.__name__
    'AccuracyWarning'
    """


class TemperatureWarning(TovirelWarning):
    """A magnet's temperature above its material's maximum working temperature (the magnet may
    lose part of its magnetisation for good), or below the coldest temperature its material's
    coefficients are quoted for (its remanence and coercivity there are extrapolated).

    Examples
    --------
    >>> with warnings.catch_warnings(record=True) as caught:
    ...     warnings.simplefilter("always")
    ...     _ = tovirel.System(Br1="N42", T1="100C")
    >>> caught[0].category.__name__
    'TemperatureWarning'
    """


class DemagnetisationWarning(TovirelWarning):
    """Part of a magnet's volume is past its Hcj: it will be partly (or wholly) demagnetised.

    Examples
    --------
    >>> issubclass(tovirel.DemagnetisationWarning, UserWarning)
    True
    """


class SampleCountWarning(TovirelWarning):
    """A tolerance study of fewer than 7408 calculated samples: fewer than 10 lie beyond
    p0.135 and p99.865, which then mean little.

    Examples
    --------
    >>> with warnings.catch_warnings(record=True) as caught:
    ...     warnings.simplefilter("always")
    ...     _ = tovirel.tolerance(tovirel.System(s="1mm"), samples=100)
    >>> caught[0].category.__name__
    'SampleCountWarning'
    """


class InputError(ValueError):
    """An input that cannot be used: not a number, outside its range, missing.

    Attributes
    ----------
    input : str or None
        The input's name ("x", "D12", "tolerances"), where one is at fault.
    row : object or None
        The row's label (a DataFrame's index, otherwise its position) for a table's cell.
    index : tuple or None
        The first point at fault, as an index into the points' broadcast shape.

    Examples
    --------
    >>> try:
    ...     tovirel.field(tovirel.System(), np.nan, 0)
    ... except tovirel.InputError as error:
    ...     print(error.input, "|", error)
    x | x: NaN is not a coordinate
    """

    def __init__(self, message: str, *, input: str | None = None, row: Any = None,
                 index: tuple | None = None) -> None:
        super().__init__(message)
        if input is None:
            # The messages begin with the input they are about: "x: NaN is not a coordinate".
            lead = message.split(":", 1)[0]
            input = lead if ":" in message and lead.isidentifier() else None
        self.input = input
        self.row = row
        self.index = index
