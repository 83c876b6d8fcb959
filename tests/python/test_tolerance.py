"""tovirel.tolerance: the command line's tolerance study bit for bit, the same bits on any number
of threads, partitions that combine into one run, and the refusals."""

import json
import pickle
import subprocess

import numpy as np
import pytest
import tovirel
from conftest import CLI, bits

STATS = ("nominal", "mean", "std", "p0.135", "p5", "p50", "p95", "p99.865", "min", "max")


@pytest.mark.parametrize("system, kwargs, args", [
    ({"s": "1mm", "D22": "25mm"},
     {"x": "4mm", "z": "0.5mm", "distribution": "normal",
      "tolerances": {"length": "0.05mm", "h2": "0.2mm", "Br1": "30mT"}},
     ["--x", "4mm", "--z", "0.5mm", "--distribution", "normal", "--tol", "0.05mm",
      "--tol-h2", "0.2mm", "--tol-Br1", "30mT"]),
    # Grades over their remanence range, both magnets at a temperature between 20 and 80 C.
    ({"s": "1mm", "Br1": "N42", "material2": "N35"}, {"T_range": ("20C", "80C")},
     ["--T-range", "20C..80C"]),
])
def test_equals_the_command_line_bit_for_bit(system, kwargs, args):
    result = tovirel.tolerance(tovirel.System(**system), samples=300, seed=9, **kwargs)
    inputs = [f"--{name}={value}" for name, value in system.items()]
    run = subprocess.run([CLI, "tolerance", *inputs, "--samples", "300", "--seed", "9", *args,
                          "--format", "json"], capture_output=True, text=True, check=True)
    cli = json.loads(run.stdout, parse_float=np.longdouble)
    assert set(result.results) == set(cli["results"])
    for name, stats in cli["results"].items():
        for key in STATS:
            assert bits(result[name][key]) == bits(stats[key]), (name, key)
        assert [s["input"] for s in result[name]["sensitivities"]] == \
            [s["input"] for s in stats["sensitivities"]]
        assert [bits(s["change"]) for s in result[name]["sensitivities"]] == \
            [bits(s["change"]) for s in stats["sensitivities"]]
    assert [i["name"] for i in cli["inputs"]] == list(result.inputs)
    assert result.physics == "exact" and cli["physics"] == "exact"


def test_same_bits_on_any_number_of_threads_and_in_partitions():
    system = tovirel.System(dZ="20.05mm")  # some samples overlap and fail
    whole = [tovirel.tolerance(system, samples=600, seed=3, threads=t, keep_samples=True)
             for t in (1, 2, 3)]
    assert whole[0].failed_samples > 0
    assert whole[0].failures[0][0].startswith("the magnets overlap")
    for other in whole[1:]:
        assert other.values.tobytes() == whole[0].values.tobytes()
        assert all(bits(other["F12"][k]) == bits(whole[0]["F12"][k]) for k in STATS)
    parts = [tovirel.tolerance(system, samples=600, seed=3, first=a, count=b - a,
                               keep_samples=True, threads=1)
             for a, b in ((400, 600), (0, 150), (150, 400))]
    parts = [pickle.loads(pickle.dumps(p)) for p in parts]
    combined = tovirel.combine_tolerance(parts)
    assert combined.values.tobytes() == whole[0].values.tobytes()
    assert np.array_equal(combined.failed, whole[0].failed)
    assert combined.failures == whole[0].failures
    assert all(bits(combined["F12"][k]) == bits(whole[0]["F12"][k]) for k in STATS)
    with pytest.raises(ValueError):
        tovirel.combine_tolerance(parts[:2])  # a gap: 150 to 400 missing
    other_seed = tovirel.tolerance(system, samples=600, seed=4, first=150, count=250,
                                   keep_samples=True)
    with pytest.raises(ValueError, match="different studies"):
        tovirel.combine_tolerance(parts[:2] + [other_seed])


@pytest.mark.parametrize("kwargs, message", [
    ({"tolerances": {"Br": "20mT"}}, "'Br' is not one of"),
    ({"tolerances": {"D12": "-1mm"}}, "0 or more"),
    ({"tolerances": {"Br1": "N42"}}, "not a deviation"),
    ({"tolerances": {"dZ": "1mm"}}, "separation is s"),
    ({"distribution": "triangular"}, "uniform"),
    ({"samples": 0}, "no samples"),
    ({"seed": -1}, "seed"),
    ({"T_range": ("80C", "20C")}, "goes down"),
    ({"T_range": "80"}, "unit"),
    ({"T_range": "80C"}, "no material"),
])
def test_refusals(kwargs, message):
    with pytest.raises(ValueError, match=message):
        tovirel.tolerance(tovirel.System(), **kwargs)
