"""Field and axial force of two coaxial, axially magnetised ring magnets.

The same calculation as the Tovirel window and ``tovirel-cli``, bit for bit: every result is an
80-bit extended real, returned as ``numpy.longdouble`` (or rounded to ``numpy.float64`` when a
call is given ``dtype=numpy.float64``). Ctrl-C stops a long call with ``KeyboardInterrupt``.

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
the nearest 64-bit value, a different number (it differs from 0.01 by about 2e-19). Use texts
(or ``decimal.Decimal``) for inputs that must match the window or the command line.

Calculations run in the program's own floating-point environment (64-bit significand, rounding
to nearest); the caller's environment is given back unchanged. Invalid operations, divisions by
zero and overflows raise ``FloatingPointError`` with the window's message.

Where the fixed rules (60 nodes, 50 slices, pi = 3.1415926) may be off by more than 1 % (a point
beside a magnet's side face, side faces of the two magnets close together, magnets far apart),
``field``, ``force`` and ``forces`` give an ``AccuracyWarning`` with the command line's texts, and
``Field.suspect`` and ``Forces.suspect`` mark the points and rows concerned.

    import tovirel
    pair = tovirel.System(s="0.001")             # the window's initial magnets, 1 mm apart
    tovirel.field(pair, x=["0", "0.005"], z="0").B12z
    tovirel.force(pair)                          # F12 in N

A levitated magnet: ``float_height`` finds where magnet 1's force carries magnet 2's weight
(magnet 2's mass, ``System.m2``, comes from its grade's or material's density), with the
stiffness and the frequency of small vertical oscillations there:

    pair = tovirel.System(orient1="down", D11="0", D12="20mm", h1="10mm", Br1="N42",
                          D21="0", D22="10mm", h2="5mm", Br2="N42")
    tovirel.float_height(pair, "0", "100mm", load="5g")   # s = 48.02 mm, f = 4.16 Hz
"""

from __future__ import annotations

import sys
import warnings
from decimal import Decimal
from typing import Any, Mapping, NamedTuple

import numpy as np

from . import _core

__all__ = ["System", "Material", "Field", "ExactField", "Force", "Forces", "InputWarning",
           "AccuracyWarning", "TemperatureWarning", "Tolerance", "field", "force", "forces",
           "Demagnetisation", "MagnetDemagnetisation", "DemagnetisationWarning", "demagnetisation",
           "tolerance", "combine_tolerance", "Floating", "float_height"]
__version__: str = _core.VERSION


def __dir__() -> list[str]:
    # The public names only: not the modules and typing names this module works with.
    return sorted([*__all__, *(name for name in globals() if name.startswith("__"))])

_MEMBERS = ("D11", "D12", "h1", "Br1", "Orient1", "D21", "D22", "h2", "Br2", "s", "dZ")
_INPUTS = _core.INPUT_NAMES  # D11 D12 h1 Br1 orient1 D21 D22 h2 Br2 s dZ
_MATERIAL_COLUMNS = _core.MATERIAL_COLUMNS  # material1 material2 T1 T2 material T


# TOVIREL_LANG chooses the messages' language; an unknown one fails the import, naming it.
_LANG = _core.environment_language()


def _language(lang: str | None) -> str:
    """The language of one call's messages: `lang` ("en" or "ru"), or TOVIREL_LANG's (English)."""
    if lang is not None and lang not in ("en", "ru"):
        raise ValueError(f"lang: '{lang}' is not en or ru")
    return _LANG if lang is None else lang


class Material(NamedTuple):
    """A magnet's material, read-only: its grade (None for a user material) and its datasheet
    facts at 20 C as ``numpy.longdouble`` (None where the material does not give one): the
    remanence ``Br`` used at 20 C and its range ``Brmin`` .. ``Brmax`` (T), the minimum intrinsic
    coercivity ``Hcj`` (A/m), the reversible temperature coefficients ``aBr`` and ``aHcj`` (%/K),
    the maximum working temperature ``Tmax`` (C), the recoil permeability ``mur``, the
    density ``rho`` (kg/m^3), the Curie temperature ``Tc`` (C) and the coldest temperature its
    coefficients are quoted for, ``Tmin`` (C)."""

    grade: str | None
    Br: Any
    Brmin: Any
    Brmax: Any
    Hcj: Any
    aBr: Any
    aHcj: Any
    Tmax: Any
    mur: Any
    rho: Any
    Tc: Any = None
    Tmin: Any = None


class TemperatureWarning(UserWarning):
    """A magnet's temperature above its material's maximum working temperature (the magnet may
    lose part of its magnetisation for good), or below the coldest temperature its material's
    coefficients are quoted for (its remanence and coercivity there are extrapolated)."""


def _both(name: str, both: Any, one: Any, two: Any) -> tuple[Any, Any, str | None]:
    """`both` for magnets 1 and 2 (``T`` for ``T1`` and ``T2``), refused beside either."""
    if both is None:
        return one, two, None
    for single, value in ((f"{name}1", one), (f"{name}2", two)):
        if value is not None:
            raise ValueError(f"{name} and {single} exclude each other: {name} sets both magnets")
    return both, both, name


