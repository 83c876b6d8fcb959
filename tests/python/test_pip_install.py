"""`pip install --no-build-isolation --no-index .` from a copy of the source tree builds and
installs the package into a virtual environment with Debian's own tools, for the venv's Python."""

import os
import shutil
import subprocess
import sys

import pytest

SOURCE = os.environ.get("TOVIREL_SOURCE_DIR")


def _source_files(directory: str, names: list[str]) -> set[str]:
    # The clone's files: not its builds, its git data or Python's caches.
    top = os.path.samefile(directory, SOURCE)
    return {name for name in names
            if name in (".git", "__pycache__") or (top and name.startswith("build"))
            or name.endswith(".egg-info")}


@pytest.mark.skipif(not SOURCE, reason="TOVIREL_SOURCE_DIR names the source tree")
def test_pip_installs_the_package_into_a_virtual_environment(tmp_path):
    clone = tmp_path / "clone"
    shutil.copytree(SOURCE, clone, ignore=_source_files, symlinks=True)
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    # Unoptimised, without debug information (the last CMAKE_BUILD_TYPE given wins) and a few
    # source files to a compilation: the test is of pip's path through the build, which this
    # compiles four times as fast; the bits are the same.
    cmake_args = ["-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS_DEBUG=-O0", "-DCMAKE_UNITY_BUILD=ON"]
    environment.update(CMAKE_BUILD_PARALLEL_LEVEL="2", PIP_NO_INPUT="1",
                       PIP_DISABLE_PIP_VERSION_CHECK="1")
    if shutil.which("ccache"):
        # The clone's paths differ on every run: ccache compares them relative to it.
        cmake_args.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
        environment.update(CCACHE_BASEDIR=str(clone), CCACHE_NOHASHDIR="1")
    environment["CMAKE_ARGS"] = " ".join(cmake_args)
    python = venv / "bin" / "python3"
    install = subprocess.run([str(python), "-m", "pip", "install", "--no-build-isolation",
                              "--no-index", str(clone)],
                             env=environment, capture_output=True, text=True, cwd=tmp_path)
    assert install.returncode == 0, install.stdout[-3000:] + install.stderr[-3000:]
    check = ("import os, tovirel; print(tovirel.__file__); print(tovirel.__version__); "
             "print(os.path.isfile(os.path.join(os.path.dirname(tovirel.__file__), 'py.typed'))); "
             "print(repr(tovirel.force(tovirel.System(), dtype='longdouble').F12))")
    run = subprocess.run([str(python), "-c", check], env=environment, check=True,
                         capture_output=True, text=True, cwd=tmp_path)
    installed_file, version, typed, force = run.stdout.split()
    assert installed_file.startswith(str(venv))
    assert (version, typed) == (_project_version(), "True")
    assert force == "-149.93173652730034229"


def _project_version() -> str:
    with open(os.path.join(SOURCE, "CMakeLists.txt")) as cmake:
        line = next(line for line in cmake if line.startswith("project("))
    return line.split("VERSION")[1].split()[0]
