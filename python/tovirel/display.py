"""Notebook display: HTML tables of systems and materials, and matplotlib charts of sweeps,
maps, tolerance studies and demagnetisation checks (matplotlib is imported only when a chart is
drawn)."""

from __future__ import annotations

import html
from typing import Any

import numpy as np

__all__ = ["plot_sweep", "plot_map"]

_UNITS = {"D11": "m", "D12": "m", "h1": "m", "Br1": "T", "D21": "m", "D22": "m", "h2": "m",
          "Br2": "T", "s": "m", "dZ": "m", "T1": "C", "T2": "C", "m1": "kg", "m2": "kg"}


def _table(rows: list[tuple[str, str, str]], title: str, notes: tuple[str, ...] = ()) -> str:
    cells = "".join(f"<tr><th>{html.escape(n)}</th><td>{html.escape(v)}</td>"
                    f"<td>{html.escape(u)}</td></tr>" for n, v, u in rows)
    extra = "".join(f"<p>{html.escape(note)}</p>" for note in notes)
    return (f"<p><b>{html.escape(title)}</b></p><table><tr><th>input</th><th>value</th>"
            f"<th>unit</th></tr>{cells}</table>{extra}")


def _number(value: Any) -> str:
    return "" if value is None else f"{float(value):.6g}"


def system_html(system: Any) -> str:
    """The system's inputs with their units, the magnets' materials, masses and notes."""
    rows = [(name, _number(getattr(system, name)), _UNITS[name])
            for name in ("D11", "D12", "h1", "Br1", "D21", "D22", "h2", "Br2", "s", "dZ")]
    rows.insert(4, ("orient1", system.orient1, ""))
    for magnet in (1, 2):
        material = getattr(system, f"material{magnet}")
        if material is not None:
            rows.append((f"material{magnet}", material.grade or "user material", ""))
            rows.append((f"T{magnet}", _number(getattr(system, f"T{magnet}")), "C"))
        mass = getattr(system, f"m{magnet}")
        if mass is not None:
            rows.append((f"m{magnet}", _number(mass), "kg"))
    return _table(rows, f"tovirel.System (separation given: {system.separation})",
                  system.notes)


_FACT_UNITS = {"Br": "T", "Brmin": "T", "Brmax": "T", "Hcj": "A/m", "aBr": "%/K",
               "aHcj": "%/K", "Tmax": "C", "mur": "", "rho": "kg/m^3", "Tc": "C", "Tmin": "C"}


def material_html(material: Any) -> str:
    """The material's facts at 20 C with their units."""
    rows = [(name, _number(getattr(material, name)), unit)
            for name, unit in _FACT_UNITS.items() if getattr(material, name) is not None]
    return _table(rows, f"tovirel.Material {material.grade or '(user material)'}")


def _axes(ax: Any) -> Any:
    if ax is not None:
        return ax
    import matplotlib.pyplot as plt
    return plt.subplots(figsize=(7, 4.5))[1]


def plot_sweep(frame: Any, y: str = "F12 [N]", *, ax: Any = None) -> Any:
    """Draws a column of a ``sweep`` against the swept variable, as the command line's chart.

    Parameters
    ----------
    frame : pandas.DataFrame
        A ``tovirel.sweep`` result (its first column is the variable).
    y : str, optional
        The column drawn, by its name with its unit.
    ax : matplotlib.axes.Axes, optional
        Where to draw (default: a new figure).

    Returns
    -------
    matplotlib.axes.Axes

    Examples
    --------
    >>> curve = tovirel.sweep(tovirel.System(), "s", "0", "20mm", 21)
    >>> tovirel.plot_sweep(curve).get_ylabel()
    'F12 [N]'
    """
    ax = _axes(ax)
    variable = frame.columns[0]
    ax.plot(frame[variable] * 1000, frame[y], "o-", markersize=3)
    if y == "F12 [N]":
        ax.axhline(0, color="black", linewidth=0.6)
    ax.set_xlabel(variable.replace("[m]", "[mm]"))
    ax.set_ylabel(y)
    ax.grid(True, linewidth=0.3)
    return ax