class System:
    """The inputs of one calculation, read and checked as the window's Calculate command does.

    Every input is optional and defaults to the window's initial value:

    ========  =======================================  =====  =======
    name      meaning                                  unit   initial
    ========  =======================================  =====  =======
    D11       hole diameter of magnet 1 (0: solid)     m      "0.01"
    D12       outer diameter of magnet 1               m      "0.03"
    h1        height of magnet 1                       m      "0.02"
    Br1       remanent induction of magnet 1           T      "0.9"
    orient1   magnet 1's north pole: "up" or "down"           "up"
              (or +1 / -1)
    D21       hole diameter of magnet 2 (0: solid)     m      "0.01"
    D22       outer diameter of magnet 2               m      "0.03"
    h2        height of magnet 2                       m      "0.02"
    Br2       remanent induction of magnet 2           T      "0.9"
    s         gap from the top face of magnet 1 to     m      "0"
              the bottom face of magnet 2
    dZ        distance between the magnets' centres    m      (from s)
    ========  =======================================  =====  =======

    Each magnet may also have a material and a temperature:

    ==========  ==============================================================  =======
    name        meaning                                                         initial
    ==========  ==============================================================  =======
    material1   material of magnet 1, in place of Br1: a grade ("N42"), a text   (none;
                of facts ("Br=1.25T,Hcj=900kA/m,aBr=-0.11,aHcj=-0.6,rho=7.5g/     a grade
                cm3") or a dict of them ({"Br": "1.25T", "aBr": -0.11}, numbers  for Br1
                in T, A/m, %/K, C, kg/m^3)                                       gives it)
    material2   material of magnet 2
    material    material of both magnets
    T1          temperature of magnet 1: a text with C or K ("80C", "353.15K"),  20 C
                or a number in C
    T2, T       temperature of magnet 2, of both magnets
    ==========  ==============================================================  =======

    The keys of a material are those of ``tovirel-cli --material1``: Br (or Brmin and Brmax),
    Hcj, aBr, aHcj, Tmax, Tc, Tmin, mur and rho. A magnet with a material takes its remanence
    from it at its temperature, Br = Br20 * (1 + aBr / 100 * (T - 20)) (at 20 C Br20's bits);
    ``notes`` says the value taken ("Br1 N42 at 80 C: remanence 1.2064 T"). Giving both a
    material and Br1 raises ``ValueError``, as does a temperature for a magnet without a
    material, and one the material cannot take: at or above its Curie temperature ``Tc``, or
    where the linear coefficients take Br or Hcj to 0 or below (N42 from 186.7 C). A temperature
    below the coldest its material's coefficients are quoted for (``Tmin``, -40 C for the
    grades) or above its maximum working temperature warns with ``TemperatureWarning``.
    ``material1`` and ``material2`` are then the magnets' ``Material`` (None without one), ``T1``
    and ``T2`` their temperatures (C), and ``Br1``, ``Br2`` the remanences used.

    Give at most one of ``s`` and ``dZ``; the other is derived as the window derives it.
    A text is read as the command line reads its options: a number like a window field ("." as
    the decimal separator) with an optional unit ("30mm", "1.2in", "1300 mT"), or for Br1 and
    Br2 a magnet grade ("N42"), whose typical remanence (from manufacturers' datasheets) is
    then said in ``notes``. A value may be a decimal text, an
    int, a float, a numpy number (``numpy.longdouble`` keeps its 80 bits) or a
    ``decimal.Decimal`` (read by its text). None means not given. The texts give the window's
    bits; a float such as 0.01 is a different binary value from the text "0.01".

    Raises ``ValueError`` when a text is not a number or a check fails, in English (for example
    "D12 must be greater than D11 = 0.03 m"), or with ``lang="ru"`` (or the environment's
    ``TOVIREL_LANG=ru``) the window's Russian text ("Введите D12 > 0.03"); ``TypeError`` for
    a value of another type, and
    ``FloatingPointError`` with the window's message on a floating-point fault (a NaN input
    meets an invalid comparison in the checks; a huge distance may overflow).

    The attributes ``D11 D12 h1 Br1 Orient1 D21 D22 h2 Br2 s dZ`` hold the values as stored
    (``numpy.longdouble``; ``Orient1`` is +1 or -1), ``orient1`` is "up" or "down", and
    ``separation`` names the one of ``s`` and ``dZ`` that was given. Systems compare equal when
    their values are bit for bit the same; they pickle exactly. ``notes`` is a tuple of the
    reading's notes, one per grade given ("Br1 N42: typical remanence 1.30 T"), empty when none.
    ``m1`` and ``m2`` are the magnets' masses in kg (``numpy.longdouble``), the density of each
    magnet's material times its volume pi (D^2 - d^2) / 4 h with the true pi, or None for a
    magnet without a known density (a remanence given as a number).
    """

    __slots__ = ("_values", "_centre_distance", "notes", "_materials", "_temperatures", "m1",
                 "m2")

    def __init__(
        self,
        *,
        D11: Any = None,
        D12: Any = None,
        h1: Any = None,
        Br1: Any = None,
        orient1: Any = None,
        D21: Any = None,
        D22: Any = None,
        h2: Any = None,
        Br2: Any = None,
        s: Any = None,
        dZ: Any = None,
        material1: Any = None,
        material2: Any = None,
        material: Any = None,
        T1: Any = None,
        T2: Any = None,
        T: Any = None,
        lang: str | None = None,
    ) -> None:
        given = dict(D11=D11, D12=D12, h1=h1, Br1=Br1, orient1=orient1, D21=D21, D22=D22,
                     h2=h2, Br2=Br2, s=s, dZ=dZ)
        material1, material2, material_name = _both("material", material, material1, material2)
        T1, T2, temperature_name = _both("T", T, T1, T2)
        materials = dict(material1=material1, material2=material2, T1=T1, T2=T2)
        if material_name:
            materials.update(material1_name=material_name, material2_name=material_name)
        if temperature_name:
            materials.update(T1_name=temperature_name, T2_name=temperature_name)
        (values, centre_distance, notes, warned, facts1, facts2, temperature1, temperature2,
         masses) = _core.read_system_with_notes(given, _language(lang), materials)
        for warning in warned:
            warnings.warn(warning, TemperatureWarning, stacklevel=2)
        self.notes: tuple[str, ...] = tuple(notes)
        self._materials = tuple(None if facts is None else Material(**facts)
                                for facts in (facts1, facts2))
        self._temperatures = (temperature1, temperature2)
        self.m1: np.longdouble | None = masses[0]
        self.m2: np.longdouble | None = masses[1]
        values.flags.writeable = False
        self._values = values
        self._centre_distance = centre_distance

    @property
    def material1(self) -> Material | None:
        """Magnet 1's material, from material1 or a grade for Br1; None for a bare remanence."""
        return self._materials[0]

    @property
    def material2(self) -> Material | None:
        """Magnet 2's material; None for a bare remanence."""
        return self._materials[1]

    @property
    def T1(self) -> np.longdouble:
        """Magnet 1's temperature (C), 20 unless given."""
        return self._temperatures[0]

    @property
    def T2(self) -> np.longdouble:
        """Magnet 2's temperature (C), 20 unless given."""
        return self._temperatures[1]

    @property
    def orient1(self) -> str:
        return "up" if self._values[4] > 0 else "down"

    @property
    def separation(self) -> str:
        return "dZ" if self._centre_distance else "s"

    def inputs(self) -> dict[str, Any]:
        """The inputs that rebuild this system: System(**system.inputs()) == system."""
        inputs: dict[str, Any] = {name: self._values[i] for i, name in enumerate(_MEMBERS)}
        del inputs["Orient1"], inputs["s" if self._centre_distance else "dZ"]
        inputs["orient1"] = self.orient1
        # A magnet with a material: the material (a grade by its name, a user material by its
        # facts as numbers) and the temperature, which give its remanence again.
        for magnet, material in enumerate(self._materials, 1):
            if material is not None:
                del inputs[f"Br{magnet}"]
                inputs[f"material{magnet}"] = material.grade or {
                    key: value for key, value in material._asdict().items()
                    if key != "grade" and value is not None}
                inputs[f"T{magnet}"] = self._temperatures[magnet - 1]
        return inputs

    def _key(self) -> tuple:
        # Bit patterns: -0 and 0 differ, NaNs compare by their bits; bytes 10..15 are padding.
        def bits(value: Any) -> Any:
            return bytes(np.array(value).data)[:10] if isinstance(value, np.longdouble) else value

        return (self._centre_distance,
                tuple(bits(v) for v in self._values),
                tuple(bits(t) for t in self._temperatures),
                tuple(None if m is None else tuple(map(bits, m)) for m in self._materials))

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, System):
            return NotImplemented
        return self._key() == other._key()

    def __hash__(self) -> int:
        return hash(self._key())

    def __reduce__(self):
        return (_system_from_inputs, (self.inputs(),))

    def __repr__(self) -> str:
        def text(value: Any) -> str:
            if isinstance(value, dict):
                return "{" + ", ".join(f"{k!r}: {_text(v)}" for k, v in value.items()) + "}"
            return repr(value) if isinstance(value, str) else _text(value)

        inputs = self.inputs()
        texts = [f"{name}={text(value)}" for name, value in inputs.items() if name != "orient1"]
        texts.insert(4 if "Br1" in inputs else 3, f"orient1={self.orient1!r}")
        return f"tovirel.System({', '.join(texts)})"


