"""The example script runs without a display and draws its picture."""

import os
import subprocess
import sys

EXAMPLES = os.environ.get("TOVIREL_EXAMPLES", os.path.join(os.path.dirname(__file__),
                                                           "../../examples"))


def test_force_curve_example_writes_its_picture(tmp_path):
    output = os.path.join(os.environ.get("TOVIREL_TEST_OUTPUT", str(tmp_path)), "force_curve.png")
    if os.path.exists(output):
        os.remove(output)
    environment = dict(os.environ, MPLBACKEND="Agg")
    environment.pop("DISPLAY", None)
    subprocess.run([sys.executable, os.path.join(EXAMPLES, "force_curve.py"), output],
                   env=environment, check=True, timeout=120)
    with open(output, "rb") as picture:
        header = picture.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n"
    width, height = int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")
    assert (width, height) == (700, 450)
