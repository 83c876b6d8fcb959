"""`cmake --install` puts the package where Debian's Python looks under the prefix, and it
imports from there."""

import os
import subprocess
import sys

import pytest

BUILD = os.environ.get("TOVIREL_BUILD_DIR")
CMAKE = os.environ.get("TOVIREL_CMAKE", "cmake")


@pytest.mark.skipif(not BUILD, reason="TOVIREL_BUILD_DIR names the build to install")
@pytest.mark.parametrize("prefix", ["/usr", "/usr/local"])
def test_installed_package_imports_from_a_directory_on_the_interpreters_path(prefix, tmp_path):
    subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], check=True,
                   env=dict(os.environ, DESTDIR=str(tmp_path)), capture_output=True)
    found = [path for path in sys.path
             if os.path.isfile(os.path.join(str(tmp_path) + path, "tovirel", "__init__.py"))]
    assert len(found) == 1, "installed outside the interpreter's path"
    staged = str(tmp_path) + found[0]
    check = ("import tovirel; print(tovirel.__file__); "
             "print(repr(tovirel.force(tovirel.System(), dtype='longdouble').F12))")
    environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    environment["PYTHONPATH"] = staged
    run = subprocess.run([sys.executable, "-c", check], env=environment, check=True,
                         capture_output=True, text=True)
    installed_file, force = run.stdout.split()
    assert installed_file.startswith(staged)
    assert force == "-149.93173652730034229"
