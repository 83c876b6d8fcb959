"""The compiled module of the Python package, built by the project's CMake for the Python that
runs this build (pyproject.toml holds everything else)."""

import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent


def project_version() -> str:
    """The version of the project() line in CMakeLists.txt, the one source of it."""
    text = (SOURCE / "CMakeLists.txt").read_text()
    return re.search(r"project\(\w+ VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Configures the project without the window, tests and benchmarks and builds the module's
    target only; its file goes where setuptools expects tovirel._core."""

    def build_extension(self, extension: Extension) -> None:
        build = Path(self.build_temp).resolve() / "cmake"
        build.mkdir(parents=True, exist_ok=True)
        # CMAKE_ARGS adds options (a compiler launcher, say), as other CMake-based builds read it.
        extra = shlex.split(os.environ.get("CMAKE_ARGS", ""))
        subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        f"-DPython_EXECUTABLE={sys.executable}", "-DTOVIREL_BUILD_WINDOW=OFF",
                        "-DTOVIREL_BUILD_TESTS=OFF", "-DTOVIREL_BUILD_BENCH=OFF", *extra],
                       check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build), "--target", "tovirel_python",
                        "--parallel", jobs], check=True)
        built = next((build / "python" / "tovirel").glob("_core*.so"))
        target = Path(self.get_ext_fullpath(extension.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(version=project_version(), ext_modules=[Extension("tovirel._core", sources=[])],
      cmdclass={"build_ext": CMakeBuild})
