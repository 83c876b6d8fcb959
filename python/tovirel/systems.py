"""The inputs of a calculation: ``System`` (two magnets and their distance) and ``Material``."""

from __future__ import annotations

import warnings
from typing import Any, NamedTuple

import numpy as np

from . import _checks, _core
from .errors import InputError, TemperatureWarning

__all__ = ["System", "Material"]

_MEMBERS = ("D11", "D12", "h1", "Br1", "Orient1", "D21", "D22", "h2", "Br2", "s", "dZ")
_INPUTS = _core.INPUT_NAMES  # D11 D12 h1 Br1 orient1 D21 D22 h2 Br2 s dZ
_MATERIAL_COLUMNS = _core.MATERIAL_COLUMNS  # material1 material2 T1 T2 material T
_NAMES = (*_INPUTS, *_MATERIAL_COLUMNS, "material1", "material2", "T1", "T2")

class Material(NamedTuple):
    """A magnet's material, read-only: its grade and datasheet facts at 20 C.

    Attributes
    ----------
    grade : str or None
        The grade ("N42"), None for a user material.
    Br, Brmin, Brmax : numpy.longdouble
        The remanence used at 20 C and its range (T).
    Hcj : numpy.longdouble or None
        The minimum intrinsic coercivity (A/m).
    aBr, aHcj : numpy.longdouble or None
        The reversible temperature coefficients (%/K).
    Tmax : numpy.longdouble or None
        The maximum working temperature (C).
    mur : numpy.longdouble or None
        The recoil permeability.
    rho : numpy.longdouble or None
        The density (kg/m^3).
    Tc, Tmin : numpy.longdouble or None
        The Curie temperature and the coldest temperature its coefficients are quoted for (C).

    Values are None where the material does not give them; the grades' facts come from
    manufacturers' datasheets (typical values).

    Examples
    --------
    >>> n42 = tovirel.System(Br1="N42").material1
    >>> n42.grade, float(n42.Hcj), float(n42.aBr)
    ('N42', 955000.0, -0.12)
    """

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




def _both(name: str, both: Any, one: Any, two: Any) -> tuple[Any, Any, str | None]:
    """`both` for magnets 1 and 2 (``T`` for ``T1`` and ``T2``), refused beside either."""
    if both is None:
        return one, two, None
    for single, value in ((f"{name}1", one), (f"{name}2", two)):
        if value is not None:
            raise InputError(f"{name} and {single} exclude each other: {name} sets both magnets",
                             input=single)
    return both, both, name


