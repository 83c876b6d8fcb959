# Types of the tovirel package. Units: metres, tesla, newtons, degrees; every result is an
# 80-bit numpy.longdouble, bit for bit the Tovirel window's value for the same inputs.
from decimal import Decimal
from typing import Any, Literal, Mapping, NamedTuple, Sequence, overload

import numpy as np
import numpy.typing as npt

# A value for an input: a decimal text read like a window field ("." separator), a number
# (a float is its own binary value, not the text's), a Decimal (read by its text), or None.
Input = str | int | float | np.floating | np.integer | Decimal | None
# Points: a scalar or an array of numbers or texts, broadcast against each other.
Points = Input | Sequence[Any] | npt.NDArray[Any]
LongDoubles = npt.NDArray[np.longdouble]
# The type of the results: numpy.longdouble (the default) or numpy.float64 (rounded).
ResultType = (
    type[np.longdouble] | type[np.float64] | Literal["longdouble", "float64"] | np.dtype[Any]
)
# A table: a mapping of columns (dict, pandas DataFrame) or a list of rows (dicts).
Table = Mapping[Any, Any] | Sequence[Mapping[str, Any]]

__version__: str

class InputWarning(UserWarning):
    """A table's column that looks like a misspelt input, or missing cells left unreported."""

class AccuracyWarning(UserWarning):
    """The fixed rules are, or may be, off by more than 1 % at points or rows of a call (the
    command line's texts: the force judged against the exact force, the field estimated; with
    exact=True the measured differences)."""

class TemperatureWarning(UserWarning):
    """A magnet's temperature above its material's maximum working temperature."""

class Material(NamedTuple):
    grade: str | None  # "N42SH"; None for a user material
    Br: np.longdouble  # remanence used at 20 C, T
    Brmin: np.longdouble  # the datasheet's range, T
    Brmax: np.longdouble
    Hcj: np.longdouble | None  # minimum intrinsic coercivity at 20 C, A/m
    aBr: np.longdouble | None  # reversible temperature coefficient of Br, %/K
    aHcj: np.longdouble | None  # of Hcj, %/K
    Tmax: np.longdouble | None  # maximum working temperature, C
    mur: np.longdouble | None  # recoil permeability
    rho: np.longdouble | None  # density, kg/m^3
    Tc: np.longdouble | None = ...  # Curie temperature, C
    Tmin: np.longdouble | None = ...  # coldest temperature of the coefficients, C

# A material: a grade ("N42"), facts as text ("Br=1.25T,aBr=-0.11"), or a dict of facts (texts
# with units, or numbers in T, A/m, %/K, C, kg/m^3).
MaterialInput = str | Mapping[str, Input] | None

class System:
    """The inputs of one calculation, read and checked as the window's Calculate command does."""

    def __init__(
        self,
        *,
        D11: Input = ...,  # hole diameter of magnet 1, m (initial "0.01"; 0: solid cylinder)
        D12: Input = ...,  # outer diameter of magnet 1, m ("0.03")
        h1: Input = ...,  # height of magnet 1, m ("0.02")
        Br1: Input = ...,  # remanent induction of magnet 1, T ("0.9")
        orient1: Literal["up", "down", 1, -1] | None = ...,  # north pole of magnet 1 ("up")
        D21: Input = ...,  # hole diameter of magnet 2, m ("0.01")
        D22: Input = ...,  # outer diameter of magnet 2, m ("0.03")
        h2: Input = ...,  # height of magnet 2, m ("0.02")
        Br2: Input = ...,  # remanent induction of magnet 2, T ("0.9")
        s: Input = ...,  # gap between the facing faces, m ("0"); or
        dZ: Input = ...,  # distance between the centres, m
        material1: MaterialInput = ...,  # material of magnet 1, in place of Br1
        material2: MaterialInput = ...,  # material of magnet 2
        material: MaterialInput = ...,  # material of both magnets
        T1: Input = ...,  # temperature of magnet 1: "80C", "353.15K", or a number in C (20)
        T2: Input = ...,  # temperature of magnet 2
        T: Input = ...,  # temperature of both magnets
        lang: Literal["en", "ru"] | None = ...,  # messages (default TOVIREL_LANG, else "en")
    ) -> None: ...
    D11: np.longdouble
    D12: np.longdouble
    h1: np.longdouble
    Br1: np.longdouble
    Orient1: np.longdouble  # +1 north pole up, -1 down
    D21: np.longdouble
    D22: np.longdouble
    h2: np.longdouble
    Br2: np.longdouble
    s: np.longdouble
    dZ: np.longdouble
    notes: tuple[str, ...]  # one per grade given: "Br1 N42: typical remanence 1.30 T"
    m1: np.longdouble | None  # kg, from the material's density; None without one
    m2: np.longdouble | None
    @property
    def material1(self) -> Material | None: ...
    @property
    def material2(self) -> Material | None: ...
    @property
    def T1(self) -> np.longdouble: ...  # C
    @property
    def T2(self) -> np.longdouble: ...
    @property
    def orient1(self) -> Literal["up", "down"]: ...
    @property
    def separation(self) -> Literal["s", "dZ"]: ...
    def inputs(self) -> dict[str, Any]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

