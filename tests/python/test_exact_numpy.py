"""The exact induction against an independent float64 computation (bench/exact_field_numpy.py:
Derby and Olbert's sheet fields with Bulirsch's cel in numpy) at ordinary points: inside the
hole, inside the material, beside and between the magnets, on the axis, far away."""

import os
import sys

import numpy as np
import pytest

import tovirel
from conftest import exact_parts

sys.path.insert(0, os.path.join(os.path.dirname(__file__), os.pardir, os.pardir, "bench"))
import exact_field_numpy  # noqa: E402

PAIRS = {
    "touching rings": dict(D11=0.01, D12=0.03, h1=0.02, Br1=0.9, orient1=1, D21=0.01, D22=0.03,
                           h2=0.02, Br2=0.9, s=0.0),
    "unlike solid cylinders apart": dict(D11=0.0, D12=0.02, h1=0.01, Br1=1.2, orient1=-1,
                                         D21=0.0, D22=0.012, h2=0.04, Br2=0.9, s=0.005),
    "small ring in a large one": dict(D11=0.03, D12=0.05, h1=0.02, Br1=0.9, orient1=1, D21=0.004,
                                      D22=0.02, h2=0.01, Br2=1.1, s=-0.015),
}


@pytest.mark.parametrize("name", PAIRS)
def test_exact_field_matches_float64_derby_olbert(name):
    pair = PAIRS[name]
    rng = np.random.default_rng(3)
    # Random points over the magnets and around them, plus the axis and a far ring of points.
    x = np.concatenate([rng.uniform(0, 0.04, 400), np.zeros(20), np.full(20, 0.3)])
    z = np.concatenate([rng.uniform(-0.05, 0.05, 400), rng.uniform(-0.05, 0.05, 20),
                        rng.uniform(-0.5, 0.5, 20)])
    system = tovirel.System(**{k: (v if k == "orient1" else np.float64(v)) for k, v in pair.items()})
    exact = exact_parts(tovirel.field(system, x, z, exact=True, dtype=np.longdouble))
    radial, axial = exact_field_numpy.pair_field(**pair, x=x, z=z)
    scale = np.hypot(radial, axial)
    # Relative to the point's induction: a component that nearly vanishes is held to its size.
    np.testing.assert_array_less(np.abs(np.asarray(exact.B12x, dtype=np.float64) - radial),
                                 1e-10 * scale + 1e-300)
    np.testing.assert_array_less(np.abs(np.asarray(exact.B12z, dtype=np.float64) - axial),
                                 1e-10 * scale + 1e-300)