def _member(index: int, doc: str) -> property:
    return property(lambda self: self._values[index], doc=doc)


for _index, _name in enumerate(_MEMBERS):
    setattr(System, _name, _member(_index, f"{_name} as stored (numpy.longdouble)"))
del _index, _name


def _system_from_inputs(inputs: dict[str, Any]) -> System:
    return System(**inputs)


def _text(value: np.longdouble) -> str:
    return repr(str(value))  # numpy's shortest text that reads back to the same 80 bits


class ExactField(NamedTuple):
    """The exact induction of the ideal magnets (T) and its angle (degrees, with the true pi):
    complete elliptic integrals in place of the fixed 60-node rule. Infinite at a magnet's rim;
    NaN where it cannot be evaluated."""

    B12x: Any
    B12z: Any
    B12: Any
    Fi12: Any


class Field(NamedTuple):
    """The induction of the pair at the points: radial ``B12x``, axial ``B12z``, magnitude
    ``B12`` (T) and angle ``Fi12`` with +z (degrees), each a ``numpy.longdouble`` array of the
    points' broadcast shape (a scalar for one point); ``exact`` when asked for; ``suspect``:
    where the fixed rules' field may be off by more than 1 % (see ``AccuracyWarning``)."""

    B12x: Any
    B12z: Any
    B12: Any
    Fi12: Any
    exact: ExactField | None = None
    suspect: Any = None


_FIELD_DOCS = {
    "B12x": "radial induction (T), positive away from the axis",
    "B12z": "axial induction (T), positive upward",
    "B12": "magnitude of the induction (T)",
    "Fi12": "angle of the induction from +z toward the outward radius (degrees)",
    "exact": "the exact induction (ExactField), or None when not asked for",
    "suspect": "bool array of the points' shape (a bool for one point): True where the estimate "
               "says the fixed rules' field may be off by more than 1 %",
}
for _name, _doc in _FIELD_DOCS.items():
    getattr(Field, _name).__doc__ = _doc
    if hasattr(ExactField, _name):
        getattr(ExactField, _name).__doc__ = _doc
del _name, _doc


class InputWarning(UserWarning):
    """A table's column that is not an input but looks like a misspelt one, or a table's cell
    that is missing (None, NaN or NA) while ``forces`` was not asked for the rows' messages."""


class AccuracyWarning(UserWarning):
    """The fixed rules (60 nodes around the axis, 50 slices of magnet 2's height, pi = 3.1415926)
    are, or may be, off by more than 1 % from the exact physics of ideal magnets, with the
    command line's English texts. ``force`` and ``forces`` judge the fixed rules' force against
    the exact force (computed for the purpose where ``exact=True`` did not), so they warn exactly
    where it is more than 1 % off, with the measured error and the reason (a side face of magnet
    2 passing close to one of magnet 1: near-equal radii, nested rings, near contact; or the
    magnets far apart); only where the exact force cannot be computed do they fall back on the
    geometric estimate. ``field`` estimates (calibrated against the exact physics, see the
    README, where 28 % of its warnings are false alarms): the field at a point within a few
    node spacings (2 pi R / 60) of a magnet's side face or where the field is weak (far away,
    near a zero). One warning a call, its lines counting the points or rows of each finding ("at
    3 of 100 points ..."); ``Field.suspect`` and ``Forces.suspect`` mark which. With
    ``exact=True`` the warning gives the measured differences from the exact values instead
    (the field's marks stay the estimate's). ``System`` calculates nothing and gives none."""


class Force(NamedTuple):
    """The axial force of magnet 1 on magnet 2 (N) by the fixed rules, and the exact one."""

    F12: np.longdouble
    exact: np.longdouble


class Forces(NamedTuple):
    """The forces of the rows of a table (N) by the fixed rules, and the exact ones; ``suspect``
    (a bool array, one per row): where the fixed rules' force is more than 1 % off the exact one
    (see ``AccuracyWarning``)."""

    F12: np.ndarray
    exact: np.ndarray
    suspect: np.ndarray | None = None


def _threads(threads: int | None) -> int:
    if threads is None:
        return 0
    if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)) or threads < 1:
        raise ValueError(f"threads must be a positive integer or None, not {threads!r}")
    return int(threads)


def _result_type(dtype: Any) -> np.dtype:
    result_type = np.dtype(dtype)
    if result_type not in (np.dtype(np.longdouble), np.dtype(np.float64)):
        raise ValueError(f"dtype must be numpy.longdouble or numpy.float64, not {dtype!r}")
    return result_type


def _as_type(values: Any, result_type: np.dtype) -> Any:
    # float64 is the 80-bit value rounded to nearest; beyond its range it is infinite.
    if values.dtype == result_type:
        return values
    with np.errstate(over="ignore"):
        return values.astype(result_type)


def _as_array(values: Any, name: str) -> np.ndarray:
    if isinstance(values, np.ma.MaskedArray):
        raise TypeError(f"{name}: a masked array is not read (its masked cells would count as "
                        "values); give a plain array")
    # numpy would turn a list mixing numbers and texts into texts: 1.2 would become "1.2", a
    # different value. Lists keep their elements as they are.
    if isinstance(values, np.ndarray) or hasattr(values, "__array__"):
        return np.asarray(values)
    return np.array(values, dtype=object)