class ExactField(NamedTuple):
    B12x: Any  # T; numpy.longdouble or an array of them
    B12z: Any  # T
    B12: Any  # T
    Fi12: Any  # degrees, with the true pi

class Field(NamedTuple):
    B12x: Any  # radial induction, T, positive away from the axis
    B12z: Any  # axial induction, T, positive upward
    B12: Any  # magnitude, T
    Fi12: Any  # angle with +z toward the outward radius, degrees (-180 .. 180; 360: no field)
    exact: ExactField | None = ...
    suspect: Any = ...  # bool array like the points: the field may be off by more than 1 %

class Force(NamedTuple):
    F12: np.longdouble  # N, positive upward
    exact: np.longdouble

class Forces(NamedTuple):
    F12: LongDoubles
    exact: LongDoubles | None  # None with suspect=True alone
    suspect: npt.NDArray[np.bool_] | None = ...  # per row: the force is more than 1 % off

class Floating(NamedTuple):
    s: LongDoubles  # m, one element per balance
    dZ: LongDoubles  # m
    F12: LongDoubles  # N
    k: LongDoubles  # N/m, -dF12/ds; NaN where unknown
    f: LongDoubles  # Hz, NaN where k <= 0 (unstable)
    mass: np.longdouble  # kg floating: magnet 2 and a load given as a mass
    weight: np.longdouble  # N balanced

def float_height(
    system: System,
    start: Input,  # m, or a length text: "0", "20mm"
    stop: Input,
    *,
    var: Literal["s", "dZ"] = ...,
    load: str | None = ...,  # "50g", "0.2kg" (a mass) or "2N", "0.1kN" (a force)
    steps: int = ...,
    exact: bool = ...,
) -> Floating: ...

def field(
    system: System,
    x: Points = ...,  # radius, m (>= 0)
    z: Points = ...,  # height, m
    *,
    exact: bool = ...,
    threads: int | None = ...,
    dtype: ResultType = ...,
    lang: Literal["en", "ru"] | None = ...,  # messages: English, or the window's Russian
) -> Field: ...
@overload
def force(
    system: System, *, exact: Literal[False] = ..., dtype: ResultType = ...
) -> np.longdouble: ...  # numpy.float64 with dtype=numpy.float64
@overload
def force(system: System, *, exact: Literal[True], dtype: ResultType = ...) -> Force: ...
@overload
def forces(
    table: Table,
    *,
    exact: Literal[False] = ...,
    errors: Literal[False] = ...,
    suspect: Literal[False] = ...,
    threads: int | None = ...,
    dtype: ResultType = ...,
    lang: Literal["en", "ru"] | None = ...,  # messages: English, or the window's Russian
) -> LongDoubles: ...
@overload
def forces(
    table: Table,
    *,
    exact: Literal[True],
    errors: Literal[False] = ...,
    suspect: bool = ...,
    threads: int | None = ...,
    dtype: ResultType = ...,
    lang: Literal["en", "ru"] | None = ...,  # messages: English, or the window's Russian
) -> Forces: ...
@overload
def forces(
    table: Table,
    *,
    exact: bool = ...,
    errors: Literal[False] = ...,
    suspect: Literal[True],
    threads: int | None = ...,
    dtype: ResultType = ...,
    lang: Literal["en", "ru"] | None = ...,  # messages: English, or the window's Russian
) -> Forces: ...
@overload
def forces(
    table: Table,
    *,
    exact: Literal[False] = ...,
    errors: Literal[True],
    suspect: Literal[False] = ...,
    threads: int | None = ...,
    dtype: ResultType = ...,
    lang: Literal["en", "ru"] | None = ...,  # messages: English, or the window's Russian
) -> tuple[LongDoubles, list[str | None]]: ...
@overload
def forces(
    table: Table,
    *,
    exact: Literal[True],
    errors: Literal[True],
    suspect: bool = ...,
    threads: int | None = ...,
    dtype: ResultType = ...,
    lang: Literal["en", "ru"] | None = ...,  # messages: English, or the window's Russian
) -> tuple[Forces, list[str | None]]: ...
@overload
def forces(
    table: Table,
    *,
    exact: bool = ...,
    errors: Literal[True],
    suspect: Literal[True],
    threads: int | None = ...,
    dtype: ResultType = ...,
    lang: Literal["en", "ru"] | None = ...,  # messages: English, or the window's Russian
) -> tuple[Forces, list[str | None]]: ...

