"""Accuracy warnings: the command line's findings and texts, one AccuracyWarning a call, and the
points and rows concerned marked in the results."""

import subprocess
import warnings

import numpy as np
import pytest
import tovirel

from conftest import CLI, split

NESTED = {"D11": "20mm", "D12": "40mm", "h1": "10mm", "D21": "6mm", "D22": "19.9mm",
          "h2": "10mm", "dZ": "3mm"}  # a ring in the other's hole, sheets 0.05 mm apart
# name -> inputs, field point (x, z)
CASES = {
    "nested near-equal radii": (NESTED, ("0", "0")),
    "touching rings": ({}, ("0", "0")),
    "rings 2 mm apart (within 1 %, once a false alarm)": ({"s": "0.002"}, ("0", "0")),
    "rings 10 mm apart, 8 mm above them": ({"s": "0.01"}, ("0.008", "0.03")),
    "0.1 mm outside a sheet": ({"s": "0.005"}, ("0.0151", "0.01")),
    "rings 100 m apart": ({"s": "100"}, ("0", "0")),
    "opposed rings, midway between them": ({"s": "0.01", "orient1": "down"}, ("0", "0")),
    "opposed rings, 1 km up the axis": ({"s": "0.01", "orient1": "down"}, ("0", "1000")),
}


def warned_lines(call) -> list[str]:
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        call()
    assert len(caught) <= 1  # once per call
    assert all(w.category is tovirel.AccuracyWarning for w in caught)
    return [line for w in caught for line in str(w.message).split("\n")]


def cli_lines(args: list[str]) -> list[str]:
    run = subprocess.run([CLI, *args], capture_output=True, text=True, check=True)
    return [line.removeprefix("tovirel-cli: ").removeprefix("warning: ").removeprefix("note: ")
            .replace("--exact", "exact=True") for line in run.stderr.splitlines()]


@pytest.mark.parametrize("exact", [False, True])
@pytest.mark.parametrize("name", CASES)
def test_field_and_force_warn_as_the_command_line_does(name, exact):
    inputs, (x, z) = CASES[name]
    system = tovirel.System(**inputs)
    options = [text for key, value in inputs.items() for text in (f"--{key}", value)]
    expected = cli_lines(["point", *options, "--x", x, "--z", z] + (["--exact"] if exact else []))
    fields = []
    lines = (warned_lines(lambda: fields.append(tovirel.field(system, x, z, exact=exact, dtype=np.longdouble)))
             + warned_lines(lambda: tovirel.force(system, exact=exact, dtype=np.longdouble)))
    assert lines == expected
    assert fields[0].suspect == any(line.startswith(("the field point", "the field is weak"))
                                for line in expected)


def test_forces_count_the_rows_as_a_batch_does():
    rows = [dict(inputs) for inputs, _ in CASES.values()]
    names = sorted({name for row in rows for name in row} - {"s", "dZ"})
    for row in rows:  # a batch needs every column; s and dZ go in as dZ
        row.setdefault("dZ", str(tovirel.System(**row).dZ))
        row.pop("s", None)
        for name in names:
            row.setdefault(name, tovirel.System().inputs()[name].__str__())
    csv = ",".join([*names, "dZ"]) + "\n" + "".join(
        ",".join(row[name] for name in [*names, "dZ"]) + "\n" for row in rows)
    run = subprocess.run([CLI, "batch", "-"], input=csv, capture_output=True, text=True,
                         check=True)
    expected = [line.removeprefix("tovirel-cli: warning: ").replace("--exact", "exact=True")
                for line in run.stderr.splitlines() if "force" in line]
    result = []
    assert warned_lines(lambda: result.append(tovirel.forces(rows, dtype=np.longdouble))) == expected
    assert result[0].suspect.tolist() == [True, True, False, False, False, True, False, False]
    assert not result[0].exact


def test_forces_are_judged_against_the_exact_force():
    # The window's rings touching (3.77 % off), 2 mm and 5 mm apart (0.041 % and 0.020 %, which
    # the geometric estimate warned of) and 20 m apart (1.14 %).
    table = {"s": ["0", "0.002", "0.005", "20"]}
    for exact in (False, True):
        with pytest.warns(tovirel.AccuracyWarning) as warned:
            result = tovirel.forces(table, exact=exact, dtype=np.longdouble)
        assert result.suspect.tolist() == [True, False, False, True]
        lines = str(warned[0].message).split("\n")
        assert len(lines) == 2
        if not exact:
            assert lines[0].startswith("at 1 of 4 rows a current sheet of magnet 2 passes")
            assert lines[0].endswith("the fixed-rule force is off by up to 0.0377 (relative, measured "
                                     "against the exact force); exact=True gives the exact force")
            assert lines[1].startswith("at 1 of 4 rows the magnets are far apart")
            assert "off by up to 0.0114 (relative, measured" in lines[1]
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        for s in ("0.002", "0.005"):
            tovirel.force(tovirel.System(s=s), dtype=np.longdouble).F12
            tovirel.force(tovirel.System(s=s), exact=True, dtype=np.longdouble)


def test_marks_follow_the_points_and_rows():
    system = tovirel.System(s="0.005")
    # 0.1 mm outside magnet 2's outer sheet, and 8 mm off the axis above the rings.
    x = np.array([["0.0151", "0.008"], ["0.008", "0.0151"]])
    z = np.array([["0.01", "0.03"], ["0.03", "0.01"]])
    with pytest.warns(tovirel.AccuracyWarning, match="^at 2 of 4 points the field point lies "):
        field = tovirel.field(system, x, z, dtype=np.float64)
    assert field.suspect.tolist() == [[True, False], [False, True]]
    # A call without findings warns nothing.
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert not tovirel.field(system, "0.008", "0.03", dtype=np.longdouble).suspect
        assert not tovirel.forces({"s": ["0.01", "0.02"]}, exact=True, dtype=np.longdouble).suspect.any()


def test_rows_without_a_force_are_neither_judged_nor_marked():
    table = {"s": ["0", None, "0.01", "1 parsec"], **{k: [v] * 4 for k, v in NESTED.items()
                                                      if k != "dZ"}}
    with pytest.warns(tovirel.TovirelWarning) as caught:
        result, messages = split(tovirel.forces(table, exact=True, dtype=np.longdouble), exact=True)
    warned = [w for w in caught if w.category is tovirel.AccuracyWarning]
    assert [m is None for m in messages] == [True, False, True, False]
    assert result.suspect.tolist() == [True, False, False, False]
    assert str(warned[0].message).startswith(
        "at 1 of 4 rows a current sheet of magnet 2 passes within a node spacing")
    assert str(warned[0].message).endswith("differs from the exact force by up to -0.0503 "
                                           "(relative)")
