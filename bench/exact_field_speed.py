"""Time per point of the exact induction of the pair: tovirel.field(..., exact=True) against the
float64 numpy computation in exact_field_numpy.py, on the same 100,000 points around the
window's default pair, on one thread. Prints microseconds of processor time per point (fair on
a busy machine), the best of --repeat runs.

    PYTHONPATH=build/dev/python python3 bench/exact_field_speed.py
"""

import argparse
import os
import sys
import time

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import exact_field_numpy  # noqa: E402
import tovirel  # noqa: E402


def best_of(repeat, call):
    best = float("inf")
    for _ in range(repeat):
        start = time.process_time()
        call()
        best = min(best, time.process_time() - start)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--points", type=int, default=100_000)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()

    rng = np.random.default_rng(1)
    x = rng.uniform(0, 0.05, args.points)
    z = rng.uniform(-0.05, 0.05, args.points)
    system = tovirel.System()
    pair = dict(D11=0.01, D12=0.03, h1=0.02, Br1=0.9, orient1=1, D21=0.01, D22=0.03, h2=0.02,
                Br2=0.9, s=0.0)

    times = {
        "numpy float64 (Derby-Olbert, cel)": best_of(
            args.repeat, lambda: exact_field_numpy.pair_field(**pair, x=x, z=z)),
        "tovirel.field fixed rules": best_of(
            args.repeat, lambda: tovirel.field(system, x, z, threads=1)),
        "tovirel.field exact=True": best_of(
            args.repeat, lambda: tovirel.field(system, x, z, exact=True, threads=1)),
    }
    per_point = {name: seconds / args.points * 1e6 for name, seconds in times.items()}
    for name, us in per_point.items():
        print(f"{name:36s} {us:8.3f} us a point")
    numpy_us = per_point["numpy float64 (Derby-Olbert, cel)"]
    beyond = per_point["tovirel.field exact=True"] - per_point["tovirel.field fixed rules"]
    print(f"{'exact beyond the fixed rules':36s} {beyond:8.3f} us a point, "
          f"{beyond / numpy_us:.2f} x numpy")


if __name__ == "__main__":
    main()