def _as_numbers(values: Any, name: str) -> np.ndarray:
    """Points as long doubles: numbers exactly, texts as the window reads them."""
    array = _as_array(values, name)
    if array.dtype.kind == "b":
        raise TypeError(f"{name}: a bool is not a number")
    if array.dtype.kind in "iuf":
        return array.astype(np.longdouble)
    return _core.read_numbers(array.astype(object), name).reshape(array.shape)


def _warn_accuracy(found: np.ndarray, estimates: np.ndarray, unit: str, fixed: tuple,
                   exact: tuple | None) -> None:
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
    warnings.warn("\n".join(texts), AccuracyWarning, stacklevel=3)


def field(system: System, x: Any = 0, z: Any = 0, *, exact: bool = False,
          threads: int | None = None, dtype: Any = np.longdouble,
          lang: str | None = None) -> Field:
    """The induction of the pair at the points (x, z), in metres.

    ``x`` (radius, >= 0) and ``z`` (height) are numbers, decimal texts or arrays of them, and
    broadcast against each other as numpy does. Returns a ``Field`` of ``numpy.longdouble``
    arrays of the broadcast shape: ``B12x``, ``B12z``, ``B12`` in tesla and ``Fi12`` in degrees,
    bit for bit the window's values for the same inputs (numpy scalars for a single point).
    With ``exact=True`` its ``exact`` holds the exact ``B12x``, ``B12z``, ``B12`` and ``Fi12``
    of the ideal magnets. Its ``suspect``, a bool array of the same shape, marks the points
    where the fixed rules' field may be off by more than 1 %, which give one
    ``AccuracyWarning`` (a point that lost a component is not judged).

    ``dtype=numpy.float64`` gives the results rounded to float64 (what matplotlib's
    ``streamplot`` and most other libraries take) in place of ``numpy.longdouble``.

    The points are calculated on every core (``threads`` limits that) without the GIL; the
    results do not depend on the number of threads. Ctrl-C stops a long call within a fraction
    of a second with ``KeyboardInterrupt``. A point with x < 0 raises
    ``ValueError("x must be 0 or more")`` (``lang="ru"``: the window's "Введите x >= 0"); a
    point whose two components both meet a floating-point fault
    raises ``FloatingPointError`` with the window's message; a NaN coordinate raises
    ``ValueError`` naming it ("x: NaN is not a coordinate"). Each error has an ``index``
    attribute: the first such point, as an index into the
    broadcast shape. Otherwise each result is kept or lost on its own: a result lost to a fault
    is NaN (the magnitude and the angle are lost with either component). A field of 0 is a
    result, not a fault: ``B12`` is 0 and ``Fi12`` is NaN, having no direction (the window stops
    there; the exact ``Fi12`` of a zero field is NaN too).
    """
    if not isinstance(system, System):
        raise TypeError("field() needs a tovirel.System")
    result_type = _result_type(dtype)
    xs, zs = np.broadcast_arrays(_as_numbers(x, "x"), _as_numbers(z, "z"))
    shape = xs.shape
    nan = np.isnan(xs) | np.isnan(zs)
    if nan.any():
        index = np.unravel_index(int(np.argmax(nan.ravel())), shape) if shape else ()
        error = ValueError(f"{'x' if np.isnan(xs[index]) else 'z'}: NaN is not a coordinate")
        error.index = index
        raise error
    bx, bz, b, fi, exact_values, refusal = _core.field(
        system._values, system._centre_distance, np.ascontiguousarray(xs).ravel(),
        np.ascontiguousarray(zs).ravel(), bool(exact), _threads(threads), _language(lang))
    if refusal is not None:
        index, message, fault = refusal
        error = (FloatingPointError if fault else ValueError)(message)
        error.index = np.unravel_index(index, shape) if shape else ()
        raise error

    flat_x, flat_z = np.ascontiguousarray(xs).ravel(), np.ascontiguousarray(zs).ravel()
    found, estimates = _core.field_findings(system._values, system._centre_distance, flat_x,
                                            flat_z, bx, bz, _threads(threads))
    # A point that lost a component to a fault is not judged, as on the command line.
    found[np.isnan(bx) | np.isnan(bz)] = False
    _warn_accuracy(found, estimates, "points", (bx, bz, None),
                   None if exact_values is None else (*exact_values[:2], None))

    def shaped(values: np.ndarray) -> Any:
        return _as_type(values, result_type).reshape(shape)[()]

    result = Field(shaped(bx), shaped(bz), shaped(b), shaped(fi),
                   suspect=found.any(axis=1).reshape(shape)[()])
    if exact_values is not None:
        result = result._replace(exact=ExactField(*map(shaped, exact_values)))
    return result


def force(system: System, *, exact: bool = False, dtype: Any = np.longdouble) -> Any:
    """The axial force of magnet 1 on magnet 2 (N, positive upward), as ``numpy.longdouble``,
    bit for bit the window's ``F12`` (``dtype=numpy.float64``: rounded to float64). With
    ``exact=True`` a ``Force`` pair: the fixed rules' value and the exact force of the ideal
    magnets (NaN where it cannot be evaluated). Gives an ``AccuracyWarning`` where the fixed
    rules' force is more than 1 % off the exact one.
    Raises ``FloatingPointError`` with the window's message on a floating-point fault."""
    if not isinstance(system, System):
        raise TypeError("force() needs a tovirel.System")
    result_type = _result_type(dtype)
    F12, exact_F12 = _core.force(system._values, system._centre_distance, bool(exact))
    found, estimates = _core.force_findings(
        system._values, system._centre_distance, np.array([F12], dtype=np.longdouble),
        None if exact_F12 is None else np.array([exact_F12], dtype=np.longdouble))
    _warn_accuracy(found, estimates, "points", (None, None, F12),
                   None if exact_F12 is None else (None, None, exact_F12))
    F12 = _as_type(F12, result_type)
    return Force(F12, _as_type(exact_F12, result_type)) if exact else F12


class Floating(NamedTuple):
    """The balances of a floating magnet 2, one per element of the arrays, by increasing value
    of the distance searched: ``s`` and ``dZ`` (m), ``F12`` (N, equal to ``weight`` to the last
    bit the bisection reaches), the stiffness ``k`` = -dF12/ds (N/m) and the frequency ``f``
    (Hz) of small vertical oscillations, NaN where there is none (k <= 0: unstable); the
    floating ``mass`` (kg) and the ``weight`` it and the load put on magnet 1's force (N)."""

    s: np.ndarray
    dZ: np.ndarray
    F12: np.ndarray
    k: np.ndarray
    f: np.ndarray
    mass: np.longdouble
    weight: np.longdouble


