"""physics="real": the real magnets' force and tolerance study, bit for bit the command line's
--real, each magnet's recoil permeability from its material."""

import json
import subprocess
import warnings

import numpy as np
import pandas as pd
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


def test_forces_of_a_table_are_each_rows_real_force():
    # No batch --real on the command line: each row against force(System(...)) of its inputs.
    # Every row gives orient1, Br1 or material1 and Br2 or material2: a cell left NaN by the
    # DataFrame is a missing value.
    rows = [{**CYLINDERS, "material1": "Br=1.3T,mur=1.05", "material2": "Br=1.3T,mur=1.05",
             "orient1": "up"},
            {**CYLINDERS, "Br1": "N42", "material2": "Br=1.2T,mur=1.1", "orient1": "down"},
            {**CYLINDERS, "Br1": "1.3", "Br2": "N35", "orient1": "up"},
            {**CYLINDERS, "h1": "-1mm", "Br1": "1", "Br2": "1", "orient1": "up"},  # refused
            # A disc over a wide ring where the force changes sign: beyond the correction.
            {"D11": "0", "D12": "5mm", "h1": "10mm", "D21": "20mm", "D22": "40mm", "h2": "5mm",
             "s": "11.2mm", "material1": "Br=1.3T,mur=1.1", "material2": "Br=1.3T,mur=1.1",
             "orient1": "up"}]
    table = pd.DataFrame(rows, index=list("abcde"))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        out = tovirel.forces(table, physics="real", dtype=np.longdouble)
        singles = [tovirel.force(tovirel.System(**row), physics="real", dtype=np.longdouble)
                   for row in rows[:3]]
    for label, single in zip("abc", singles):
        for column, name in (("real F12 [N]", "real_F12"), ("mur1", "mur1"), ("mur2", "mur2"),
                             ("exact F12 [N]", "exact_F12"), ("F12 [N]", "F12")):
            assert bits(out[column][label]) == bits(getattr(single, name)), (label, column)
    assert out["message"][:3].isna().all() and "h1" in out["message"]["d"]
    assert out.loc["d", ["real F12 [N]", "mur1", "mur2"]].isna().all()
    with pytest.raises(tovirel.InputError) as refused:
        tovirel.force(tovirel.System(**rows[4]), physics="real")
    assert out["message"]["e"] == str(refused.value)
    assert np.isnan(out["real F12 [N]"]["e"]) and out["mur1"]["e"] == out["mur2"]["e"]
    assert bits(out["exact F12 [N]"]["e"]) == bits(
        tovirel.force(tovirel.System(**rows[4]), exact=True, dtype=np.longdouble).exact_F12)
    assert list(out.columns[-4:]) == ["real F12 [N]", "mur1", "mur2", "message"]
    default = tovirel.forces(table.iloc[:1], physics="real")
    assert default["real F12 [N]"].dtype == np.float64
    assert "real F12 [N]" not in tovirel.forces(table.iloc[:1]).columns
    with pytest.raises(tovirel.InputError, match="physics must be"):
        tovirel.forces(table, physics="ideal")
