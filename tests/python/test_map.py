"""tovirel.field_map gives the command line's map: its rows, columns and, with
dtype=numpy.longdouble, every value bit for bit, the exact differences included."""

import csv
import io
import subprocess
import warnings

import numpy as np
import pytest

import tovirel
from conftest import CLI, all_bits

# The inputs, the grid and the physics: "exact", "real" or None (the fixed rules alone).
CASES = {
    "beside the rings, exact": ({"s": "2mm"}, ("0", "0.03", "4", "-0.03", "0.03", "5"), "exact"),
    "a repelling pair off the axis": ({"orient1": "down", "dZ": "0.03"},
                                      ("0.001", "0.02", "3", "-0.01", "0.04", "4"), None),
    "real magnets, into both": ({"s": "2mm", "Br1": "N42", "material2": "Br=1.2T,mur=1.1"},
                                ("0", "0.012", "3", "-0.006", "0.006", "3"), "real"),
}


@pytest.mark.parametrize("name", CASES)
def test_maps_equal_the_command_line(name):
    inputs, grid, physics = CASES[name]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tovirel.TovirelWarning)
        got = tovirel.field_map(tovirel.System(**inputs), grid[0], grid[1], int(grid[2]),
                                grid[3], grid[4], int(grid[5]), physics=physics,
                                dtype=np.longdouble)
    args = [text for key, value in inputs.items() for text in (f"--{key}", value)]
    run = subprocess.run([CLI, "map", *grid, *args, *([f"--{physics}"] if physics else [])],
                         capture_output=True, text=True, check=True)
    header, *rows = list(csv.reader(io.StringIO(run.stdout)))
    assert got.columns.tolist() == header and len(got) == len(rows)
    for column, cells in zip(header, zip(*rows)):
        if column == "error":
            assert got[column].tolist() == list(cells)
            continue
        expected = [np.longdouble(c) if c else np.longdouble("nan") for c in cells]
        assert all_bits(got[column].to_numpy()) == all_bits(expected), column
    pivot = got.pivot(index="z [m]", columns="x [m]", values="B12z [T]")
    assert pivot.shape == (int(grid[5]), int(grid[2]))


def test_a_map_refuses_negative_radii_and_short_axes():
    with pytest.raises(tovirel.InputError, match="not negative"):
        tovirel.field_map(tovirel.System(), "-1mm", "1mm", 3, 0, 1, 3)
    with pytest.raises(tovirel.InputError, match="nz must be a whole number, from 2"):
        tovirel.field_map(tovirel.System(), 0, 1, 3, 0, 1, 1)
