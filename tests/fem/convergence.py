#!/usr/bin/env python3
"""Convergence study of the finite-element reference: prints a Markdown table.

Usage: tests/fem/convergence.py TOVIREL_CLI
For the hardest cases (cylinders 0.5 mm apart, weak repulsion 20 mm apart, rings repelling),
each setting changed alone from the live test's (fem_model.Settings()): the mu_r = 1 force's
relative difference from Tovirel's exact force, the change from mu_r = 1 to the magnets' mu_r,
and the run's size.
"""

import shlex
import sys

import fem_cases
import fem_model

CASES = ("cyl_attract_0.5mm", "cyl_repel_0.5mm", "cyl_repel_20mm", "ring_repel_2mm")
SETTINGS = [("refine", v) for v in (0.5, 1.0, 2.0)] + [("growth", v) for v in (0.12, 0.06)] + \
           [("order", v) for v in (1, 3)] + [("shell", v) for v in (2.0, 6.0)]


def settings(key, value):
    st = fem_model.Settings()
    setattr(st, key, value)
    return st


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    cli = shlex.split(sys.argv[1])
    runs = [(c, k, v, ideal) for c in CASES for k, v in SETTINGS for ideal in (True, False)]
    results = fem_cases.parallel(
        lambda r: fem_cases.fem_force(fem_cases.BY_NAME[r[0]], settings(r[1], r[2]), r[3]), runs)
    print("| case | setting | nodes | F (mu_r = 1) vs exact | change at mu_r | time (s) |")
    print("|---|---|---|---|---|---|")
    for i in range(0, len(runs), 2):
        name, key, value, _ = runs[i]
        ideal, real = results[i], results[i + 1]
        exact = fem_cases.tovirel_f12(cli, fem_cases.BY_NAME[name], "exact")
        print("| %s | %s %g | %d | %+.2e | %+.4f %% | %.1f |" % (
            name, key, value, ideal["nodes"], ideal["force"] / exact - 1,
            100 * (real["force"] / ideal["force"] - 1), ideal["mesh_s"] + ideal["solve_s"]))


if __name__ == "__main__":
    main()
