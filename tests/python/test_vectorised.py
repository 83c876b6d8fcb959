"""Vectorised calls: numpy broadcasting, results independent of the number of threads, the first
refused point reported, and the caller's floating-point environment left as it was."""

import ctypes

import numpy as np
import pytest
import tovirel
from conftest import all_bits, bits

RESULTS = ("B12x", "B12z", "B12", "Fi12")


def test_points_broadcast_and_each_equals_its_own_call(default_system):
    x = np.array([[0.0], [0.004], [0.0151]])
    z = ["-0.03", "0", "0.002", "0.011"]
    field = tovirel.field(default_system, x, z, dtype=np.longdouble)
    assert all(getattr(field, r).shape == (3, 4) for r in RESULTS)
    assert all(getattr(field, r).dtype == np.longdouble for r in RESULTS)
    for i in range(3):
        for j in range(4):
            point = tovirel.field(default_system, x[i, 0], z[j], dtype=np.longdouble)
            assert isinstance(point.B12, np.longdouble)
            for r in RESULTS:
                assert bits(getattr(field, r)[i, j]) == bits(getattr(point, r)), (r, i, j)
    assert tovirel.field(default_system, [], 0, dtype=np.longdouble).B12.shape == (0,)


def test_results_do_not_depend_on_the_number_of_threads(default_system):
    x = np.linspace(0, 0.03, 97)
    z = np.linspace(-0.03, 0.03, 61)[:, None]
    single = tovirel.field(default_system, x, z, threads=1, dtype=np.longdouble)
    table = {"s": np.linspace(0, 0.01, 41), "D22": "0.031", "orient1": ["up", "down"] * 20 + [-1]}
    single_forces = tovirel.forces(table, threads=1, dtype=np.longdouble).F12
    for threads in (2, 3, None):
        field = tovirel.field(default_system, x, z, threads=threads, dtype=np.longdouble)
        for r in RESULTS:
            assert all_bits(getattr(field, r)) == all_bits(getattr(single, r)), (r, threads)
        assert all_bits(tovirel.forces(table, threads=threads, dtype=np.longdouble).F12) == all_bits(single_forces)


@pytest.mark.parametrize("threads", [1, 3])
def test_the_first_refused_point_is_reported(default_system, threads):
    x = [[0, -1, 0], [0, 0, -2]]
    z = [0, 1, "1e4932"]
    with pytest.raises(ValueError, match="^x must be 0 or more$") as check:
        tovirel.field(default_system, x, z, threads=threads, dtype=np.longdouble)
    assert check.value.index == (0, 1)
    with pytest.raises(ValueError, match="^Введите x >= 0$"):
        tovirel.field(default_system, x, z, threads=threads, lang="ru", dtype=np.longdouble)
    with pytest.raises(FloatingPointError, match="^Floating point overflow$") as fault:
        tovirel.field(default_system, [[0, 0, 0], [0, 0.001, -2]], z, threads=threads, dtype=np.longdouble)
    assert fault.value.index == (0, 2)
    # A NaN coordinate is an input that cannot be used, named, not a fault of the calculation.
    for x, z, name, index in [(0.001, np.longdouble("nan"), "z", ()),
                              ([[0, 0], [np.nan, 0]], 0, "x", (1, 0)),
                              ([0, 0.001], [0, np.nan], "z", (1,))]:
        with pytest.raises(ValueError, match=f"^{name}: NaN is not a coordinate$") as nan:
            tovirel.field(default_system, x, z, threads=threads, dtype=np.longdouble)
        assert nan.value.index == index


def test_a_text_that_is_not_a_number_names_its_coordinate(default_system):
    with pytest.raises(ValueError, match="^z: '0,5' is not a valid floating point value$"):
        tovirel.field(default_system, 0, ["0", "0,5"], dtype=np.longdouble)


# glibc's fenv_t on x86-64: the x87 control word at byte 0, its status word at byte 4, MXCSR at
# byte 28.
libm = ctypes.CDLL("libm.so.6")
FE_INVALID, FE_DIVBYZERO, FE_OVERFLOW = 0x01, 0x04, 0x08


def environment() -> bytearray:
    env = (ctypes.c_ubyte * 32)()
    assert libm.fegetenv(env) == 0
    return bytearray(env)


def set_environment(raw: bytearray) -> None:
    assert libm.fesetenv((ctypes.c_ubyte * 32).from_buffer(raw)) == 0


def control(raw: bytearray) -> tuple[int, int]:
    """The x87 control word and MXCSR without its condition flags."""
    return int.from_bytes(raw[0:2], "little"), int.from_bytes(raw[28:32], "little") & ~0x3F


def test_the_callers_floating_point_environment_is_left_as_it_was(default_system):
    x, z = ["0.001", "0.013"], ["0.002", "-0.004"]
    expected = [tovirel.field(default_system, x, z, dtype=np.longdouble), tovirel.field(default_system, x[0], z[0], dtype=np.longdouble),
                tovirel.force(default_system, dtype=np.longdouble).F12, tovirel.forces({"s": ["0", "0.001"]}, dtype=np.longdouble).F12]
    saved = environment()
    changed = bytearray(saved)
    # 53-bit precision, rounding down in both units: results would change if it leaked in.
    changed[0:2] = (0x067F).to_bytes(2, "little")
    changed[28:32] = (0x3F80).to_bytes(4, "little")
    try:
        set_environment(changed)
        got = [tovirel.field(default_system, x, z, dtype=np.longdouble), tovirel.field(default_system, x[0], z[0], dtype=np.longdouble),
               tovirel.force(default_system, dtype=np.longdouble).F12, tovirel.forces({"s": ["0", "0.001"]}, dtype=np.longdouble).F12]
        assert control(environment()) == control(changed)
        libm.feclearexcept(0x3F)
        with pytest.raises(FloatingPointError):
            tovirel.field(default_system, 0.001, "1e4932", dtype=np.longdouble)
        with pytest.raises(FloatingPointError):
            tovirel.System(h1="1e4932", s="1e4932")
        assert libm.fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) == 0
        assert control(environment()) == control(changed)
    finally:
        set_environment(saved)
    for result, reference in zip(got[:2], expected[:2]):
        for r in RESULTS:
            assert all_bits(getattr(result, r)) == all_bits(getattr(reference, r))
    assert bits(got[2]) == bits(expected[2])
    assert all_bits(got[3]) == all_bits(expected[3])