def float_height(system: System, start: Any, stop: Any, *, var: str = "s", load: str | None = None,
                 steps: int = 1000, exact: bool = False) -> Floating:
    """Where magnet 1 floats magnet 2: every value of ``var`` ("s" or "dZ") from ``start`` to
    ``stop`` (lengths as the inputs take them: "0", "20mm") at which F12 equals magnet 2's weight
    plus ``load`` (a text: "50g" or "0.2kg" a mass that floats with magnet 2, "2N" or "0.1kN"
    a force that adds no mass), with g = 9.80665 m/s^2 (standard gravity). The same search and
    bits as ``tovirel-cli solve s --float --from START --to STOP [--load LOAD]``: the sign
    changes of F12 - weight on a grid of ``steps`` steps, each bisected to neighbouring 80-bit
    values. The stiffness is the central difference of the force over a tenth of a grid step
    either side; the frequency is sqrt(k / mass) / (2 pi) where k > 0. ``exact=True`` finds the
    balances of the exact force of the ideal magnets, with its exact stiffness.

    Raises ``ValueError`` when magnet 2's mass is unknown (give its material: a grade as Br2, or
    material2 with rho), for a bad range or load."""
    if not isinstance(system, System):
        raise TypeError("float_height() needs a tovirel.System")
    if var not in ("s", "dZ"):
        raise ValueError(f"var must be 's' or 'dZ', not {var!r}")
    if system.m2 is None:
        raise ValueError("magnet 2's mass is unknown: give its material, a grade as Br2=\"N42\" "
                         "or material2 with rho")
    if isinstance(steps, bool) or not isinstance(steps, (int, np.integer)) or not 1 <= steps <= 100_000:
        raise ValueError(f"steps must be a whole number from 1 to 100000, not {steps!r}")
    ends = _as_numbers([start, stop], var)
    if not ends[0] < ends[1]:
        raise ValueError("start must be below stop")
    if load is not None and not isinstance(load, str):
        raise TypeError("load: a text with its unit, as \"50g\" (a mass) or \"2N\" (a force)")
    load_mass, load_force = (_core.read_load(load) if load is not None
                             else (np.longdouble(0), np.longdouble(0)))
    numbers = np.array([system.m2, ends[0], ends[1], load_mass, load_force], dtype=np.longdouble)
    value, other, F12, k, f, mass, weight, _, _ = _core.float_balances(
        system._values, system._centre_distance, numbers, var == "dZ", int(steps), bool(exact))
    s, dZ = (value, other) if var == "s" else (other, value)
    return Floating(s, dZ, F12, k, f, mass, weight)
class MagnetDemagnetisation(NamedTuple):
    """One magnet's demagnetisation check, as ``tovirel-cli point --demag`` gives it: its
    temperature ``T`` (C); the largest field opposing its magnetisation inside it, ``worst_H``
    (A/m), at radius ``x`` and height ``z`` (m, the frame of ``field``); its intrinsic coercivity
    ``Hcj`` at ``T`` (A/m); the share of its volume where the opposing field exceeds Hcj,
    ``share_past_Hcj`` (0 .. 1; that part is demagnetised for good); the ``margin`` Hcj -
    worst_H (A/m) and ``margin_percent`` (of Hcj); and the ``permeance_coefficient`` of the
    magnet alone. Values are ``numpy.longdouble``, None where unknown: Hcj, the share and the
    margins for a magnet without a material (a bare Br number) or whose material gives no Hcj,
    everything but ``T`` for an unmagnetised magnet; ``note`` then says why."""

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


class Demagnetisation(NamedTuple):
    """The demagnetisation check of both magnets."""

    magnet1: MagnetDemagnetisation
    magnet2: MagnetDemagnetisation


class DemagnetisationWarning(UserWarning):
    """Part of a magnet's volume is past its Hcj: it will be partly (or wholly) demagnetised."""


_MATERIAL_INPUTS = ("material1", "material2", "T1", "T2")


def demagnetisation(system: System) -> Demagnetisation:
    """Will the magnets be demagnetised? For each magnet, from the exact field of the two ideal
    magnets (uniform magnetisation, recoil permeability 1): the field opposing its magnetisation,
    H = (Br - B . m) / mu0, at its worst inside the magnet, against its Hcj at its temperature
    (from its grade or material: ``System(Br1="N42", T="80C")``), and its permeance coefficient.
    Warns with ``DemagnetisationWarning`` for each magnet with volume past Hcj ("magnet 2: 12.6 %
    of its volume is past Hcj at 80 C: it will be partly demagnetised"). The same values as
    ``tovirel-cli point --demag``, bit for bit; a few milliseconds, without the GIL."""
    if not isinstance(system, System):
        raise TypeError("demagnetisation() needs a tovirel.System")
    inputs = system.inputs()
    materials = {name: inputs.pop(name) for name in _MATERIAL_INPUTS if name in inputs}
    magnets = []
    for *values, warning in _core.demagnetisation(inputs, materials, _language(None)):
        if warning is not None:
            warnings.warn(warning, DemagnetisationWarning, stacklevel=2)
        magnets.append(MagnetDemagnetisation(*values))
    return Demagnetisation(*magnets)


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
        raise ValueError("the columns s and dZ exclude each other: give one of them")
    for both in ("T", "material"):
        for one in (f"{both}1", f"{both}2"):
            if both in given and one in given:
                raise ValueError(f"the columns {both} and {one} exclude each other: {both} sets "
                                 "both magnets")
    columns = {name: _as_array(given[name], name) for name in (*_INPUTS, *_MATERIAL_COLUMNS)
               if name in given}
    lengths = {column.shape[0] for column in columns.values() if column.ndim == 1}
    if any(column.ndim > 1 for column in columns.values()) or len(lengths) > 1:
        raise ValueError("every column must be one value per row, all of the same length")
    if rows is None:
        # A table of single values is one row; a table without columns has none.
        rows = lengths.pop() if lengths else int(bool(given))
    index = getattr(table, "index", None)  # a DataFrame's; a list's is a method
    labels = index if index is not None and not callable(index) else range(rows)
    return columns, rows, labels


