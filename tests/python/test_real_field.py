"""field(..., physics="real"): the real magnets' field at points, bit for bit the command line's
point --real, each magnet's recoil permeability from its material."""

import warnings

import numpy as np
import pytest
import tovirel
from conftest import bits, cli_point

CYLINDERS = {"D11": "0", "D12": "20mm", "h1": "20mm", "D21": "0", "D22": "20mm", "h2": "20mm",
             "s": "2mm"}
# Inside magnet 1, in the gap near a rim, beside magnet 2.
POINTS = [("0.004", "-0.005"), ("0.0105", "0.0005"), ("0.014", "0.011")]


@pytest.mark.parametrize("materials", [
    {"material": "Br=1.3T,mur=1.05"},
    {"Br1": "N42", "material2": "Br=1.2T,mur=1.1", "orient1": "down"},
])
def test_field_equals_the_command_line(materials):
    system = tovirel.System(**CYLINDERS, **materials)
    xs, zs = zip(*POINTS)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        result = tovirel.field(system, list(xs), list(zs), physics="real", dtype=np.longdouble)
    for i, (x, z) in enumerate(POINTS):
        args = [f"--{k}={v}" for k, v in {**CYLINDERS, **materials}.items()]
        cli = cli_point(args + ["--real", "--x", x, "--z", z])
        for name in ("B12x", "B12z", "B12", "Fi12"):
            assert bits(getattr(result, "real_" + name)[i]) == bits(cli[name]["real"]), name
    assert result.real and result.exact
    assert list(result.to_frame().columns)[-4:] == ["real B12x [T]", "real B12z [T]",
                                                    "real B12 [T]", "real Fi12 [deg]"]


def test_ideal_magnets_keep_the_exact_field():
    result = tovirel.field(tovirel.System(**CYLINDERS), [0.004, 0.02], -0.005, physics="real",
                           dtype=np.longdouble)
    assert bits(result.real_B12z) == bits(result.exact_B12z)
    assert bits(result.real_Fi12) == bits(result.exact_Fi12)
    assert result.mur1 == result.mur2 == 1
    assert "real B12z [T]" not in tovirel.field(tovirel.System()).to_frame()
