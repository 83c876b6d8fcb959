"""tovirel.sweep gives the command line's sweep: its columns, and with dtype=numpy.longdouble its
grid, results and grid stiffness bit for bit, failing points included."""

import csv
import io
import subprocess
import warnings

import numpy as np
import pytest

import tovirel
from conftest import CLI, all_bits

CASES = {
    # Overlapping magnets below s = 0: the grid k at s = 0 takes the point itself and the next.
    "the gap through overlap": ("s", {}, ("-0.012", "0.02", 9), {"x": "0.004", "z": "0.0005"}),
    "the centre distance of unequal magnets": (
        "dZ", {"D21": "0", "D22": "12mm", "h2": "5mm", "orient1": "down"},
        ("-50mm", "50mm", 12), {"x": "0.001"}),
    "the field point's radius": ("x", {"s": "2mm"}, ("0", "0.03", 7), {"z": "0.001"}),
    "the field point's height": ("z", {"dZ": "0.025"}, ("-0.04", "0.04", 5), {"x": "0.012"}),
    "exact, the gap through overlap": ("s", {}, ("-0.012", "0.02", 9),
                                       {"x": "0.004", "z": "0.0005", "exact": True}),
    "exact, the field point's radius": ("x", {"orient1": "down"}, ("0", "0.03", 4),
                                        {"z": "0.002", "exact": True}),
}


@pytest.mark.parametrize("name", CASES)
def test_sweeps_equal_the_command_line(name):
    var, inputs, (start, stop, n), point = CASES[name]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tovirel.TovirelWarning)
        got = tovirel.sweep(tovirel.System(**inputs), var, start, stop, n, dtype=np.longdouble,
                            **point)
        plain = tovirel.sweep(tovirel.System(**inputs), var, start, stop, n, **point)
    args = [text for key, value in {**inputs, **point}.items()
            for text in ((f"--{key}", value) if value is not True else (f"--{key}",))]
    run = subprocess.run([CLI, "sweep", var, start, stop, str(n), *args], capture_output=True,
                         text=True)
    header, *rows = list(csv.reader(io.StringIO(run.stdout)))
    assert got.columns.tolist() == header and len(got) == len(rows) == n
    for column, cells in zip(header, zip(*rows)):
        if column == "error":
            assert got[column].tolist() == list(cells)
            continue
        expected = [np.longdouble(c) if c else np.longdouble("nan") for c in cells]
        assert all_bits(got[column].to_numpy()) == all_bits(expected), column
        assert np.array_equal(plain[column], np.asarray(expected, np.float64), equal_nan=True)


def test_a_sweep_refuses_what_the_command_line_refuses():
    with pytest.raises(tovirel.InputError, match="n must be a whole number, from 1 to 100000"):
        tovirel.sweep(tovirel.System(), "s", 0, 1, 0)
    with pytest.raises(tovirel.InputError) as error:
        tovirel.sweep(tovirel.System(), "Br1", 0, 1, 3)
    assert error.value.input == "var"
