#!/usr/bin/python3
"""The Python package against tovirel-cli doing the same work, per point, both on every core:

  field: the induction at 100,000 points on a line through the magnets
         (tovirel.field with an array of heights / tovirel-cli sweep z, its CSV included);
  force: a table of 10,000 configurations
         (tovirel.forces on a dict of columns / tovirel-cli batch on the same table as CSV).

Each is timed end to end (the command line's process start and output included; the Python
call from its arrays in to its arrays out), best of --repeat runs, in wall time and in processor
time (all threads; on a busy machine the processor time is the steadier figure).

    PYTHONPATH=build/test/python python3 bench/python_vs_cli.py build/test/bin/tovirel-cli
"""

import argparse
import os
import resource
import subprocess
import tempfile
import time

import numpy as np
import tovirel


def cpu_seconds() -> float:
    """Processor time of this process (all its threads) and of its finished children."""
    own = resource.getrusage(resource.RUSAGE_SELF)
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    return own.ru_utime + own.ru_stime + children.ru_utime + children.ru_stime


def best_time(run, repeat: int) -> tuple[float, float]:
    """The shortest wall time of `repeat` runs, and the processor time of that run."""
    best = (float("inf"), 0.0)
    for _ in range(repeat):
        wall, cpu = time.perf_counter(), cpu_seconds()
        run()
        best = min(best, (time.perf_counter() - wall, cpu_seconds() - cpu))
    return best


def report(name: str, count: int, python: tuple, cli: tuple) -> None:
    def per_point(seconds: float) -> str:
        return f"{seconds * 1e6 / count:8.2f}"

    print(f"{name:6} {count:7d} points, us per point: Python {per_point(python[0])} wall "
          f"{per_point(python[1])} cpu, tovirel-cli {per_point(cli[0])} wall "
          f"{per_point(cli[1])} cpu; Python/cli wall {python[0] / cli[0]:4.2f} "
          f"cpu {python[1] / cli[1]:4.2f}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli", help="the tovirel-cli program")
    parser.add_argument("--field-points", type=int, default=100_000)
    parser.add_argument("--force-rows", type=int, default=10_000)
    parser.add_argument("--repeat", type=int, default=3)
    options = parser.parse_args()
    system = tovirel.System()

    # The field: heights evenly spaced from -0.05 to 0.05 m at radius 0.005 m, as the sweep's.
    n = options.field_points
    heights = np.linspace(-0.05, 0.05, n)
    python = best_time(lambda: tovirel.field(system, "0.005", heights), options.repeat)
    sweep = [options.cli, "sweep", "z", "-0.05", "0.05", str(n), "--x", "0.005"]
    cli = best_time(lambda: subprocess.run(sweep, check=True, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL), options.repeat)
    report("field", n, python, cli)

    # The forces: gaps and outer diameters varying row by row.
    rows = options.force_rows
    rng = np.random.default_rng(1)
    table = {"s": rng.uniform(0, 0.02, rows), "D22": rng.uniform(0.02, 0.04, rows)}
    python = best_time(lambda: tovirel.forces(table), options.repeat)
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "table.csv")
        with open(path, "w") as csv:
            csv.write("s,D22\n")
            for s, d22 in zip(table["s"], table["D22"]):
                csv.write(f"{s!r},{d22!r}\n")
        batch = [options.cli, "batch", path]
        cli = best_time(lambda: subprocess.run(batch, check=True, stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL), options.repeat)
    report("forces", rows, python, cli)


if __name__ == "__main__":
    main()
