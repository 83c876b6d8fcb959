#!/usr/bin/python3
"""The axial force between the window's initial ring magnets against their gap, for both
orientations of magnet 1, with the exact force of the ideal magnets beside the fixed rules.

    PYTHONPATH=build/test/python python3 examples/force_curve.py force_curve.png
"""

import sys
import warnings

import matplotlib

matplotlib.use("Agg")  # a file, no display
import matplotlib.pyplot as plt
import numpy as np
import tovirel


def main(path: str) -> None:
    gaps = [f"{i / 1000:g}" for i in range(0, 21)]  # 0 .. 20 mm, as texts: the window's bits
    figure, axes = plt.subplots(figsize=(7, 4.5), dpi=100)
    for orient1, colour in (("up", "tab:blue"), ("down", "tab:red")):
        with warnings.catch_warnings():
            # Touching nested rings: the fixed rules are a few % off, which the plot shows.
            warnings.simplefilter("ignore", tovirel.AccuracyWarning)
            forces = tovirel.forces({"s": gaps, "orient1": orient1}, exact=True)
        millimetres = np.array([float(gap) * 1000 for gap in gaps])
        label = f"magnet 1 north {orient1}, " + ("attract" if orient1 == "up" else "repel")
        axes.plot(millimetres, forces.F12, "o-", color=colour, markersize=3,
                  label=f"{label} (fixed rules)")
        axes.plot(millimetres, forces.exact_F12, "--", color=colour, linewidth=1,
                  label=f"{label} (exact)")
    axes.axhline(0, color="black", linewidth=0.6)
    axes.set_xlabel("gap s between the magnets (mm)")
    axes.set_ylabel("axial force F12 on magnet 2 (N)")
    axes.set_title("Two rings: outer 30 mm, hole 10 mm, height 20 mm, Br = 0.9 T")
    axes.grid(True, linewidth=0.3)
    axes.legend(fontsize="small")
    figure.tight_layout()
    figure.savefig(path)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "force_curve.png")
