"""The Monte Carlo tolerance study: ``tolerance`` and ``combine_tolerance``."""

from __future__ import annotations

import warnings
from typing import Any

import numpy as np

from . import _checks, _core
from .errors import DemagnetisationWarning, InputError, SampleCountWarning, TemperatureWarning
from .systems import System

__all__ = ["Tolerance", "tolerance", "combine_tolerance"]

_INPUT_COUNT = len(_core.TOLERANCE_INPUTS)
_TOLERATED = {name: _core.TOLERANCE_INPUTS.index(name) for name in _core.TOLERATED_INPUTS}
# As the command line's --samples (cli/input/options.h): every sample's results are kept.
_MAX_TOLERANCE_SAMPLES = 10_000_000
# 10 / 0.00135: fewer leave fewer than 10 samples beyond p0.135 and p99.865 (studies/tolerance.h).
_FEWEST_SAMPLES_FOR_OUTER_PERCENTILES = 7408
_STATISTICS = ("nominal", "mean", "std", "p0.135", "p5", "p50", "p95", "p99.865", "min", "max")
_RESULT_UNITS = {"F12": "N", "B12x": "T", "B12z": "T", "B12": "T"}
_SAMPLE_UNITS = {"margin1": "A/m", "margin2": "A/m"}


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
    push), ``attract``, ``samples_beyond_limit``, ``share_beyond_limit`` and ``pass`` (at most
    0.135 % beyond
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

    def summary(self, dtype: Any = np.float64) -> Any:
        """The statistics as a DataFrame, one row per result ("F12 [N]", "B12z [T]", ...).

        Parameters
        ----------
        dtype : {numpy.float64, numpy.longdouble}, optional
            The values' type.

        Returns
        -------
        pandas.DataFrame
            Columns nominal, mean, std, p0.135, p5, p50, p95, p99.865, min, max (SI units,
            named in the index) and samples.
        """
        import pandas
        chosen = _checks.result_type(dtype)
        rows = {}
        for name, result in self.results.items():
            row = {key: _checks.as_type(np.longdouble(result[key]), chosen)[()]
                   for key in _STATISTICS}
            row["samples"] = result["samples"]
            rows[f"{name} [{_RESULT_UNITS[name]}]"] = row
        return pandas.DataFrame.from_dict(rows, orient="index")

    def sensitivities(self, dtype: Any = np.float64) -> Any:
        """The sensitivities as a DataFrame: one row per result and input, the largest change
        first within a result.

        Returns
        -------
        pandas.DataFrame
            Columns result, input, change (over the input's whole tolerance, in the result's
            unit), variance_share, one_sided, error.
        """
        import pandas
        chosen = _checks.result_type(dtype)
        rows = []
        for name, result in self.results.items():
            for entry in result["sensitivities"]:
                row = {"result": f"{name} [{_RESULT_UNITS[name]}]", **entry}
                for key in ("change", "variance_share"):
                    if row.get(key) is not None:
                        row[key] = _checks.as_type(np.longdouble(row[key]), chosen)[()]
                rows.append(row)
        return pandas.DataFrame(rows)

    def to_frame(self, dtype: Any = np.float64) -> Any:
        """Every sample's results (kept with ``keep_samples=True``) as a DataFrame.

        Returns
        -------
        pandas.DataFrame
            One row per sample (indexed by its number), a column per result with its unit,
            and ``failed``.

        Raises
        ------
        InputError
            The study was run without ``keep_samples=True``.
        """
        import pandas
        if self.values is None:
            raise InputError("the samples were not kept: run the study with keep_samples=True",
                             input="keep_samples")
        chosen = _checks.result_type(dtype)
        names = [f"{c} [{_RESULT_UNITS.get(c, _SAMPLE_UNITS.get(c, ''))}]".replace(" []", "")
                 for c in self.columns]
        frame = pandas.DataFrame(_checks.as_type(self.values, chosen), columns=names,
                                 index=pandas.RangeIndex(self.first, self.first + len(self.values),
                                                         name="sample"))
        frame["failed"] = np.asarray(self.failed, bool)
        return frame

    def plot(self, result: str = "F12", ax: Any = None) -> Any:
        """Draws the histogram of ``result`` with its percentiles and the nominal value.

        Parameters
        ----------
        result : str, optional
            "F12", or with a field point "B12x", "B12z", "B12".
        ax : matplotlib.axes.Axes, optional
            Where to draw (default: a new figure); matplotlib is imported only here.

        Returns
        -------
        matplotlib.axes.Axes
        """
        from .display import plot_tolerance
        return plot_tolerance(self, result, ax)

    def _repr_html_(self) -> str:
        return (f"<p><b>Tolerance</b>: {self.samples} samples from {self.first}, seed "
                f"{self.seed}, {self.failed_samples} failed, {self.physics}</p>"
                + self.summary().to_html())

    def __repr__(self) -> str:
        return (f"<tovirel.Tolerance: samples {self.first}..{self.first + self.samples}, seed "
                f"{self.seed}, {self.failed_samples} failed, {self.physics}>")


def _deviations(tolerances: dict[str, Any] | None) -> tuple[np.ndarray, np.longdouble]:
    plus_minus = np.full(_INPUT_COUNT, np.nan, dtype=np.longdouble)
    length = np.longdouble("0.0001")
    for name, value in (tolerances or {}).items():
        if name != "length" and name not in _TOLERATED:
            raise InputError(f"tolerances: {name!r} is not one of length, "
                             + ", ".join(_TOLERATED))
        if isinstance(value, str) and value.strip()[:1].isalpha():
            raise InputError(f"tolerances: {name}: {value!r} is not a deviation such as "
                             "'0.1mm' or '20mT'")
        number = _checks.as_numbers(value, "D11" if name == "length" else name)
        if number.shape != ():
            raise InputError(f"tolerances: {name}: one deviation, not an array")
        if not (number >= 0 and np.isfinite(number)):
            raise InputError(f"tolerances: {name}: the deviation must be a finite number, "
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
        raise InputError("T_range is a temperature or a pair (from, to)")
    read = []
    for t in pair:
        if isinstance(t, bool) or not isinstance(t, (str, int, float, np.integer, np.floating)):
            raise InputError(f"T_range: {t!r} is not a temperature: give a text such as '80C' "
                             "or a number in C")
        try:
            read.append(_core.read_temperature(t) if isinstance(t, str) else np.longdouble(t))
        except ValueError as error:
            raise InputError(f"T_range: {error}") from None
    if np.isnan(read[0]) or np.isnan(read[1]):
        raise InputError("T_range: NaN is not a temperature")
    if not read[0] <= read[1]:
        raise InputError("T_range goes down: give the lower temperature first")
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
    ``z`` is given, the field there. The draws depend only on (seed, sample, input), so the
    same seed gives the same bits on any number of threads, and partitions [first, first +
    count) with ``keep_samples=True`` join with ``combine_tolerance`` into the bits of one run.

    Parameters
    ----------
    system : System
        The nominal magnets. A magnet with a material (a grade) varies its remanence over the
        material's Brmin..Brmax unless a deviation is given; a bare remanence only when given.
    samples, seed : int, optional
        The study's number of samples and its seed.
    tolerances : dict, optional
        Input names (D11 D12 h1 D21 D22 h2, s or dZ as the system was given, Br1 Br2) to +-
        deviations (texts with units, "0.05mm", "20mT", or numbers in m and T); ``"length"``
        sets every length's default, +-0.1 mm; 0 keeps an input fixed. A gap's and a hole's
        interval stops at 0.
    distribution : {"uniform", "normal"}, optional
        The draws' distribution (normal: limits at 3 sigma).
    T_range : str, number or pair, optional
        Both magnets' temperatures drawn in this range ("80C", or ("20C", "80C"); numbers in C).
    exact : bool, optional
        The exact physics (default) or the fixed rules.
    x, z : str or number, optional
        A point whose field each sample calculates too.
    threads : int, optional
        The most threads to use; the results do not depend on it.
    first, count : int, optional
        The partition of samples calculated (``count`` defaults to ``samples - first``; at
        most 10 million a call).
    keep_samples : bool, optional
        Keep every sample's results (``values``, ``to_frame()``), which ``combine_tolerance``
        needs.
    limit : str or number, optional
        The weakest F12 accepted ("50N"), counted in the nominal force's direction.
    demag : bool, optional
        Each magnet's demagnetisation check in every sample (``tolerance --demag``).
    lang : {"en", "ru"}, optional
        Checked; the samples' reasons are in English.

    Returns
    -------
    Tolerance
        ``summary()`` and ``sensitivities()`` as DataFrames; ``results`` the command line's
        JSON members as dicts.

    Raises
    ------
    InputError
        An unusable tolerance, partition or limit; a magnet without Hcj with ``demag``; a
        statistic beyond the largest number (a tolerance too wide).

    Warns
    -----
    SampleCountWarning
        A whole study of fewer than 7408 calculated samples.
    TemperatureWarning
        A T_range reaching outside a material's working range.
    DemagnetisationWarning
        With ``demag``, samples with volume past Hcj.

    Examples
    --------
    >>> study = tovirel.tolerance(tovirel.System(s="1mm"), samples=10000, seed=1,
    ...                           tolerances={"length": "0.05mm"})
    >>> list(study.summary().columns)[:4]
    ['nominal', 'mean', 'std', 'p0.135']
    >>> study.summary().index.tolist()
    ['F12 [N]']
    """
    if distribution not in ("uniform", "normal"):
        raise InputError(f"distribution must be 'uniform' or 'normal', not {distribution!r}")
    _checks.system(system, "tolerance")
    samples, seed, first = (_checks.whole_number(value, name) for name, value in
                            (("samples", samples), ("seed", seed), ("first", first)))
    count = _checks.whole_number(samples - first if count is None else count, "count")
    if count == 0 and not keep_samples:
        raise InputError("no samples to calculate: give samples > first, or count > 0")
    if first + count > samples:
        raise InputError(f"the partition first={first}, count={count} does not lie within the "
                         f"{samples} samples: first + count must be at most samples")
    if count > _MAX_TOLERANCE_SAMPLES:
        raise InputError(f"count={count}: one call calculates at most "
                         f"{_MAX_TOLERANCE_SAMPLES} samples, as the command line; run more in "
                         "partitions and combine them with combine_tolerance")
    limit_array = None
    if limit is not None:
        if isinstance(limit, str):
            mass, force = _core.read_load(limit)
            if mass != 0:
                raise InputError(f"limit: {limit!r} is a mass: give a force such as '50N'")
            limit_value = np.array(force, np.longdouble)
        else:
            limit_value = _checks.as_numbers(limit, "limit")
        if limit_value.shape != () or not np.isfinite(limit_value):
            raise InputError(f"limit: {limit!r} is not one finite force")
        limit_array = np.array([limit_value[()]], np.longdouble)
    plus_minus, length = _deviations(tolerances)
    if not np.isnan(plus_minus[_TOLERATED["dZ" if system.separation == "s" else "s"]]):
        raise InputError(f"tolerances: the system's separation is {system.separation}: give its "
                         "tolerance under that name")
    materials, grades, temperatures = _tolerance_materials(system)
    T_pair = None if T_range is None else _temperature_range(T_range)
    field = x is not None or z is not None
    point = [_checks.as_numbers(0 if v is None else v, name)[()]
             for v, name in ((x, "x"), (z, "z"))]
    settings = (system, field, point[0], point[1], plus_minus, length,
                None if T_pair is None else tuple(T_pair), distribution == "normal", int(seed),
                bool(exact), bool(demag))
    _checks.language(lang)  # the samples' reasons are in English; an unknown lang is refused
    report = _run(system=system._values, centre_distance=system.separation == "dZ",
                  field=field, point=np.array(point, np.longdouble), plus_minus=plus_minus,
                  length=np.array([length], np.longdouble), materials=materials, grades=grades,
                  temperatures=temperatures, temperature_range=T_pair,
                  normal=distribution == "normal", exact=bool(exact), seed=int(seed),
                  first=int(first), count=int(count), threads=_checks.threads(threads),
                  blocks=None, keep=bool(keep_samples), limit=limit_array, demag=bool(demag))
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
                      SampleCountWarning, stacklevel=3)


def _warn_past_hcj(result: Tolerance) -> None:
    d = result.demagnetisation
    if d is not None and d["samples_past_Hcj"] > 0:
        warnings.warn(f"{d['samples_past_Hcj']} of the {d['samples']} calculated samples have "
                      "volume past Hcj: those magnets will be partly demagnetised",
                      DemagnetisationWarning, stacklevel=3)


def combine_tolerance(parts: list[Tolerance], *, threads: int | None = None,
                      lang: str | None = None) -> Tolerance:
    """Joins partitions of one study into the result of one ``tolerance`` call over them.

    Parameters
    ----------
    parts : list of Tolerance
        Partitions of the same system, tolerances and seed, each with ``keep_samples=True``,
        that together cover samples [a, b) without gap or overlap, in any order.
    threads : int, optional
        The most threads to use.
    lang : {"en", "ru"}, optional
        Checked; the samples' reasons are in English.

    Returns
    -------
    Tolerance
        The same bits as one run over the samples.

    Examples
    --------
    >>> pair = tovirel.System(s="1mm")
    >>> parts = [tovirel.tolerance(pair, samples=200, first=f, count=100, keep_samples=True)
    ...          for f in (100, 0)]
    >>> whole = tovirel.combine_tolerance(parts)
    >>> whole.samples, float(whole["F12"]["mean"]) == float(
    ...     tovirel.tolerance(pair, samples=200)["F12"]["mean"])
    (200, True)
    """
    parts = list(parts)
    if not parts:
        raise InputError("no partitions to combine")
    settings = parts[0]._settings
    for part in parts:
        if part._block is None:
            raise InputError("a partition was computed without keep_samples=True")
        other = part._settings
        if (other[0] != settings[0] or other[1:4] != settings[1:4] or other[5:] != settings[5:]
                or not np.array_equal(other[4], settings[4], equal_nan=True)):
            raise InputError("the partitions come from different studies")
    system, field, x, z, plus_minus, length, T_pair, normal, seed, exact, demag = settings
    materials, grades, temperatures = _tolerance_materials(system)
    _checks.language(lang)  # the samples' reasons are in English; an unknown lang is refused
    report = _run(system=system._values, centre_distance=system.separation == "dZ",
                  field=field, point=np.array([x, z], np.longdouble), plus_minus=plus_minus,
                  length=np.array([length], np.longdouble), materials=materials, grades=grades,
                  temperatures=temperatures,
                  temperature_range=None if T_pair is None else np.array(T_pair),
                  normal=normal, exact=exact, seed=seed, first=0, count=0,
                  threads=_checks.threads(threads), blocks=[part._block for part in parts],
                  keep=True, limit=None, demag=demag)
    result = Tolerance(report, settings)
    _warn_few_samples(result)
    _warn_past_hcj(result)
    return result



def _run(**arguments: Any) -> dict[str, Any]:
    try:
        return _core.tolerance(**arguments)
    except FloatingPointError:
        raise
    except ValueError as error:
        raise InputError(str(error), input="tolerances") from None
