"""The package's values are the command line's, bit for bit: fixed rules and exact physics,
field and force, for the same inputs given as texts."""

import json
import subprocess

import numpy as np
import pytest
import tovirel

from conftest import CLI, bits, cli_point, exact_parts, forces_of

# name -> the inputs, as the command line's options and as the package's keywords.
SYSTEMS = {
    "initial inputs, touching rings": {},
    "solid cylinders north poles facing, centre distance":
        {"orient1": "down", "D11": "0", "D12": "0.04", "h1": "0.04", "Br1": "1.3", "D21": "0",
         "D22": "0.04", "h2": "0.04", "Br2": "1.3", "dZ": "0.05"},
    "magnet 2 nested in magnet 1's hole":
        {"D11": "0.02", "D12": "0.05", "h1": "0.01", "D21": "0.005", "D22": "0.02",
         "h2": "0.03", "Br2": "1.21", "s": "-0.02"},
    "unequal magnets apart": {"D12": "0.025", "h1": "0.007", "Br1": "1.17", "D21": "0.003",
                              "D22": "0.011", "h2": "0.0123", "s": "0.0031"},
}
POINTS = [("0", "0"), ("0.012", "0.005"), ("0.004", "-0.013"), ("0.0301", "0.02"),
          ("1e-7", "0.5"), ("0.015", "0")]  # the last: where the initial rings' rims meet


def options(inputs: dict) -> list[str]:
    return [text for name, value in inputs.items() for text in (f"--{name}", value)]


@pytest.mark.parametrize("name", SYSTEMS)
def test_field_and_force_equal_the_command_line(name):
    inputs = SYSTEMS[name]
    system = tovirel.System(**inputs)
    field = tovirel.field(system, [x for x, _ in POINTS], [z for _, z in POINTS], exact=True, dtype=np.longdouble)
    force = tovirel.force(system, exact=True, dtype=np.longdouble)
    for i, (x, z) in enumerate(POINTS):
        expected = cli_point(options(inputs) + ["--x", x, "--z", z, "--exact"])
        for result in ("B12x", "B12z", "B12", "Fi12"):
            assert bits(getattr(field, result)[i]) == bits(expected[result]["value"]), \
                (result, x, z)
        # Every exact value the command line gives (its angle too, once it gives one).
        exact = [r for r in ("B12x", "B12z", "B12", "Fi12") if "exact" in expected[r]]
        assert exact[:3] == ["B12x", "B12z", "B12"]
        for result in exact:
            assert bits(getattr(field, "exact_" + result)[i]) == bits(expected[result]["exact"]), \
                (result, x, z)
        assert bits(force.F12) == bits(expected["F12"]["value"])
        assert bits(force.exact_F12) == bits(expected["F12"]["exact"])


@pytest.mark.parametrize("name", SYSTEMS)
def test_derived_distance_equals_the_command_line(name):
    inputs = SYSTEMS[name]
    system = tovirel.System(**inputs)
    expected = cli_point(options(inputs))
    derived = "s" if "dZ" in inputs else "dZ"
    assert bits(getattr(system, derived)) == bits(expected[derived]["value"])


def test_forces_of_a_table_equal_the_command_line():
    table = {name: [] for name in ("orient1", "D11", "D12", "h1", "Br1", "D21", "D22", "h2",
                                   "Br2", "s")}
    gap_systems = [inputs for inputs in SYSTEMS.values() if "dZ" not in inputs]
    initial = tovirel.System().inputs()
    for inputs in gap_systems:
        for name in table:
            table[name].append(inputs.get(name, initial[name]))
    result = tovirel.forces(table, exact=True, dtype=np.longdouble)
    for i, inputs in enumerate(gap_systems):
        expected = cli_point(options(inputs) + ["--exact"])["F12"]
        assert bits(result.F12[i]) == bits(expected["value"])
        assert bits(result.exact_F12[i]) == bits(expected["exact"])


def test_field_faults_where_the_command_line_does():
    # A point beyond the range: both components overflow. The command line keeps the force.
    run = subprocess.run([CLI, "point", "--x", "0.001", "--z", "1e4932"], capture_output=True,
                         text=True)
    assert run.returncode == 1  # a floating-point fault, not a refused input
    with pytest.raises(FloatingPointError) as fault:
        tovirel.field(tovirel.System(), "0.001", "1e4932", dtype=np.longdouble)
    assert f"tovirel-cli: B12x lost: {fault.value}\n" in run.stderr
    assert "F12 = -149.9 N" in run.stdout


# Unmagnetised magnets, and magnets so far apart that the field at (0, 0) rounds to exactly 0:
# the window stops there (its zero rule divides 0 by 0); here B = 0 and the angle has none.
@pytest.mark.parametrize("inputs", [{"Br1": "0", "Br2": "0"}, {"s": "1e6"}, {"s": "1e9"}])
def test_a_field_of_0_is_a_result_without_direction(inputs):
    expected = cli_point(options(inputs))
    field = tovirel.field(tovirel.System(**inputs), 0, 0, dtype=np.longdouble)
    assert (field.B12x, field.B12z, field.B12) == (0, 0, 0)
    assert np.isnan(field.Fi12)
    assert expected["Fi12"]["value"] is None and expected["Fi12"]["text"] == "none (no field)"
    assert bits(tovirel.force(tovirel.System(**inputs), dtype=np.longdouble).F12) == bits(expected["F12"]["value"])


