"""tovirel.solve gives the command line's solve: the same columns and, with
dtype=numpy.longdouble, the same roots, peaks and balances bit for bit."""

import csv
import io
import subprocess
import warnings

import numpy as np
import pytest

import tovirel
from conftest import CLI, all_bits

FLOATING = {"orient1": "down", "D11": "0", "D12": "20mm", "h1": "10mm", "Br1": "N42",
            "D21": "0", "D22": "10mm", "h2": "5mm", "Br2": "N42"}

CASES = {
    "a force along the gap": ("s", {}, {"F12": "-10"}, ["--F12", "-10"], ("0", "50mm")),
    "exact roots of a nested pair along dZ": (
        "dZ", {"D21": "0", "D22": "8mm", "orient1": "down"}, {"F12": "5", "exact": True},
        ["--F12", "5", "--exact"], ("-40mm", "40mm")),
    "peaks of the exact force": ("s", {"orient1": "down"}, {"peak": True, "exact": True},
                                 ["--peak", "--exact"], ("0", "50mm")),
    "fixed-rule peaks on a coarse grid": ("dZ", {}, {"peak": True, "steps": 50},
                                          ["--peak", "--steps", "50"], ("-60mm", "60mm")),
    "a floating magnet with a load": ("s", FLOATING, {"float": True, "load": "5g"},
                                      ["--float", "--load", "5g"], ("0", "100mm")),
}


def cli_solve(var, inputs, flags, ends):
    args = [text for name, value in inputs.items() for text in (f"--{name}", value)]
    run = subprocess.run([CLI, "solve", var, *flags, "--from", ends[0], "--to", ends[1], *args],
                         capture_output=True, text=True, check=True)
    return list(csv.reader(io.StringIO(run.stdout)))


@pytest.mark.parametrize("name", CASES)
def test_solutions_equal_the_command_line(name):
    var, inputs, keywords, flags, ends = CASES[name]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tovirel.TovirelWarning)
        got = tovirel.solve(var, start=ends[0], stop=ends[1], system=tovirel.System(**inputs),
                            dtype=np.longdouble, **keywords)
        plain = tovirel.solve(var, start=ends[0], stop=ends[1],
                              system=tovirel.System(**inputs), **keywords)
    header, *rows = cli_solve(var, inputs, flags, ends)
    assert got.columns.tolist() == header and len(rows) == len(got) > 0
    for column, cells in zip(header, zip(*rows)):
        if column == "peak":
            assert got[column].tolist() == list(cells)
            continue
        expected = [np.longdouble(c) if c else np.longdouble("nan") for c in cells]
        assert all_bits(got[column].to_numpy()) == all_bits(expected), column
        assert plain[column].dtype == np.float64
        assert np.array_equal(plain[column], np.asarray(expected, np.float64), equal_nan=True)


def test_refusals_and_missing_solutions():
    system = tovirel.System()
    with pytest.raises(tovirel.InputError, match="give F12"):
        tovirel.solve("s", start="0", stop="1", system=system)
    with pytest.raises(tovirel.InputError, match="start must be below stop"):
        tovirel.solve("s", F12=1, start="1", stop="0", system=system)
    with pytest.raises(tovirel.InputError) as error:
        tovirel.solve("s", F12=1, start="-10mm", stop="-5mm", system=system)
    assert error.value.input == "s" and "all 1001 grid points fail" in str(error.value)
    with pytest.warns(tovirel.TovirelWarning, match="F12 = 1000 N nowhere"):
        nowhere = tovirel.solve("s", F12=1000, start="0", stop="50mm", system=system)
    assert len(nowhere) == 0 and nowhere.columns.tolist() == ["s [m]", "dZ [m]", "F12 [N]",
                                                              "k [N/m]"]