def forces(table: Any, *, exact: bool = False, errors: bool = False, suspect: bool = False,
           threads: int | None = None, dtype: Any = np.longdouble,
           lang: str | None = None) -> Any:
    """The axial force (N) of every row of a table of configurations, in row order.

    ``table`` is a mapping of columns (a dict of arrays or lists, a pandas DataFrame) or a list
    of dicts (its rows), named like the inputs of ``System``: D11 D12 h1 Br1 orient1 D21 D22 h2
    Br2, and at most one of s and dZ (both raise ``ValueError``). A column that is not given
    takes the initial value; a column may also be a single value for every row, and a table of
    single values is one row. Cells are read like ``System``'s inputs. Other columns (an id, a
    note, the field point's x and z) are ignored; one that is a single edit away from the name
    of an input or a material column ("Br", "h3", "D2l", "T3", matched as the command line's
    batch does) gives an ``InputWarning`` naming the column it resembles. Masked arrays raise
    ``TypeError``.

    A missing cell (None, NaN, ``pandas.NA``, or a key that a row of a list lacks) is not the
    initial value: its row gives NaN and the message "<column>: row <label>: the value is
    missing"; the label is the DataFrame's index, otherwise the row's position.

    Columns ``material1``, ``material2``, ``T1`` and ``T2`` give each row's materials (a grade or
    a text of facts) and temperatures, read like ``System``'s, and ``material`` and ``T`` both
    magnets' (beside ``material1``/``material2`` or ``T1``/``T2`` they raise ``ValueError``); a
    missing cell there gives none for that row, and a missing Br1 or Br2 beside its magnet's
    material is no missing value: the material gives the remanence. A temperature the material
    cannot take refuses its row; one outside its working range is not warned about here.

    Returns a ``numpy.longdouble`` array, bit for bit the window's ``F12`` for each row
    (``dtype=numpy.float64``: rounded to float64). A row that cannot be calculated (a missing or
    unreadable cell, a failed check, a floating-point fault) gives NaN; with ``errors=True`` the
    result is the pair (forces, messages), messages holding each row's message or None (in
    English, or with ``lang="ru"`` the window's Russian text). Without
    it, missing cells give one ``InputWarning`` with their count and the first one's message.
    With ``exact=True`` the forces are a ``Forces`` of arrays: the fixed rules', the exact ones
    and ``suspect``, True for the rows whose force may be off by more than 1 % by the estimate
    of ``AccuracyWarning`` (False for rows without a force); ``suspect=True`` gives that
    ``Forces`` without the exact forces (``exact`` None). Rows warned about give one
    ``AccuracyWarning`` a call, counting them.

    The rows are calculated on every core (``threads`` limits that) without the GIL; the results
    do not depend on the number of threads. Ctrl-C stops a long call within a fraction of a
    second with ``KeyboardInterrupt``. Works unchanged as a Dask partition function:
    ``ddf.map_partitions(tovirel.forces, meta=np.empty(0, np.longdouble))``.
    """
    result_type = _result_type(dtype)
    columns, rows, labels = _read_table(table)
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
    F12, exact_F12, messages, found, estimates = _core.forces(columns, rows, bool(exact),
                                                              _threads(threads), _language(lang))
    for row, name in sorted(missing.items()):
        F12[row] = np.nan
        if exact_F12 is not None:
            exact_F12[row] = np.nan
        found[row] = False
        messages[row] = f"{name}: row {labels[row]}: the value is missing"
    if missing and not errors:
        first = min(missing)
        warnings.warn(f"{len(missing)} row(s) with a missing value give NaN; the first: "
                      f"{messages[first]}", InputWarning, stacklevel=2)
    _warn_accuracy(found, estimates, "rows", (None, None, F12),
                   None if exact_F12 is None else (None, None, exact_F12))
    F12 = _as_type(F12, result_type)
    if exact or suspect:
        result = Forces(F12, _as_type(exact_F12, result_type) if exact else None,
                        found.any(axis=1))
    else:
        result = F12
    return (result, messages) if errors else result


# The inputs a tolerance may vary, by their place among the command line's thirteen inputs.
_TOLERATED = {"D11": 0, "D12": 1, "h1": 2, "Br1": 3, "D21": 5, "D22": 6, "h2": 7, "Br2": 8,
              "s": 9, "dZ": 10}
_INPUT_COUNT = 13
# As the command line's --samples (cli/input/options.h): every sample's results are kept.
_MAX_TOLERANCE_SAMPLES = 10_000_000
# 10 / 0.00135: fewer leave fewer than 10 samples beyond p0.135 and p99.865 (studies/tolerance.h).
_FEWEST_SAMPLES_FOR_OUTER_PERCENTILES = 7408


class Tolerance:
    """The result of ``tolerance``: the samples' statistics, corners and sensitivities.

    ``results`` maps each result ("F12"; "B12x", "B12z", "B12" when a field point was given) to a
    dict with the keys of ``tovirel-cli tolerance --format json``: ``nominal``, ``mean``,
    ``std``, ``p0.135``, ``p5``, ``p50``, ``p95``, ``p99.865``, ``min``, ``max`` (numpy.longdouble,
    SI units), ``first_order_std``, ``sensitivities`` (a list of dicts: ``input``, ``change``
    over the input's whole tolerance, ``variance_share``, ``one_sided``, ``error``; the largest
    change first), ``lowest`` and ``highest`` (the worst-case corners: ``value`` and ``inputs``),
    ``samples`` (calculated) and ``histogram`` (edges, counts). ``tolerance["F12"]`` is
    ``tolerance.results["F12"]``. ``inputs`` maps each varied input to (nominal, minus, plus);
    ``failures`` lists (reason, samples, first sample) of the samples that could not be
    calculated (overlapping magnets, say). ``magnets`` gives each magnet's temperature over the
    study and its nominal remanence there (``T_from``, ``T_to`` in C, ``Br_from``, ``Br_to`` in T;
    the temperatures None without a material). With ``limit``, ``results["F12"]`` also holds
    ``limit`` (signed like the force), ``weak_side`` ("upper" for a pull, F12 < 0, "lower" for a
    push), ``attract``, ``samples_beyond_limit``, ``share_beyond_limit`` and ``pass`` (at most 0.135 % beyond
    it). With ``demag=True``, ``demagnetisation`` holds the keys of the command line's
    ``demagnetisation`` member: ``samples``, ``samples_past_Hcj`` (any volume of either magnet past
    Hcj), ``share_past_Hcj`` (of the samples), ``magnet1`` and ``magnet2`` (``Hcj_from``,
    ``Hcj_to``, ``samples_past_Hcj``, ``largest_share_past_Hcj``, and ``margin``, Hcj - worst H in
    A/m, a dict like a result's) and ``worst_sample`` (``sample``, each magnet's ``margin`` and
    ``share_past_Hcj``, and its ``inputs``); None without it. With ``keep_samples=True``,
    ``values`` holds every sample's results (one row per sample, a column per result, named in
    ``columns``: the results, then with ``demag`` margin1, margin2, share1, share2; 0 where the
    sample failed), ``failed`` which samples failed, and ``combine_tolerance`` can join
    partitions.
    """

    def __init__(self, report: dict[str, Any], settings: tuple) -> None:
        self.seed: int = report["seed"]
        self.first: int = report["first"]
        self.samples: int = report["samples"]
        self.failed_samples: int = report["failed_samples"]
        self.failures: list[tuple[str, int, int]] = report["failures"]
        self.nominal_error: str | None = report["nominal_error"]
        self.inputs: dict[str, tuple[Any, Any, Any]] = report["inputs"]
        self.results: dict[str, dict[str, Any]] = report["results"]
        self.physics: str = "exact" if settings[9] else "fixed rules"
        self.demagnetisation: dict[str, Any] | None = report["demagnetisation"]
        self.columns: list[str] = report["columns"]
        self.magnets: list[dict[str, Any]] = report["magnets"]
        block = report["block"]
        self.values: np.ndarray | None = None if block is None else block[3]
        self.failed: np.ndarray | None = None if block is None else block[4]
        self._block = block
        self._settings = settings

    def __getitem__(self, name: str) -> dict[str, Any]:
        return self.results[name]

    def __repr__(self) -> str:
        return (f"<tovirel.Tolerance: samples {self.first}..{self.first + self.samples}, seed "
                f"{self.seed}, {self.failed_samples} failed, {self.physics}>")


