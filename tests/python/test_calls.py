"""How calls behave for a user: Ctrl-C stops a long call, float64 results for other libraries,
long calls give each point's own result, the version, and the module's public names."""

import os
import signal
import subprocess
import sys
import time

import numpy as np
import pytest
import tovirel
from conftest import CLI, bits, split

# A child that starts a call lasting several seconds and reports how it ended. SIGINT is given
# Python's handler explicitly: a test run in the background may have inherited it ignored.
LONG_CALLS = {
    "field": "tovirel.field(tovirel.System(), np.linspace(0, 0.03, 2_000_000), '0.001', dtype=np.longdouble)",
    "forces": "tovirel.forces({'s': np.linspace(0, 0.01, 200_000)}, dtype=np.longdouble).F12",
}
CHILD = """
import signal, sys, numpy as np, tovirel
signal.signal(signal.SIGINT, signal.default_int_handler)
print("started", flush=True)
try:
    {call}
    print("finished", flush=True)
except KeyboardInterrupt:
    print("KeyboardInterrupt", flush=True)
"""


@pytest.mark.parametrize("call", LONG_CALLS)
def test_ctrl_c_stops_a_long_call_with_keyboard_interrupt(call):
    child = subprocess.Popen([sys.executable, "-c", CHILD.format(call=LONG_CALLS[call])],
                             stdout=subprocess.PIPE, text=True, env=os.environ)
    try:
        assert child.stdout.readline().strip() == "started"
        time.sleep(1.0)  # well inside the call
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        ending = child.stdout.readline().strip()
        took = time.monotonic() - sent
    finally:
        child.kill()
        child.wait()
    assert ending == "KeyboardInterrupt"
    assert took < 0.5


def test_float64_results_are_the_long_doubles_rounded_and_streamplot_takes_them(tmp_path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    system = tovirel.System(s="0.004")
    x = np.linspace(0.001, 0.03, 12)
    z = np.linspace(-0.03, 0.03, 15)
    X, Z = np.meshgrid(x, z)
    wide = tovirel.field(system, X, Z, dtype=np.longdouble)
    narrow = tovirel.field(system, X, Z, dtype=np.float64)
    for name in ("B12x", "B12z", "B12", "Fi12"):
        assert getattr(narrow, name).dtype == np.float64
        assert np.array_equal(getattr(narrow, name), getattr(wide, name).astype(np.float64))
    figure, axes = plt.subplots()
    axes.streamplot(X, Z, narrow.B12x, narrow.B12z)
    figure.savefig(tmp_path / "stream.png")
    plt.close(figure)
    assert (tmp_path / "stream.png").stat().st_size > 0

    assert isinstance(tovirel.field(system, "0.01", "0", dtype=np.float64).B12, np.float64)
    assert tovirel.force(system, dtype=np.float64).F12 == np.float64(tovirel.force(system, dtype=np.longdouble).F12)
    pair = tovirel.force(system, exact=True, dtype="float64")
    assert type(pair.F12) is type(pair.exact_F12) is np.float64
    table = {"s": ["0.001", "0.002"]}
    assert tovirel.forces(table).F12.dtype == np.float64  # the default
    assert tovirel.field(system, 0, 0).B12.dtype == np.float64
    assert tovirel.forces(table, dtype=np.float64).F12.dtype == np.float64
    assert tovirel.forces(table, exact=True, dtype=np.float64).exact_F12.dtype == np.float64
    with pytest.raises(ValueError, match="dtype must be numpy.float64 or numpy.longdouble"):
        tovirel.field(system, 0, 0, dtype=np.float32)


def test_a_long_call_gives_each_points_and_rows_own_result_and_its_first_refusal():
    # Many points are calculated in chunks: each still gives its own call's bits, and the
    # refused point far beyond the first chunk keeps its index.
    system = tovirel.System(s="0.001")
    x = np.linspace(0, 0.03, 20_001)
    field = tovirel.field(system, x, "0.002", dtype=np.longdouble)
    for i in (0, 63, 64, 5_000, 20_000):
        assert bits(field.B12z[i]) == bits(tovirel.field(system, x[i], "0.002", dtype=np.longdouble).B12z), i
    x[12_345] = -1
    x[15_000] = -1
    with pytest.raises(ValueError) as refused:
        tovirel.field(system, x, "0.002", dtype=np.longdouble)
    assert refused.value.index == (12_345,)
    s = np.linspace(0, 0.01, 3_001)
    result, messages = split(tovirel.forces({"s": s, "Br1": ["0.9"] * 2_000 + ["-1"] * 1_001},
                                      dtype=np.longdouble))
    for i in (0, 63, 64, 1_999):
        assert bits(result[i]) == bits(tovirel.force(tovirel.System(s=s[i]), dtype=np.longdouble).F12), i
    assert messages[:2_000] == [None] * 2_000
    assert np.isnan(result[2_000:]).all() and set(messages[2_000:]) == {"Br1 must be 0 or more"}


def test_version_is_the_projects():
    version = subprocess.run([CLI, "--version"], capture_output=True, text=True,
                             check=True).stdout.split()[-1]
    assert tovirel.__version__ == version


def test_dir_shows_only_the_public_names():
    public = [name for name in dir(tovirel) if not name.startswith("_")]
    assert sorted(public) == sorted(tovirel.__all__)
    assert "__version__" in dir(tovirel)
    assert all(callable(getattr(tovirel, name)) for name in tovirel.__all__)


def test_masked_points_are_refused_by_name(default_system):
    with pytest.raises(TypeError, match="^z: a masked array is not read"):
        tovirel.field(default_system, 0, np.ma.masked_array([0.0, 1.0], [False, True]), dtype=np.longdouble)
