"""Shared helpers of the package's tests: the command line's full-precision JSON, read back
exactly, and the bit patterns of 80-bit values."""

import json
import os
import subprocess
from types import SimpleNamespace

import numpy as np
import pytest

CLI = os.environ.get("TOVIREL_CLI", "tovirel-cli")


def bits(value) -> bytes:
    """The 80 bits of an extended real (the rest of its 16 bytes is padding)."""
    return np.asarray(value, dtype=np.longdouble).tobytes()[:10]


def all_bits(values) -> list:
    return [bits(v) for v in np.asarray(values, dtype=np.longdouble).ravel()]


def cli_point(args: list[str]) -> dict:
    """`tovirel-cli point --format json`: each result's value (and exact value) as a
    numpy.longdouble read from its 21 significant digits; None where JSON has null."""
    run = subprocess.run([CLI, "point", "--format", "json", *args], capture_output=True,
                         text=True, check=True)
    return json.loads(run.stdout, parse_float=np.longdouble)


def cli_refusal(args: list[str]) -> tuple[int, str]:
    """The exit status and the message of a point the command line refuses, without the tool's
    name that begins every message on its standard error."""
    run = subprocess.run([CLI, "point", *args], capture_output=True, text=True)
    assert run.returncode != 0, run.stdout
    return run.returncode, run.stderr.strip().removeprefix("tovirel-cli: ")


@pytest.fixture
def default_system():
    import tovirel
    return tovirel.System()


def forces_of(result):
    """A forces() result as one shape: a DataFrame's result columns as a Forces's fields."""
    if not hasattr(result, "columns"):
        return result
    return SimpleNamespace(
        F12=result["F12 [N]"].to_numpy(), suspect=result["suspect"].to_numpy(),
        exact_F12=result["exact F12 [N]"].to_numpy() if "exact F12 [N]" in result else None,
        message=result["message"].to_numpy())


def split(result, exact=False):
    """The forces (all the fields with ``exact``, else F12) and the rows' messages as a list."""
    forces = forces_of(result)
    return (forces if exact else forces.F12), list(forces.message)


def exact_parts(field):
    """A Field's exact values under the names of the plain ones."""
    return SimpleNamespace(**{name: getattr(field, "exact_" + name)
                              for name in ("B12x", "B12z", "B12", "Fi12")})