def test_exact_angle_is_the_exact_fields_direction_with_the_true_pi():
    system = tovirel.System(**SYSTEMS["unequal magnets apart"])
    x = np.array(["0", "0", "0.002", "0.02", "0.013"])
    z = np.array(["0.03", "-0.03", "0.001", "-0.004", "0.0046"])
    exact = exact_parts(tovirel.field(system, x, z, exact=True, dtype=np.longdouble))
    expected = np.degrees(np.arctan2(exact.B12x, exact.B12z))  # atan2l: the true pi
    # On the axis the field points straight up or straight down.
    assert exact.Fi12[:2].tolist() == [0 if bz > 0 else -180 for bz in exact.B12z[:2]]
    np.testing.assert_allclose(exact.Fi12[2:].astype(float), expected[2:].astype(float),
                               rtol=1e-15)
    fixed = tovirel.field(system, x, z, dtype=np.longdouble).Fi12
    np.testing.assert_allclose(exact.Fi12.astype(float), fixed.astype(float), atol=1e-3)


def test_each_result_is_kept_or_lost_on_its_own():
    # Fields of 1e4000 T are finite, their squares overflow: B12 is lost (NaN), the rest kept.
    inputs = {"Br1": "1e4000", "Br2": "1e4000"}
    run = subprocess.run([CLI, "point", "--format", "json", *options(inputs), "--x", "0.01",
                          "--z", "0.005"], capture_output=True, text=True)
    assert run.returncode == 1
    expected = json.loads(run.stdout, parse_float=np.longdouble)
    field = tovirel.field(tovirel.System(**inputs), "0.01", "0.005", dtype=np.longdouble)
    assert expected["B12"]["value"] is None and np.isnan(field.B12)
    assert expected["B12"]["error"] == "Floating point overflow"
    for name in ("B12x", "B12z", "Fi12"):
        assert bits(getattr(field, name)) == bits(expected[name]["value"]), name


# Texts with units and grades, read by the command line's own reader.
UNIT_TEXTS = [
    {"D12": "30mm", "Br1": "N42", "D22": "3 cm", "Br2": "1300mT", "s": "1emm"},
    {"D11": "0", "D12": "1.5in", "h1": "1e mm", "Br1": "n35eh", "Br2": "13 kG", "dZ": "2ein"},
]


@pytest.mark.parametrize("inputs", UNIT_TEXTS, ids=["gap", "centre distance"])
def test_unit_and_grade_texts_equal_the_command_line(inputs):
    system = tovirel.System(**inputs)
    expected = cli_point(options(inputs))
    assert bits(tovirel.force(system, dtype=np.longdouble).F12) == bits(expected["F12"]["value"])
    table = tovirel.forces({name: [value] for name, value in inputs.items()}, dtype=np.longdouble).F12
    assert bits(table[0]) == bits(expected["F12"]["value"])


def test_bare_exponent_before_a_unit_is_the_number_with_the_unit():
    for texts, plain in ((["1emm", "1e mm", "1mm"], "0.001"), (["2ein", "2in"], "0.0508"),
                         (["1e"], "1")):
        points = tovirel.field(tovirel.System(), texts, "0", dtype=np.longdouble).B12z
        assert all(bits(p) == bits(tovirel.field(tovirel.System(), plain, "0", dtype=np.longdouble).B12z)
                   for p in points), texts
        assert all(bits(tovirel.System(s=text).s) == bits(tovirel.System(s=plain).s)
                   for text in texts)


def test_grade_notes_are_the_command_lines():
    system = tovirel.System(Br1="N42", Br2=" y30bh ")
    assert system.notes == ("Br1 N42: typical remanence 1.30 T",
                            "Br2 Y30BH: typical remanence 0.39 T")
    assert tovirel.System(Br1="1.3").notes == ()
    run = subprocess.run([CLI, "point", "--Br1", "N42", "--Br2", " y30bh "],
                         capture_output=True, text=True, check=True)
    assert [f"tovirel-cli: --{note}" for note in system.notes] == \
        [line for line in run.stderr.splitlines() if "typical remanence" in line]


def test_s_and_dz_together_are_refused_naming_both():
    with pytest.raises(ValueError, match="s and dZ exclude each other"):
        tovirel.System(s="1mm", dZ="30mm")
    with pytest.raises(ValueError, match="columns s and dZ exclude each other"):
        tovirel.forces({"s": ["1mm"], "dZ": ["30mm"]}, dtype=np.longdouble).F12


def test_likely_typo_names_the_input():
    from tovirel import _core
    assert _core.likely_typo("D2l") == "D21"
    assert _core.likely_typo("Br") == "Br1"
    assert _core.likely_typo("D21") is None
    assert _core.likely_typo("id") is None


def test_a_dataframe_of_unit_texts_equals_the_command_line():
    pd = pytest.importorskip("pandas")
    rows = [{"D22": "30mm", "Br2": "N42", "s": "1emm"},
            {"D22": "1.5in", "Br2": "900mT", "s": "2ein"}]
    result = forces_of(tovirel.forces(pd.DataFrame(rows), exact=True, dtype=np.longdouble))
    for i, inputs in enumerate(rows):
        expected = cli_point(options(inputs) + ["--exact"])["F12"]
        assert bits(result.F12[i]) == bits(expected["value"])
        assert bits(result.exact_F12[i]) == bits(expected["exact"])