def _deviations(tolerances: dict[str, Any] | None) -> tuple[np.ndarray, np.longdouble]:
    plus_minus = np.full(_INPUT_COUNT, np.nan, dtype=np.longdouble)
    length = np.longdouble("0.0001")
    for name, value in (tolerances or {}).items():
        if name != "length" and name not in _TOLERATED:
            raise ValueError(f"tolerances: {name!r} is not one of length, "
                             + ", ".join(_TOLERATED))
        if isinstance(value, str) and value.strip()[:1].isalpha():
            raise ValueError(f"tolerances: {name}: {value!r} is not a deviation such as "
                             "'0.1mm' or '20mT'")
        number = _as_numbers(value, "D11" if name == "length" else name)
        if number.shape != ():
            raise ValueError(f"tolerances: {name}: one deviation, not an array")
        if not (number >= 0 and np.isfinite(number)):
            raise ValueError(f"tolerances: {name}: the deviation must be a finite number, "
                             "0 or more")
        if name == "length":
            length = number[()]
        else:
            plus_minus[_TOLERATED[name]] = number
    return plus_minus, length


def _temperature_range(value: Any) -> np.ndarray:
    """T_range as two temperatures in C: texts with their unit, or numbers in C."""
    pair = list(value) if isinstance(value, (tuple, list)) else [value, value]
    if len(pair) != 2:
        raise ValueError("T_range is a temperature or a pair (from, to)")
    read = []
    for t in pair:
        if isinstance(t, bool) or not isinstance(t, (str, int, float, np.integer, np.floating)):
            raise ValueError(f"T_range: {t!r} is not a temperature: give a text such as '80C' "
                             "or a number in C")
        try:
            read.append(_core.read_temperature(t) if isinstance(t, str) else np.longdouble(t))
        except ValueError as error:
            raise ValueError(f"T_range: {error}") from None
    if np.isnan(read[0]) or np.isnan(read[1]):
        raise ValueError("T_range: NaN is not a temperature")
    if not read[0] <= read[1]:
        raise ValueError("T_range goes down: give the lower temperature first")
    return np.array(read, dtype=np.longdouble)


# The facts of a magnet's material that the tolerance study takes, in the order it takes them.
_TOLERANCE_FACTS = ("Br", "Brmin", "Brmax", "aBr", "Hcj", "aHcj", "Tmax", "Tc", "Tmin")


def _tolerance_materials(system: System) -> tuple[np.ndarray, list[str], np.ndarray]:
    """Each magnet's facts of _TOLERANCE_FACTS (NaN where unknown), grade and temperature, as the
    tolerance study takes them."""
    materials = np.full((2, len(_TOLERANCE_FACTS)), np.nan, dtype=np.longdouble)
    grades = ["", ""]
    for k, material in enumerate((system.material1, system.material2)):
        if material is not None:
            materials[k] = [np.nan if getattr(material, fact) is None else getattr(material, fact)
                            for fact in _TOLERANCE_FACTS]
            grades[k] = material.grade or ""
    return materials, grades, np.array([system.T1, system.T2], dtype=np.longdouble)


