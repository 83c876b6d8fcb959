"""physics="real": the real magnets' force and tolerance study, bit for bit the command line's
--real, each magnet's recoil permeability from its material."""

import json
import subprocess
import warnings

import numpy as np
import pytest
import tovirel
from conftest import CLI, bits, cli_point

CYLINDERS = {"D11": "0", "D12": "20mm", "h1": "20mm", "D21": "0", "D22": "20mm", "h2": "20mm",
             "s": "2mm"}


@pytest.mark.parametrize("materials", [
    {"material": "Br=1.3T,mur=1.05"},
    {"Br1": "N42", "material2": "Br=1.2T,mur=1.1", "orient1": "down"},
    {"Br1": "1.3", "Br2": "N35"},  # a bare remanence: that magnet ideal
])
def test_force_equals_the_command_line(materials):
    inputs = {**CYLINDERS, **materials}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        result = tovirel.force(tovirel.System(**inputs), physics="real", dtype=np.longdouble)
    cli = cli_point([f"--{k}={v}" for k, v in inputs.items()] + ["--real"])["F12"]
    assert bits(result.real_F12) == bits(cli["real"])
    assert bits(result.exact_F12) == bits(cli["exact"])
    assert (bits(result.mur1), bits(result.mur2)) == (bits(cli["mur1"]), bits(cli["mur2"]))
    assert abs(result.real_F12) < abs(result.exact_F12)
    assert list(result.to_frame().columns)[-3:] == ["real F12 [N]", "mur1", "mur2"]


def test_ideal_magnets_keep_the_exact_force():
    result = tovirel.force(tovirel.System(**CYLINDERS), physics="real", dtype=np.longdouble)
    assert bits(result.real_F12) == bits(result.exact_F12)
    assert result.mur1 == result.mur2 == 1
    assert "real F12 [N]" not in tovirel.force(tovirel.System()).to_frame()
    with pytest.raises(tovirel.InputError, match="physics must be"):
        tovirel.force(tovirel.System(), physics="ideal")


def test_tolerance_equals_the_command_line():
    system = {"Br1": "N42", "Br2": "N42", "s": "1mm"}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        result = tovirel.tolerance(tovirel.System(**system), samples=50, seed=4, physics="real")
    run = subprocess.run([CLI, "tolerance", *[f"--{k}={v}" for k, v in system.items()],
                          "--samples", "50", "--seed", "4", "--format", "json"],
                         capture_output=True, text=True, check=True)
    cli = json.loads(run.stdout, parse_float=np.longdouble)
    assert result.physics == cli["physics"] == "real"
    for key in ("nominal", "mean", "std", "p0.135", "p50", "p99.865", "min", "max"):
        assert bits(result.results["F12"][key]) == bits(cli["results"]["F12"][key]), key
