"""The example notebook runs from top to bottom with nbclient, and every cell that draws gives
a picture."""

import json
import os
import sys

import pytest

nbclient = pytest.importorskip("nbclient")
nbformat = pytest.importorskip("nbformat")
pytest.importorskip("ipykernel")

EXAMPLES = os.environ.get("TOVIREL_EXAMPLES", os.path.join(os.path.dirname(__file__), "..", "..",
                                                           "examples"))


def test_the_worked_examples_notebook_runs_and_draws(tmp_path, monkeypatch):
    # A kernel of this Python, whatever python3 comes first on PATH.
    kernel = tmp_path / "kernels" / "python3"
    kernel.mkdir(parents=True)
    (kernel / "kernel.json").write_text(json.dumps({
        "argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
        "display_name": "Python 3", "language": "python"}))
    monkeypatch.setenv("JUPYTER_PATH", str(tmp_path))
    monkeypatch.setenv("MPLBACKEND", "module://matplotlib_inline.backend_inline")
    notebook = nbformat.read(os.path.join(EXAMPLES, "worked_examples.ipynb"), as_version=4)
    nbclient.NotebookClient(notebook, timeout=300, kernel_name="python3",
                            resources={"metadata": {"path": str(tmp_path)}}).execute()
    drawing = [cell for cell in notebook.cells if cell.cell_type == "code"
               and any(word in cell.source for word in ("plot(", "plot_map(", "plot_sweep("))]
    assert len(drawing) == 5
    for cell in drawing:
        images = [output for output in cell.outputs if "image/png" in output.get("data", {})]
        assert images, cell.source
    output = os.environ.get("TOVIREL_TEST_OUTPUT")
    if output:
        nbformat.write(notebook, os.path.join(output, "worked_examples.ipynb"))
