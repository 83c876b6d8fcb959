"""The package's own shape: its docstrings' examples run, every public name is documented and
listed, and pyflakes finds nothing."""

import doctest
import importlib
import os
import subprocess
import sys
import warnings

import numpy as np
import pandas as pd
import pytest

import tovirel

MODULES = ["tovirel", "tovirel.errors", "tovirel.systems", "tovirel.fields", "tovirel.tables",
           "tovirel.studies", "tovirel.solving", "tovirel.maps", "tovirel.display", "tovirel.sweeps", "tovirel.tolerances", "tovirel.results"]


@pytest.mark.parametrize("name", MODULES)
def test_the_examples_of_the_docstrings_give_what_they_show(name):
    module = importlib.import_module(name)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tovirel.TovirelWarning)
        failed, _ = doctest.testmod(module, globs={"tovirel": tovirel, "np": np, "pd": pd,
                                                   "warnings": warnings},
                                    optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    assert failed == 0


def test_every_public_name_is_listed_and_documented_with_sections():
    for name in tovirel.__all__:
        value = getattr(tovirel, name)
        doc = value.__doc__ or ""
        assert doc.strip(), name
        if callable(value) and not isinstance(value, type):
            for section in ("Parameters", "Returns", "Examples"):
                assert f"{section}\n    ---" in doc, (name, section)
    assert set(tovirel.__all__) <= set(dir(tovirel))


def test_every_warning_is_a_tovirel_warning_and_input_errors_are_value_errors():
    for name in tovirel.__all__:
        value = getattr(tovirel, name)
        if isinstance(value, type) and issubclass(value, Warning):
            assert issubclass(value, tovirel.TovirelWarning), name
    assert issubclass(tovirel.TovirelWarning, UserWarning)
    assert issubclass(tovirel.InputError, ValueError)


def test_pyflakes_finds_nothing_in_the_package_and_its_tests():
    package = os.path.dirname(tovirel.__file__)
    sources = os.path.join(os.path.dirname(__file__), "..", "..", "python", "tovirel")
    files = [os.path.join(directory, name) for directory in (sources, os.path.dirname(__file__))
             for name in sorted(os.listdir(directory)) if name.endswith(".py")]
    assert files and package
    run = subprocess.run([sys.executable, "-m", "pyflakes", *files], capture_output=True,
                         text=True)
    assert run.returncode == 0, run.stdout + run.stderr