class DemagnetisationWarning(UserWarning):
    """Part of a magnet's volume is past its Hcj: it will be partly demagnetised."""

class MagnetDemagnetisation(NamedTuple):
    T: np.longdouble  # the magnet's temperature, C
    worst_H: np.longdouble | None  # the largest field opposing its magnetisation, A/m
    x: np.longdouble | None  # where it is: radius and height, m
    z: np.longdouble | None
    Hcj: np.longdouble | None  # at T, A/m; None without a material's Hcj
    share_past_Hcj: np.longdouble | None  # 0 .. 1 of its volume
    margin: np.longdouble | None  # Hcj - worst_H, A/m
    margin_percent: np.longdouble | None  # of Hcj
    permeance_coefficient: np.longdouble | None  # of the magnet alone
    note: str | None  # why a value is None

class Demagnetisation(NamedTuple):
    magnet1: MagnetDemagnetisation
    magnet2: MagnetDemagnetisation

def demagnetisation(system: System) -> Demagnetisation: ...

class Tolerance:
    """A tolerance study's statistics, worst-case corners and sensitivities (SI units)."""

    seed: int
    first: int
    samples: int
    failed_samples: int
    failures: list[tuple[str, int, int]]  # reason, samples, first sample
    nominal_error: str | None
    inputs: dict[str, tuple[np.longdouble, np.longdouble, np.longdouble]]  # nominal, -, +
    # "F12" (and "B12x", "B12z", "B12"): mean, std, p0.135, p5, p50, p95, p99.865, min, max,
    # nominal, first_order_std, sensitivities, lowest, highest, samples, histogram
    results: dict[str, dict[str, Any]]
    physics: Literal["exact", "fixed rules"]
    # per magnet: T_from, T_to (C, None without a material), Br_from, Br_to (T) at them
    magnets: list[dict[str, Any]]
    # with demag=True: samples, samples_past_Hcj, share_past_Hcj, magnet1, magnet2 (Hcj_from,
    # Hcj_to, samples_past_Hcj, largest_share_past_Hcj, margin), worst_sample; else None
    demagnetisation: dict[str, Any] | None
    columns: list[str]  # the columns of values: the results, then margin1 .. share2 with demag
    values: LongDoubles | None  # one row per sample, with keep_samples=True
    failed: npt.NDArray[np.bool_] | None
    def __getitem__(self, name: str) -> dict[str, Any]: ...

def tolerance(
    system: System,
    *,
    samples: int = ...,
    seed: int = ...,
    tolerances: Mapping[str, Input] | None = ...,  # input name or "length" -> +- deviation
    distribution: Literal["uniform", "normal"] = ...,
    T_range: Input | tuple[Input, Input] = ...,  # C, or texts with C or K
    exact: bool = ...,
    x: Input = ...,
    z: Input = ...,
    threads: int | None = ...,
    first: int = ...,
    count: int | None = ...,
    keep_samples: bool = ...,
    limit: Input | None = ...,  # the weakest F12 accepted: "50N", or N
    demag: bool = ...,  # each magnet's demagnetisation check in every sample
    lang: Literal["en", "ru"] | None = ...,
) -> Tolerance: ...
def combine_tolerance(
    parts: Sequence[Tolerance],
    *,
    threads: int | None = ...,
    lang: Literal["en", "ru"] | None = ...,
) -> Tolerance: ...

from .stack import Stack as Stack, StackBalance as StackBalance