class System:
    """The inputs of one calculation, read and checked as the window's Calculate command does.

    Every input is optional, keyword-only, and defaults to the window's initial value. A value
    is a text read as the command line reads its options (a number with "." as the decimal
    separator and an optional unit: ``"30mm"``, ``"1.2in"``, ``"1300 mT"``; for Br1 and Br2
    also a grade, ``"N42"``), an int, a float, a numpy number (``numpy.longdouble`` keeps its
    80 bits) or a ``decimal.Decimal`` (read by its text); None means not given. The texts give
    the window's bits: the float 0.01 is a different binary value from the text "0.01".

    Parameters
    ----------
    D11, D21 : str or number, optional
        Hole diameter of magnet 1, 2 in m (0: a solid magnet); initial "0.01".
    D12, D22 : str or number, optional
        Outer diameter of magnet 1, 2 in m; initial "0.03".
    h1, h2 : str or number, optional
        Height of magnet 1, 2 in m; initial "0.02".
    Br1, Br2 : str or number, optional
        Remanent induction of magnet 1, 2 in T, or a grade; initial "0.9".
    orient1 : {"up", "down", 1, -1}, optional
        Magnet 1's north pole; initial "up". Magnet 2 points up.
    s : str or number, optional
        Gap from the top face of magnet 1 to the bottom face of magnet 2 in m; initial "0".
    dZ : str or number, optional
        Distance between the magnets' centres in m, in place of ``s`` (give at most one).
    material1, material2, material : str or dict, optional
        Magnet 1's, 2's or both magnets' material in place of Br: a grade ("N42"), a text of
        facts ("Br=1.25T,Hcj=900kA/m,aBr=-0.11,aHcj=-0.6,rho=7.5g/cm3") or a dict of them
        ({"Br": "1.25T", "aBr": -0.11}; numbers in T, A/m, %/K, C, kg/m^3). The keys are those
        of ``tovirel-cli --material1``: Br (or Brmin and Brmax), Hcj, aBr, aHcj, Tmax, Tc, Tmin,
        mur and rho. The remanence at T is Br20 * (1 + aBr / 100 * (T - 20)).
    T1, T2, T : str or number, optional
        Magnet 1's, 2's or both magnets' temperature: a text with C or K ("80C", "353.15K") or
        a number in C; 20 C unless given. Only for a magnet with a material.
    lang : {"en", "ru"}, optional
        The messages' language (default: ``TOVIREL_LANG``, else English).

    Attributes
    ----------
    D11, D12, h1, Br1, Orient1, D21, D22, h2, Br2, s, dZ : numpy.longdouble
        The values as stored, all 80 bits (``Orient1`` is +1 or -1; Br the remanence used).
    orient1 : str
        "up" or "down".
    separation : str
        The one of "s" and "dZ" that was given.
    material1, material2 : Material or None
        The magnets' materials (None for a bare remanence).
    T1, T2 : numpy.longdouble
        The magnets' temperatures in C.
    m1, m2 : numpy.longdouble or None
        The magnets' masses in kg, density times volume with the true pi; None without a
        known density.
    notes : tuple of str
        One note per grade or material read ("Br1 N42: typical remanence 1.30 T").

    Raises
    ------
    InputError
        A text that is not a number, a failed check ("D12 must be greater than D11 = 0.03 m";
        with ``lang="ru"`` the window's Russian text), both a material and Br, a temperature
        for a magnet without a material or one it cannot take (at or above its Curie
        temperature; where Br or Hcj would reach 0). ``InputError`` is a ``ValueError``.
    TypeError
        A value of another type.
    FloatingPointError
        A floating-point fault, with the window's message (a huge distance may overflow).

    Warns
    -----
    TemperatureWarning
        A temperature above the material's maximum working temperature, or below the coldest
        one its coefficients are quoted for.

    Notes
    -----
    Frame: the origin lies on the axis midway between the top face of magnet 1 and the bottom
    face of magnet 2; magnet 1 spans heights -(s/2 + h1) .. -s/2, magnet 2 s/2 .. s/2 + h2,
    and dZ = s + h1/2 + h2/2. Systems compare equal when their values are the same bits; they
    pickle exactly, and ``System(**system.inputs()) == system``.

    Examples
    --------
    >>> pair = tovirel.System(s="1mm", orient1="down")
    >>> float(pair.dZ)
    0.021
    >>> tovirel.System(Br1="N42", T1="80C").notes[0]
    'Br1 N42 at 80 C: remanence 1.2064 T'
    >>> tovirel.System(D12="5mm")
    Traceback (most recent call last):
    ...
    tovirel.errors.InputError: D12 must be greater than D11 = 0.01 m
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
         masses) = _read(given, _checks.language(lang), materials)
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
        """Magnet 1's north pole: "up" or "down"."""
        return "up" if self._values[4] > 0 else "down"

    @property
    def separation(self) -> str:
        """The one of "s" and "dZ" that was given."""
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

    def _repr_html_(self) -> str:
        from .display import system_html
        return system_html(self)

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



def _read(given: dict, lang: str, materials: dict) -> tuple:
    try:
        return _core.read_system_with_notes(given, lang, materials)
    except FloatingPointError:
        raise
    except ValueError as error:
        raise _checks.input_error(error, _NAMES) from None


def _material_html(material: Material) -> str:
    from .display import material_html
    return material_html(material)


Material._repr_html_ = _material_html  # type: ignore[attr-defined]
