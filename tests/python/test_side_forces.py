"""tovirel.pull and tovirel.offset_forces: the command line's bits, vectorised, and their
refusals. The physics itself is checked against independent computations in the C++ tests."""

import json
import subprocess

import numpy as np
import pytest

import tovirel
from conftest import CLI, all_bits, bits, cli_point

DISC = dict(D11=0, D12="20mm", h1="10mm", Br1="N42")


def test_pull_is_the_command_lines_and_the_image_pairs_force():
    system = tovirel.System(**DISC)
    run = subprocess.run([CLI, "pull", "--D11", "0", "--D12", "20mm", "--h1", "10mm", "--Br1",
                          "N42", "--gap", "1mm", "--format", "json"], capture_output=True,
                         text=True, check=True)
    value = json.loads(run.stdout, parse_float=np.longdouble)["pull"]["value"]
    assert bits(tovirel.pull(system, "1mm", dtype=np.longdouble)) == bits(value)
    image = tovirel.System(D11=0, D12="20mm", h1="10mm", Br1="N42", D21=0, D22="20mm",
                           h2="10mm", Br2="N42", s="2mm")
    assert bits(tovirel.pull(system, "1mm", dtype=np.longdouble)) == bits(
        -tovirel.force(image, exact=True, dtype=np.longdouble).exact_F12)
    gaps = np.array([[0, 0.001], [0.002, 0.01]])
    pulls = tovirel.pull(system, gaps, dtype=np.longdouble)
    assert pulls.shape == (2, 2)
    assert all_bits(pulls.ravel()) == all_bits(
        [tovirel.pull(system, g, dtype=np.longdouble) for g in gaps.ravel()])
    assert np.all(np.diff(pulls.ravel()) < 0)


def test_real_pull_is_the_command_lines_and_the_ideal_pull_at_mu_r_1():
    run = subprocess.run([CLI, "pull", "--D11", "0", "--D12", "20mm", "--h1", "10mm", "--Br1",
                          "N42", "--gap", "1mm", "--real", "--format", "json"],
                         capture_output=True, text=True, check=True)
    value = json.loads(run.stdout, parse_float=np.longdouble)["pull"]
    system = tovirel.System(**DISC)
    real = tovirel.pull(system, ["1mm", "2mm"], physics="real", dtype=np.longdouble)
    assert bits(real[0]) == bits(value["real"])
    assert np.all(real < tovirel.pull(system, ["1mm", "2mm"], dtype=np.longdouble))
    bare = tovirel.System(D11=0, D12="20mm", h1="10mm", Br1=1.3)
    assert bits(tovirel.pull(bare, "1mm", physics="real", dtype=np.longdouble)) == bits(
        tovirel.pull(bare, "1mm", physics="exact", dtype=np.longdouble))


def test_offset_forces_are_the_command_lines_and_the_axial_force_on_the_axis():
    system = tovirel.System(s="2mm")
    forces = tovirel.offset_forces(system, [0, "1mm", 0.002], dtype=np.longdouble)
    point = cli_point(["--s", "2mm", "--offset", "1mm"])["offset"]
    assert all_bits([forces.Fx[1], forces.Fz[1], forces.torque[1]]) == all_bits(
        [point["Fx"], point["Fz"], point["torque"]])
    assert forces.Fx[0] == 0 and forces.torque[0] == 0
    F12 = tovirel.force(system, exact=True, dtype=np.longdouble).exact_F12
    assert abs(forces.Fz[0] - F12) <= 1e-9 * abs(F12)
    assert forces.Fx[2] < forces.Fx[1] < 0  # an attracting pair pulls magnet 2 back


@pytest.mark.parametrize("call, message", [
    (lambda: tovirel.offset_forces(tovirel.System(s="2mm"), -0.001), "from 0 up"),
    (lambda: tovirel.offset_forces(tovirel.System(
        D11="20mm", D12="40mm", h1="10mm", D21="8mm", D22="18mm", h2="10mm", dZ=0), 0.002),
     "share volume"),
    (lambda: tovirel.pull(tovirel.System(**DISC), "-1mm"), "from 0 up"),
    (lambda: tovirel.pull(tovirel.System(**DISC), "1mm", physics="fixed rules"), "no fixed rules"),
])
def test_refusals(call, message):
    with pytest.raises(tovirel.InputError, match=message):
        call()
