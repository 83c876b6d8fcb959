#!/usr/bin/env python3
"""Checks Tovirel's forces against the finite-element reference.

  check_fem.py live CLI TABLE   runs a few cases by finite elements now: their mu_r = 1 force
                                against CLI's exact force (1e-5), and both forces against the
                                table (1e-5; the table is computed twice as fine)
  check_fem.py exact CLI TABLE  no finite elements: the table's mu_r = 1 forces against CLI's
                                exact force (1e-5)
  check_fem.py real CLI TABLE   no finite elements: CLI's real force (F12 -> real of
                                `point --real --format json`) against the table's (0.1 %)

CLI is the command that runs tovirel-cli (split like a shell would). Exit status 0: all agree;
1: some case disagrees (or the reference cannot run in CI); 77: skipped (gmsh or getdp missing
outside CI, or no `point --real`).
"""

import csv
import os
import shlex
import shutil
import sys
import time

import fem_cases
import fem_model

LIVE_CASES = ("cyl_attract_0.5mm", "cyl_repel_20mm", "ring_repel_2mm", "unequal_attract_1mm")
LIVE_SETTINGS = fem_model.Settings(order=2, refine=1.0)
EXACT_TOLERANCE = 1e-5
REAL_TOLERANCE = 1e-3
SKIP = 77


def read_table(path):
    with open(path) as f:
        rows = list(csv.DictReader(line for line in f if not line.startswith("#")))
    table = {}
    for row in rows:
        case = fem_cases.BY_NAME.get(row["name"])
        if case is None:
            raise SystemExit("%s: %s is no case of fem_cases.py" % (path, row["name"]))
        for key in fem_cases.COLUMNS[1:]:
            value = row[key] if key == "orient1" else float(row[key])
            if value != case[key]:
                raise SystemExit("%s: %s's %s is %s, fem_cases.py says %r"
                                 % (path, row["name"], key, row[key], case[key]))
        table[row["name"]] = {k: float(row[k]) for k in ("F_exact", "F_fem_ideal", "F_fem")}
    return table


class Report:
    def __init__(self):
        self.failures = 0

    def compare(self, what, value, reference, tolerance):
        rel = (value - reference) / abs(reference)
        ok = abs(rel) <= tolerance
        self.failures += not ok
        verdict = "ok" if ok else "FAIL (tolerance %g)" % tolerance
        print("%-48s %+.10e %+.10e %+.2e %s" % (what, value, reference, rel, verdict))


def live(cli, table):
    missing = [p for p in ("gmsh", "getdp") if shutil.which(p) is None]
    if missing:
        message = "%s not installed (Debian: apt-get install gmsh getdp)" % " and ".join(missing)
        if os.environ.get("CI", "").lower() == "true":
            print("check_fem: %s: the finite-element reference must run in CI" % message)
            return 1
        print("check_fem: skipped: %s" % message)
        return SKIP
    runs = [(name, ideal) for name in LIVE_CASES for ideal in (True, False)]
    t0 = time.monotonic()
    results = fem_cases.parallel(
        lambda r: fem_cases.fem_force(fem_cases.BY_NAME[r[0]], LIVE_SETTINGS, r[1]), runs)
    elapsed = time.monotonic() - t0
    report = Report()
    print("%-48s %-17s %-17s %s" % ("case", "value (N)", "reference (N)", "relative"))
    for (name, ideal), r in zip(runs, results):
        case = fem_cases.BY_NAME[name]
        if ideal:
            report.compare(name + " fem mu_r=1 vs exact", r["force"],
                           fem_cases.tovirel_f12(cli, case, "exact"), EXACT_TOLERANCE)
            report.compare(name + " fem mu_r=1 vs table", r["force"], table[name]["F_fem_ideal"],
                           EXACT_TOLERANCE)
        else:
            report.compare(name + " fem vs table", r["force"], table[name]["F_fem"],
                           EXACT_TOLERANCE)
    cpu = sum(r["mesh_s"] + r["solve_s"] for r in results)
    print("%d finite-element runs, %d to %d nodes: %.1f s (%.1f s of meshing and solving)"
          % (len(results), min(r["nodes"] for r in results), max(r["nodes"] for r in results), elapsed, cpu))
    return 1 if report.failures else 0


def exact(cli, table):
    report = Report()
    for name, ref in table.items():
        case = fem_cases.BY_NAME[name]
        report.compare(name + " exact vs table mu_r=1", fem_cases.tovirel_f12(cli, case, "exact"),
                       ref["F_fem_ideal"], EXACT_TOLERANCE)
    return 1 if report.failures else 0


def real(cli, table):
    if not fem_cases.cli_has_real(cli):
        print("check_fem: skipped: %s has no `point --real` writing F12 -> real in its JSON" % " ".join(cli))
        return SKIP
    report = Report()
    for name, ref in table.items():
        case = fem_cases.BY_NAME[name]
        report.compare(name + " real vs table", fem_cases.tovirel_f12(cli, case, "real"),
                       ref["F_fem"], REAL_TOLERANCE)
    return 1 if report.failures else 0


MODES = {"live": live, "exact": exact, "real": real}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in MODES:
        print(__doc__)
        return 2
    cli = shlex.split(sys.argv[2])
    table = read_table(sys.argv[3])
    return MODES[sys.argv[1]](cli, table)


if __name__ == "__main__":
    sys.exit(main())
