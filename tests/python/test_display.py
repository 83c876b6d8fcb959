"""Notebook display: tables with units for systems, materials and results, and charts drawn with
matplotlib only when asked for."""

import subprocess
import sys
import warnings

import matplotlib
import pytest

import tovirel

matplotlib.use("Agg")


def test_importing_the_package_does_not_import_matplotlib_or_pandas():
    run = subprocess.run([sys.executable, "-c", "import sys, tovirel; "
                          "print('matplotlib' in sys.modules, 'pandas' in sys.modules)"],
                         capture_output=True, text=True, check=True)
    assert run.stdout.split() == ["False", "False"]


def test_systems_materials_and_results_show_as_tables_with_units():
    system = tovirel.System(Br1="N42", T1="80C", s="1mm")
    page = system._repr_html_()
    assert "<table>" in page and "<th>D12</th><td>0.03</td><td>m</td>" in page
    assert "Br1 N42 at 80 C" in page and "<th>T1</th><td>80</td><td>C</td>" in page
    assert "<th>Hcj</th><td>955000</td><td>A/m</td>" in system.material1._repr_html_()
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tovirel.TovirelWarning)
        results = [tovirel.force(system, exact=True), tovirel.field(system, [0, 0.01], 0),
                   tovirel.forces({"s": ["1mm", "2mm"]}),
                   tovirel.demagnetisation(tovirel.System(Br1="N42", Br2="N42"))]
        study = tovirel.tolerance(system, samples=200)
    for result, column in zip(results, ["exact F12 [N]", "B12z [T]", "F12 [N]",
                                        "margin [A/m]"]):
        assert column in result._repr_html_(), type(result).__name__
    assert "F12 [N]" in study._repr_html_() and "p99.865" in study._repr_html_()
    floating = tovirel.float_height(tovirel.System(Br2="N42", orient1="down"), "0", "50mm")
    assert "mass [kg] = 0.0942478" in floating._repr_html_()


@pytest.fixture
def no_warnings():
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tovirel.TovirelWarning)
        yield


def test_charts_have_their_units_percentiles_and_magnets(no_warnings):
    import matplotlib.pyplot as plt
    study = tovirel.tolerance(tovirel.System(s="1mm"), samples=500)
    ax = study.plot()
    assert ax.get_xlabel() == "F12 [N]" and ax.get_ylabel() == "samples"
    marked = {text.get_text() for text in ax.texts}
    assert {"p0.135", "p5", "p50", "p95", "p99.865"} <= marked
    pair = tovirel.System(s="2mm")
    figure, given = plt.subplots()
    ax = tovirel.plot_map(tovirel.field_map(pair, 0, "20mm", 5, "-25mm", "25mm", 6), pair,
                          ax=given)
    assert ax is given and len(ax.patches) == 2  # the two magnets' sections
    spans = sorted((p.get_y(), p.get_height()) for p in ax.patches)
    assert spans == [pytest.approx((-21.0, 20.0)), pytest.approx((1.0, 20.0))]
    ax = tovirel.plot_sweep(tovirel.sweep(pair, "s", "0", "10mm", 11))
    assert ax.get_xlabel() == "s [mm]" and len(ax.lines[0].get_xdata()) == 11
    ax = tovirel.demagnetisation(tovirel.System(Br1="N42", Br2="N42")).plot()
    assert ax.get_ylabel() == "H [kA/m]" and len(ax.patches) == 4
    plt.close("all")