def tolerance(system: System, *, samples: int = 10000, seed: int = 0,
              tolerances: dict[str, Any] | None = None, distribution: str = "uniform",
              T_range: Any = None, exact: bool = True, x: Any = None, z: Any = None,
              threads: int | None = None, first: int = 0, count: int | None = None,
              keep_samples: bool = False, limit: Any = None, demag: bool = False,
              lang: str | None = None) -> Tolerance:
    """A Monte Carlo tolerance study of ``system``: ``tovirel-cli tolerance`` in Python.

    Each sample draws the inputs within their tolerances and calculates the force (by the exact
    physics of the ideal magnets, or with ``exact=False`` by the fixed rules) and, when ``x`` or
    ``z`` is given, the field there. ``tolerances`` maps input names (D11 D12 h1 D21 D22 h2, the
    separation s or dZ as the system was given, Br1 Br2) to +- deviations (texts with units such
    as "0.05mm", "20mT", or numbers in m and T); ``"length"`` sets the default of every length,
    +-0.1 mm; 0 keeps an input fixed. A magnet with a material (a grade) varies its remanence
    over the material's Brmin..Brmax unless a deviation is given here; a bare remanence varies
    only when given here. ``T_range`` (a temperature, or a pair from..to: numbers in C or texts
    such as "80C") takes both magnets through temperatures drawn in it, in place of their own,
    their remanences following their materials' aBr; a range that reaches a temperature a
    material cannot take (as ``System`` refuses) raises ``ValueError``, and one reaching below
    the coldest temperature of a material's coefficients or above its maximum working
    temperature warns with ``TemperatureWarning``. A gap's interval stops at 0 (touching) and
    a hole's too, and a hole of 0 (a solid magnet) stays 0.
    ``distribution`` is "uniform" or "normal" (limits at 3 sigma).

    The draws depend only on (seed, sample, input), so the same seed gives the same bits on any
    number of ``threads``, and partitions computing samples [first, first + count) (``count``
    defaults to ``samples - first``) with ``keep_samples=True`` combine with
    ``combine_tolerance`` into the bits of one run; a partition must lie within the samples, and
    one call calculates at most 10 million of them (as the command line: more run in
    partitions). ``limit`` (a force such as "50N", or a number in N) is the weakest F12 the
    design accepts, counted by its size in the nominal force's direction. Fewer than 7408
    calculated samples in a whole study give an ``AccuracyWarning``: p0.135 and p99.865 then
    have fewer than 10 samples beyond them. ``demag=True`` adds each magnet's demagnetisation
    check (as ``demagnetisation``, the exact field) in every sample, at its temperature against
    its material's Hcj there (``tolerance --demag``; a magnet without Hcj raises ``ValueError``),
    and warns with ``DemagnetisationWarning`` when any sample has volume past Hcj. Raises
    ``ValueError`` for an unusable tolerance, and for a statistic beyond the largest number (a
    tolerance too wide).
    """
    if distribution not in ("uniform", "normal"):
        raise ValueError(f"distribution must be 'uniform' or 'normal', not {distribution!r}")
    for name, value in (("samples", samples), ("seed", seed), ("first", first)):
        if isinstance(value, bool) or not isinstance(value, (int, np.integer)) or value < 0:
            raise ValueError(f"{name} must be a whole number, 0 or more, not {value!r}")
    if count is None:
        count = samples - first
    if isinstance(count, bool) or not isinstance(count, (int, np.integer)) or count < 0:
        raise ValueError(f"count must be a whole number, 0 or more, not {count!r}")
    if count == 0 and not keep_samples:
        raise ValueError("no samples to calculate: give samples > first, or count > 0")
    if first + count > samples:
        raise ValueError(f"the partition first={first}, count={count} does not lie within the "
                         f"{samples} samples: first + count must be at most samples")
    if count > _MAX_TOLERANCE_SAMPLES:
        raise ValueError(f"count={count}: one call calculates at most "
                         f"{_MAX_TOLERANCE_SAMPLES} samples, as the command line; run more in "
                         "partitions and combine them with combine_tolerance")
    limit_array = None
    if limit is not None:
        if isinstance(limit, str):
            mass, force = _core.read_load(limit)
            if mass != 0:
                raise ValueError(f"limit: {limit!r} is a mass: give a force such as '50N'")
            limit_value = np.array(force, np.longdouble)
        else:
            limit_value = _as_numbers(limit, "limit")
        if limit_value.shape != () or not np.isfinite(limit_value):
            raise ValueError(f"limit: {limit!r} is not one finite force")
        limit_array = np.array([limit_value[()]], np.longdouble)
    plus_minus, length = _deviations(tolerances)
    if not np.isnan(plus_minus[_TOLERATED["dZ" if system.separation == "s" else "s"]]):
        raise ValueError(f"tolerances: the system's separation is {system.separation}: give its "
                         "tolerance under that name")
    materials, grades, temperatures = _tolerance_materials(system)
    T_pair = None if T_range is None else _temperature_range(T_range)
    field = x is not None or z is not None
    point = [_as_numbers(0 if v is None else v, name)[()] for v, name in ((x, "x"), (z, "z"))]
    settings = (system, field, point[0], point[1], plus_minus, length,
                None if T_pair is None else tuple(T_pair), distribution == "normal", int(seed),
                bool(exact), bool(demag))
    _language(lang)  # its samples' reasons are in English; an unknown lang is refused all the same
    report = _core.tolerance(system._values, system.separation == "dZ", field,
                             np.array(point, np.longdouble), plus_minus,
                             np.array([length], np.longdouble), materials, grades,
                             temperatures, T_pair, distribution == "normal",
                             bool(exact), int(seed), int(first), int(count), _threads(threads),
                             None, bool(keep_samples), limit_array, bool(demag))
    for warning in report["warnings"]:
        warnings.warn(warning, TemperatureWarning, stacklevel=2)
    result = Tolerance(report, settings)
    if first == 0 and count == samples:
        _warn_few_samples(result)
        _warn_past_hcj(result)
    return result


def _warn_few_samples(result: Tolerance) -> None:
    calculated = result.samples - result.failed_samples
    if calculated < _FEWEST_SAMPLES_FOR_OUTER_PERCENTILES:
        warnings.warn(f"{calculated} calculated samples are too few for p0.135 and p99.865 to "
                      "mean much: fewer than 10 lie beyond each (and one sample has std 0); "
                      f"give samples={_FEWEST_SAMPLES_FOR_OUTER_PERCENTILES} or more",
                      AccuracyWarning, stacklevel=3)


def _warn_past_hcj(result: Tolerance) -> None:
    d = result.demagnetisation
    if d is not None and d["samples_past_Hcj"] > 0:
        warnings.warn(f"{d['samples_past_Hcj']} of the {d['samples']} calculated samples have "
                      "volume past Hcj: those magnets will be partly demagnetised",
                      DemagnetisationWarning, stacklevel=3)


def combine_tolerance(parts: list[Tolerance], *, threads: int | None = None,
                      lang: str | None = None) -> Tolerance:
    """Joins partitions of one study (the same system, tolerances and seed, each with
    ``keep_samples=True``) that together cover samples [a, b) without gap or overlap, in any
    order, into the result of one ``tolerance`` call over them: the same bits."""
    parts = list(parts)
    if not parts:
        raise ValueError("no partitions to combine")
    settings = parts[0]._settings
    for part in parts:
        if part._block is None:
            raise ValueError("a partition was computed without keep_samples=True")
        other = part._settings
        if (other[0] != settings[0] or other[1:4] != settings[1:4] or other[5:] != settings[5:]
                or not np.array_equal(other[4], settings[4], equal_nan=True)):
            raise ValueError("the partitions come from different studies")
    system, field, x, z, plus_minus, length, T_pair, normal, seed, exact, demag = settings
    materials, grades, temperatures = _tolerance_materials(system)
    _language(lang)  # its samples' reasons are in English; an unknown lang is refused all the same
    report = _core.tolerance(system._values, system.separation == "dZ", field,
                             np.array([x, z], np.longdouble), plus_minus,
                             np.array([length], np.longdouble), materials, grades,
                             temperatures, None if T_pair is None else np.array(T_pair),
                             normal,
                             exact, seed, 0, 0, _threads(threads),
                             [part._block for part in parts], True, None, demag)
    result = Tolerance(report, settings)
    _warn_few_samples(result)
    _warn_past_hcj(result)
    return result

from .stack import Stack, StackBalance  # noqa: E402  (stacks of magnets: tovirel/stack.py)
__all__ += ["Stack", "StackBalance"]
