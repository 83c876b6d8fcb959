"""tovirel.tolerance: the command line's tolerance study bit for bit, the same bits on any number
of threads, partitions that combine into one run, and the refusals."""

import json
import pickle
import subprocess
import warnings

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


@pytest.mark.parametrize("kwargs, message", [
    ({"samples": 5, "count": 2**64 - 1}, "does not lie within the 5 samples"),
    ({"samples": 2**64 - 1, "first": 2**64 - 5, "count": 10}, "does not lie within"),
    ({"samples": 20, "first": 15, "count": 6}, "first \\+ count must be at most samples"),
    ({"samples": 2**40, "count": 10_000_001}, "at most 10000000 samples"),
])
def test_partitions_outside_the_samples_or_beyond_the_cap_are_refused(kwargs, message):
    with pytest.raises(ValueError, match=message):
        tovirel.tolerance(tovirel.System(), **kwargs)


def test_states_each_magnets_temperature_and_remanence():
    system = tovirel.System(Br1="N42", material2="N35", T="120C")
    result = tovirel.tolerance(system, samples=20)
    assert [m["T_from"] for m in result.magnets] == [120, 120]
    assert bits(result.magnets[0]["Br_from"]) == bits(system.Br1)
    ranged = tovirel.tolerance(tovirel.System(Br1="N42", material2="N35"), samples=20,
                               T_range=("20C", "80C"))
    assert [(m["T_from"], m["T_to"]) for m in ranged.magnets] == [(20, 80), (20, 80)]
    assert ranged.magnets[0]["Br_to"] < ranged.magnets[0]["Br_from"]
    bare = tovirel.tolerance(tovirel.System(), samples=20)
    assert bare.magnets[0]["T_from"] is None and bare.magnets[0]["Br_from"] == np.longdouble("0.9")


@pytest.mark.parametrize("samples, warned", [(1, True), (10, True), (7407, True), (7408, False)])
def test_warns_when_too_few_samples_lie_beyond_the_outer_percentiles(samples, warned):
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        tovirel.tolerance(tovirel.System(), samples=samples, exact=False)
    found = [w for w in caught if issubclass(w.category, tovirel.SampleCountWarning)
             and "too few for p0.135" in str(w.message)]
    assert bool(found) == warned


def test_statistics_beyond_the_largest_number_are_refused():
    with pytest.raises(ValueError, match="std of F12 is beyond the largest number.*Br1"):
        tovirel.tolerance(tovirel.System(), samples=100, tolerances={"Br1": "1e3090T"})


@pytest.mark.parametrize("orient1, weak", [("up", "upper"), ("down", "lower")])
def test_limit_equals_the_command_line(orient1, weak):
    system = tovirel.System(s="1mm", orient1=orient1)
    result = tovirel.tolerance(system, samples=300, seed=2, limit="150N")
    run = subprocess.run([CLI, "tolerance", "--s=1mm", f"--orient1={orient1}", "--samples",
                          "300", "--seed", "2", "--limit", "150N", "--format", "json"],
                         capture_output=True, text=True, check=True)
    cli = json.loads(run.stdout, parse_float=np.longdouble)["results"]["F12"]
    force = result["F12"]
    assert force["weak_side"] == cli["weak_side"] == weak
    assert force["attract"] == cli["attract"] == (orient1 == "up")
    assert bits(force["limit"]) == bits(cli["limit"])
    assert force["samples_beyond_limit"] == cli["samples_beyond_limit"]
    assert bits(force["share_beyond_limit"]) == bits(cli["share_beyond_limit"])
    assert force["pass"] == cli["pass"]


def test_demag_equals_the_command_line_and_combines_from_partitions():
    # Repelling N42 rings 0.5 mm apart over 0 .. 40 C: most samples lose part of their volume.
    system = tovirel.System(Br1="N42", Br2="N42", orient1="down", s="0.5mm")
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = tovirel.tolerance(system, samples=40, seed=5, T_range=("0C", "40C"),
                                   demag=True, keep_samples=True, threads=2)
    assert any(issubclass(w.category, tovirel.DemagnetisationWarning) for w in caught)
    run = subprocess.run([CLI, "tolerance", "--Br1=N42", "--Br2=N42", "--orient1=down",
                          "--s=0.5mm", "--T-range", "0C..40C", "--demag", "--samples", "40",
                          "--seed", "5", "--format", "json"],
                         capture_output=True, text=True, check=True)
    cli = json.loads(run.stdout, parse_float=np.longdouble)["demagnetisation"]
    d = result.demagnetisation
    assert set(result.results) == {"F12"}
    assert result.columns == ["F12", "margin1", "margin2", "share1", "share2"]
    assert 0 < d["samples_past_Hcj"] == cli["samples_past_Hcj"] < 40
    assert bits(d["share_past_Hcj"]) == bits(cli["share_past_Hcj"])
    for magnet in ("magnet1", "magnet2"):
        for key in ("Hcj_from", "Hcj_to", "largest_share_past_Hcj"):
            assert bits(d[magnet][key]) == bits(cli[magnet][key]), (magnet, key)
        for key in STATS:
            assert bits(d[magnet]["margin"][key]) == bits(cli[magnet]["margin"][key]), key
    worst = d["worst_sample"]
    assert worst["sample"] == cli["worst_sample"]["sample"]
    assert all(bits(worst["inputs"][k]) == bits(v)
               for k, v in cli["worst_sample"]["inputs"].items())
    # The worst sample's row of values holds its margins and shares.
    row = result.values[worst["sample"]]
    assert bits(row[1]) == bits(worst["magnet1"]["margin"])
    assert bits(row[4]) == bits(worst["magnet2"]["share_past_Hcj"])

    parts = [tovirel.tolerance(system, samples=40, seed=5, T_range=("0C", "40C"), demag=True,
                               first=a, count=b - a, keep_samples=True, threads=1)
             for a, b in ((25, 40), (0, 25))]
    combined = tovirel.combine_tolerance([pickle.loads(pickle.dumps(p)) for p in parts])
    assert combined.values.tobytes() == result.values.tobytes()
    assert combined.demagnetisation["worst_sample"]["sample"] == worst["sample"]
    assert bits(combined.demagnetisation["magnet2"]["margin"]["p50"]) == \
        bits(d["magnet2"]["margin"]["p50"])
    without = tovirel.tolerance(system, samples=40, seed=5, T_range=("0C", "40C"),
                                first=0, count=25, keep_samples=True)
    with pytest.raises(ValueError, match="different studies"):
        tovirel.combine_tolerance([parts[0], without])


@pytest.mark.parametrize("system, message", [
    ({}, "demag: magnet 1 has no Hcj: Br1 is a number"),
    ({"Br1": "N42", "material2": {"Br": "1.2T"}}, "demag: magnet 2 has no Hcj"),
])
def test_demag_refuses_a_magnet_without_hcj(system, message):
    with pytest.raises(ValueError, match=message):
        tovirel.tolerance(tovirel.System(**system), samples=10, demag=True)


def test_corners_that_cannot_be_defined_have_no_inputs():
    # x on the rim of magnet 1's hole: an end of D11 gives an infinite field.
    result = tovirel.tolerance(tovirel.System(Br1="N42", Br2="N42"), samples=30, x="5mm",
                               demag=True)
    margin = result.demagnetisation["magnet1"]["margin"]
    for corner in (result["B12x"]["lowest"], margin["highest"]):
        assert corner["value"] is None and corner["inputs"] is None
        assert "the effect of D11 is unknown" in corner["error"]
