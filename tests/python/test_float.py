"""The floating height of a levitated magnet: the same balances and bits as the command line's
solve --float, magnet masses from the materials' densities, and the errors."""

import csv
import io
import math
import pickle
import subprocess

import numpy as np
import pytest
import tovirel

from conftest import CLI, bits

# A small N42 disc over a larger one whose north pole points down: they repel.
INPUTS = {"orient1": "down", "D11": "0", "D12": "20mm", "h1": "10mm", "Br1": "N42", "D21": "0",
          "D22": "10mm", "h2": "5mm", "Br2": "N42"}
# The small magnet inside a ring's hole: three balances, the middle one unstable.
NESTED = {"D11": "0.02", "D12": "0.04", "h1": "0.01", "Br1": "N42", "D21": "0", "D22": "0.01",
          "h2": "0.01", "Br2": "N42"}


def cli_float(inputs: dict, var: str, start: str, stop: str, more: list[str]) -> list[dict]:
    args = [CLI, "solve", var, "--float", "--from", start, "--to", stop, *more]
    args += [text for name, value in inputs.items() for text in (f"--{name}", value)]
    run = subprocess.run(args, capture_output=True, text=True, check=True)
    return list(csv.DictReader(io.StringIO(run.stdout)))


def cell(text: str) -> np.longdouble:
    return np.longdouble(text) if text else np.longdouble("nan")


@pytest.mark.parametrize("inputs, var, start, stop, load, exact", [
    (INPUTS, "s", "0", "100mm", None, False),
    (INPUTS, "s", "0", "0.1", "5g", True),
    (INPUTS, "s", "0", "0.1", "0.02N", False),
    (NESTED, "dZ", "-30mm", "30mm", None, False),
    ({"orient1": "down", "material1": "N42", "material2": "Br=1.2T,rho=7.4g/cm3"}, "s", "0",
     "0.1", "1g", False),
])
def test_balances_equal_the_command_line(inputs, var, start, stop, load, exact):
    more = (["--load", load] if load else []) + (["--exact"] if exact else [])
    rows = cli_float(inputs, var, start, stop, more)
    got = tovirel.float_height(tovirel.System(**inputs), start, stop, var=var, load=load,
                               exact=exact, dtype=np.longdouble)
    assert len(rows) == len(got.s) >= 1
    other = "dZ" if var == "s" else "s"
    prefix = "exact " if exact else ""
    for i, row in enumerate(rows):
        assert bits(getattr(got, var)[i]) == bits(cell(row[f"{var} [m]"]))
        assert bits(getattr(got, other)[i]) == bits(cell(row[f"{other} [m]"]))
        assert bits(got.F12[i]) == bits(cell(row[f"{prefix}F12 [N]"]))
        assert bits(got.k[i]) == bits(cell(row[f"{prefix}k [N/m]"]))
        assert bits(got.f[i]) == bits(cell(row["f [Hz]"]))
        assert bits(got.mass) == bits(cell(row["m [kg]"]))
    # The frequency only where the balance is stable.
    assert [math.isnan(f) for f in got.f] == [not k > 0 for k in got.k]


def test_masses_from_the_materials_densities():
    system = tovirel.System(**INPUTS)
    # N42: 7.5 g/cm3; pi (20 mm)^2 / 4 x 10 mm and pi (10 mm)^2 / 4 x 5 mm.
    assert system.m1 == pytest.approx(7500 * math.pi * 0.02**2 / 4 * 0.01, rel=1e-15)
    assert system.m2 == pytest.approx(7500 * math.pi * 0.01**2 / 4 * 0.005, rel=1e-15)
    assert isinstance(system.m2, np.longdouble)
    assert bits(pickle.loads(pickle.dumps(system)).m2) == bits(system.m2)
    plain = tovirel.System()  # remanences as numbers: no material, no density
    assert plain.m1 is None and plain.m2 is None
    with pytest.raises(ValueError, match="magnet 2's mass is unknown"):
        tovirel.float_height(plain, "0", "0.1", dtype=np.longdouble)


def test_errors_and_an_empty_range():
    system = tovirel.System(**INPUTS)
    with pytest.raises(ValueError, match="not a mass"):
        tovirel.float_height(system, "0", "0.1", load="5", dtype=np.longdouble)
    with pytest.raises(ValueError, match="start must be below stop"):
        tovirel.float_height(system, "0.1", "0", dtype=np.longdouble)
    with pytest.raises(TypeError, match="a text with its unit"):
        tovirel.float_height(system, "0", "0.1", load=0.005, dtype=np.longdouble)
    with pytest.raises(ValueError, match="var must be"):
        tovirel.float_height(system, "0", "0.1", var="x", dtype=np.longdouble)
    # Far above the balance nothing floats: empty arrays.
    none = tovirel.float_height(system, "0.2", "0.3", dtype=np.longdouble)
    assert len(none.s) == 0 and none.weight > 0