def magnet_spans(system: Any) -> list[tuple[float, float, float, float]]:
    """Each magnet's cross-section in the meridian plane (x from, x to, z from, z to; m)."""
    s, h1, h2 = float(system.s), float(system.h1), float(system.h2)
    return [(float(system.D11) / 2, float(system.D12) / 2, -(s / 2 + h1), -s / 2),
            (float(system.D21) / 2, float(system.D22) / 2, s / 2, s / 2 + h2)]


def plot_map(frame: Any, system: Any = None, value: str = "B12 [T]", *, ax: Any = None) -> Any:
    """Draws a ``field_map`` as a colour map of one column, with the magnets' sections.

    Parameters
    ----------
    frame : pandas.DataFrame
        A ``tovirel.field_map`` result.
    system : System, optional
        The magnets, drawn as their cross-sections.
    value : str, optional
        The column drawn.
    ax : matplotlib.axes.Axes, optional
        Where to draw.

    Returns
    -------
    matplotlib.axes.Axes

    Examples
    --------
    >>> pair = tovirel.System(s="2mm")
    >>> plane = tovirel.field_map(pair, 0, "30mm", 31, "-30mm", "30mm", 61)
    >>> tovirel.plot_map(plane, pair).get_xlabel()
    'x [mm]'
    """
    ax = _axes(ax)
    grid = frame.pivot(index="z [m]", columns="x [m]", values=value)
    X, Z = np.meshgrid(grid.columns.to_numpy(float) * 1000, grid.index.to_numpy(float) * 1000)
    mesh = ax.pcolormesh(X, Z, grid.to_numpy(float), shading="auto", cmap="viridis")
    ax.figure.colorbar(mesh, ax=ax, label=value)
    if system is not None:
        import matplotlib.patches
        for x0, x1, z0, z1 in magnet_spans(system):
            ax.add_patch(matplotlib.patches.Rectangle((x0 * 1000, z0 * 1000), (x1 - x0) * 1000,
                                                      (z1 - z0) * 1000, fill=False,
                                                      edgecolor="white", linewidth=1.2))
    ax.set_xlabel("x [mm]")
    ax.set_ylabel("z [mm]")
    ax.set_aspect("equal")
    return ax


def plot_tolerance(study: Any, result: str = "F12", ax: Any = None) -> Any:
    """The histogram of one result of a tolerance study with its percentiles and nominal."""
    ax = _axes(ax)
    edges, counts = (np.asarray(v, float) for v in study.results[result]["histogram"])
    ax.stairs(counts, edges, fill=True, alpha=0.6)
    unit = {"F12": "N"}.get(result, "T")
    statistics = study.results[result]
    top = float(counts.max()) if len(counts) else 1.0
    for key, style in (("p0.135", ":"), ("p5", "--"), ("p50", "-"), ("p95", "--"),
                       ("p99.865", ":")):
        ax.axvline(float(statistics[key]), color="black", linestyle=style, linewidth=0.8)
        ax.annotate(key, (float(statistics[key]), 1.02 * top), rotation=90, fontsize="small",
                    va="bottom", ha="center")
    ax.set_ylim(0, 1.25 * top)
    ax.axvline(float(statistics["nominal"]), color="tab:red", linewidth=1, label="nominal")
    ax.set_xlabel(f"{result} [{unit}]")
    ax.set_ylabel("samples")
    ax.legend(fontsize="small", loc="upper left")
    return ax


def plot_demagnetisation(check: Any, ax: Any = None) -> Any:
    """Each magnet's worst opposing field beside its Hcj (A/m), as bars."""
    ax = _axes(ax)
    names = ["magnet 1", "magnet 2"]
    magnets = [check.magnet1, check.magnet2]
    worst = [float(m.worst_H) / 1000 for m in magnets]
    hcj = [float(m.Hcj) / 1000 for m in magnets]
    positions = np.arange(2)
    ax.bar(positions - 0.2, worst, 0.4, label="worst opposing H")
    ax.bar(positions + 0.2, hcj, 0.4, label="Hcj at its temperature")
    ax.set_xticks(positions, [f"{n}\n{float(m.T):g} C" for n, m in zip(names, magnets)])
    ax.set_ylabel("H [kA/m]")
    ax.legend(fontsize="small")
    return ax
