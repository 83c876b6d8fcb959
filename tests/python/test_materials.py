"""Materials and temperatures in Python: the same remanences and forces as the command line, the
materials' facts, the 20 C identity, warnings and errors, and systems that pickle with them."""

import pickle
import warnings

import numpy as np
import pytest
import tovirel
from conftest import bits, cli_point, cli_refusal, split

PAIR = dict(D12="30mm", h1="10mm", Br1="N42", D22="30mm", h2="10mm", Br2="N42", s="1mm")
PAIR_ARGS = ["--D12", "30mm", "--h1", "10mm", "--Br1", "N42", "--D22", "30mm", "--h2", "10mm",
             "--Br2", "N42", "--s", "1mm"]


def test_holder_at_80_c_is_the_command_line_bit_for_bit():
    hot = tovirel.System(**PAIR, T="80C")
    assert hot.notes == ("Br1 N42 at 80 C: remanence 1.2064 T",
                         "Br2 N42 at 80 C: remanence 1.2064 T")
    # By hand from the table: 1.30 T x (1 - 0.12 % x 60 K).
    assert abs(hot.Br1 - np.longdouble("1.2064")) < 1e-18
    assert hot.T1 == hot.T2 == 80
    cli = cli_point([*PAIR_ARGS, "--T", "80C"])
    assert bits(tovirel.force(hot, dtype=np.longdouble).F12) == bits(cli["F12"]["value"])
    # A number is a temperature in C; kelvin are converted exactly.
    for T1 in (80, np.longdouble(80), "353.15K", "80 C"):
        assert bits(tovirel.System(**PAIR, T1=T1, T2="80C").Br1) == bits(hot.Br1)


def test_twenty_degrees_keep_every_bit():
    plain = tovirel.System(**PAIR)
    at20 = tovirel.System(**PAIR, T1="20C", T2="293.15K")
    assert bits(tovirel.force(at20, dtype=np.longdouble).F12) == bits(tovirel.force(plain, dtype=np.longdouble).F12)
    assert bits(at20.Br1) == bits(plain.Br1) == bits(np.longdouble("1.30"))
    assert plain.notes == ("Br1 N42: typical remanence 1.30 T",
                           "Br2 N42: typical remanence 1.30 T")


def test_materials_facts():
    system = tovirel.System(Br1="N42SH", material2={"Br": "1.25T", "aBr": "-0.11", "Tmax": 60})
    n42sh = system.material1
    assert n42sh.grade == "N42SH"
    assert (n42sh.Brmin, n42sh.Brmax, n42sh.Hcj, n42sh.Tmax, n42sh.rho) == (
        np.longdouble("1.28"), np.longdouble("1.32"), 1592e3, 150, 7500)
    assert n42sh.aHcj == np.longdouble("-0.55")
    user = system.material2
    assert user.grade is None and user.Hcj is None and user.Tmax == 60
    assert bits(user.Br) == bits(system.Br2) == bits(np.longdouble("1.25"))
    with pytest.raises(AttributeError):
        system.material1 = None
    assert tovirel.System().material1 is None


def test_warning_above_the_working_temperature():
    with pytest.warns(tovirel.TemperatureWarning,
                      match="T1 100 C is above N42's maximum working temperature, 80 C"):
        tovirel.System(Br1="N42", T1="100C")
    with warnings.catch_warnings():
        warnings.simplefilter("error", tovirel.TemperatureWarning)
        tovirel.System(Br1="N42SH", T1="100C")  # SH grades last to 150 C


@pytest.mark.parametrize("kwargs, args", [
    (dict(T1="80C"), ["--T1", "80C"]),
    (dict(Br1="N42", material1="N42"), ["--Br1", "N42", "--material1", "N42"]),
    (dict(material2="Br=1.25T,Hcj=900"), ["--material2", "Br=1.25T,Hcj=900"]),
    (dict(Br2="N42", T2="80"), ["--Br2", "N42", "--T2", "80"]),
])
def test_errors_are_the_command_line_s(kwargs, args):
    status, message = cli_refusal(args)
    with pytest.raises(ValueError) as raised:
        tovirel.System(**kwargs)
    assert str(raised.value) == message.replace("--", "")


def test_errors_of_python_s_own():
    with pytest.raises(ValueError, match="T and T1 exclude each other"):
        tovirel.System(Br1="N42", T="80C", T1="20C")
    with pytest.raises(ValueError, match="material and material2 exclude each other"):
        tovirel.System(material="N42", material2="N42")
    with pytest.raises(TypeError, match="material1: expected a text or a dict"):
        tovirel.System(material1=1.2)
    with pytest.raises(ValueError, match="T1: -300 C is not a temperature above absolute zero"):
        tovirel.System(Br1="N42", T1=-300)


@pytest.mark.parametrize("kwargs", [
    dict(PAIR, T="80C"),
    dict(material={"Br": "1.25T", "aBr": -0.11, "rho": 7500}, T2="353.15K"),
    dict(material1="Br=1.25T,Brmin=1.2T,Brmax=1.3T,aBr=-0.11", T1=-40, Br2="Y30"),
])
def test_systems_with_materials_rebuild_and_pickle(kwargs):
    system = tovirel.System(**kwargs)
    assert tovirel.System(**system.inputs()) == system
    again = pickle.loads(pickle.dumps(system))
    assert again == system
    assert bits(tovirel.force(again, dtype=np.longdouble).F12) == bits(tovirel.force(system, dtype=np.longdouble).F12)
    assert again.material1 == system.material1 and again.T1 == system.T1
    assert system != tovirel.System(**{**system.inputs(), "T1": system.T1 - 1})


def test_table_columns_give_each_row_its_material_and_temperature():
    table = {"Br1": ["N42", "N42", "1.2", "N42"], "T1": ["80C", None, "80C", 80],
             "material2": ["Br=1.25T,aBr=-0.11", None, None, 1.0], "T2": ["80C", np.nan, None, None]}
    with warnings.catch_warnings():
        warnings.simplefilter("error", tovirel.InputWarning)  # T1 is no typo of h1
        F12, messages = split(tovirel.forces(table, dtype=np.longdouble))
    systems = [tovirel.System(Br1="N42", T1="80C", material2="Br=1.25T,aBr=-0.11", T2="80C"),
               tovirel.System(Br1="N42")]  # missing cells there: none given
    assert [bits(f) for f in F12[:2]] == [bits(tovirel.force(s, dtype=np.longdouble).F12) for s in systems]
    assert messages[:2] == [None, None]
    assert messages[2] == ("T1: a temperature needs the magnet's material: give a grade for Br1 "
                           "or a material1")
    assert messages[3] == "material2: a number is not a material: give a grade or KEY=VALUE facts"
    assert np.isnan(F12[2:]).all()


def test_every_grade_knows_its_curie_and_coldest_temperature():
    facts = {grade: tovirel.System(Br1=grade).material1 for grade in ("N42", "YX20", "YXG26", "C8")}
    assert {grade: (m.Tc, m.Tmin) for grade, m in facts.items()} == {
        "N42": (310, -40), "YX20": (750, -40), "YXG26": (825, -40), "C8": (450, -40)}
    user = tovirel.System(material1="Br=1.2T,aBr=-0.1,Tc=583.15K,Tmin=-20C").material1
    assert (user.Tc, user.Tmin) == (310, -20)
    assert tovirel.System(material1="Br=1.2T").material1.Tc is None


@pytest.mark.parametrize("kwargs, args", [
    (dict(PAIR, T="200C"), [*PAIR_ARGS, "--T", "200C"]),  # Hcj below 0
    (dict(PAIR, T="310C"), [*PAIR_ARGS, "--T", "310C"]),  # the Curie temperature
    (dict(material2="Br=1.2T,aBr=-0.1,Tc=100C", T2=150), ["--material2",
                                                          "Br=1.2T,aBr=-0.1,Tc=100C", "--T2",
                                                          "150C"]),
    (dict(material="Brmin=1.32T,Brmax=1.28T"), ["--material", "Brmin=1.32T,Brmax=1.28T"]),
    (dict(material1="Br=1.2T,mur=1.05x"), ["--material1", "Br=1.2T,mur=1.05x"]),
])
def test_temperatures_and_facts_a_material_cannot_take_are_the_command_line_s(kwargs, args):
    status, message = cli_refusal(args)
    with pytest.raises(ValueError) as raised:
        tovirel.System(**kwargs)
    assert str(raised.value) == message.replace("--", "")


def test_warning_below_the_coefficients_coldest_temperature():
    with pytest.warns(tovirel.TemperatureWarning) as warned:
        tovirel.System(Br1="N42", T1="-273.14C")
    assert [str(w.message) for w in warned] == [
        "T1 -273.14 C is below -40 C, the coldest temperature N42's temperature coefficients are "
        "quoted for: its remanence and coercivity there are extrapolated"]
    with warnings.catch_warnings():
        warnings.simplefilter("error", tovirel.TemperatureWarning)
        tovirel.System(Br1="N42", T1="-40c")  # a lower-case c is Celsius too


def test_table_columns_t_and_material_are_both_magnets():
    system = tovirel.System(material="N42SH", T="120C", s="1.5mm", orient1="down")
    table = {"material1": ["N42SH"], "material2": ["N42SH"], "T": ["120C"], "s": ["1.5mm"],
             "orient1": ["down"]}
    F12 = tovirel.forces(table, dtype=np.longdouble).F12
    assert bits(F12[0]) == bits(tovirel.force(system, dtype=np.longdouble).F12)
    pandas = pytest.importorskip("pandas")
    assert bits(tovirel.forces(pandas.DataFrame(table), dtype=np.longdouble)["F12 [N]"].iloc[0]) == bits(F12[0])
    assert abs(F12[0] - 169.9) < 0.05  # the force at 120 C, not at 20 C (219.4 N)
    both = tovirel.forces({"material": ["N42SH", "N42"], "T": ["120C", None], "s": "1.5mm",
                           "orient1": "down"}, dtype=np.longdouble).F12
    assert [bits(f) for f in both] == [
        bits(tovirel.force(system, dtype=np.longdouble).F12),
        bits(tovirel.force(tovirel.System(material="N42", s="1.5mm", orient1="down"), dtype=np.longdouble).F12)]
    F12, messages = split(tovirel.forces({"material": ["N42"], "T": ["200C"]}, dtype=np.longdouble))
    assert np.isnan(F12[0]) and messages[0].startswith("T: at 200 C the linear temperature")
    for columns, message in [({"T": ["80C"], "T1": ["80C"]}, "the columns T and T1 exclude"),
                             ({"T2": ["80C"], "T": ["80C"]}, "the columns T and T2 exclude"),
                             ({"material": ["N42"], "material1": ["N42"]},
                              "the columns material and material1 exclude")]:
        with pytest.raises(ValueError, match=message):
            tovirel.forces(columns, dtype=np.longdouble).F12


@pytest.mark.parametrize("typo, meant", [("T3", "T1"), ("t", "T"), ("materal1", "material1"),
                                         ("Material", "material")])
def test_table_columns_one_edit_from_a_material_column_are_named(typo, meant):
    with pytest.warns(tovirel.InputWarning) as warned:
        tovirel.forces({typo: ["80C"], "s": ["0.01"]}, dtype=np.longdouble).F12
    assert [str(w.message) for w in warned] == [
        f"column {typo!r} is not an input and is ignored: did you mean {meant!r}?"]


def test_a_missing_remanence_beside_a_material_is_the_material_s():
    table = {"Br1": [np.nan, None, "N42", np.nan], "material1": ["N42", "N35", None, None]}
    F12, messages = split(tovirel.forces(table, dtype=np.longdouble))
    expected = [tovirel.force(tovirel.System(material1=m), dtype=np.longdouble).F12 for m in ("N42", "N35")]
    assert [bits(f) for f in F12[:2]] == [bits(f) for f in expected]
    assert bits(F12[2]) == bits(tovirel.force(tovirel.System(Br1="N42"), dtype=np.longdouble).F12)
    assert messages == [None, None, None, "Br1: row 3: the value is missing"]
    numbers = tovirel.forces({"Br1": np.array([np.nan, 1.2]), "material": ["N42", None]}, dtype=np.longdouble).F12
    assert bits(numbers[0]) == bits(tovirel.force(tovirel.System(material="N42"), dtype=np.longdouble).F12)
    assert bits(numbers[1]) == bits(tovirel.force(tovirel.System(Br1=1.2), dtype=np.longdouble).F12)
    # Both given stays the refusal it is.
    _, messages = split(tovirel.forces({"Br1": ["1.2T"], "material1": ["N42"]}, dtype=np.longdouble))
    assert messages == ["Br1 and material1 exclude each other: the material gives the remanence"]


def test_a_tolerance_temperature_range_is_judged_at_its_ends():
    system = tovirel.System(material="N42")
    with pytest.warns(tovirel.TemperatureWarning) as warned:
        tovirel.tolerance(system, samples=10, T_range=("-60C", "100C"))
    warned = [w for w in warned if issubclass(w.category, tovirel.TemperatureWarning)]
    assert [str(w.message).split(" C ")[0] for w in warned] == [
        "T_range down to -60", "T_range up to 100"]
    with pytest.raises(ValueError, match="^T_range: at 200 C the linear temperature coefficient "
                                         "takes N42's coercivity Hcj to -76.4 kA/m"):
        tovirel.tolerance(system, samples=10, T_range=("20C", 200))
    with pytest.raises(ValueError, match="^T_range: 460 C is at or above C8's Curie"):
        tovirel.tolerance(tovirel.System(material="C8"), samples=10, T_range=(0, "460C"))
    for bad, message in [(("abc", "80C"), "^T_range: 'abc' is not a temperature"),
                         (("20C", None), "^T_range: None is not a temperature"),
                         ((np.nan, 80), "^T_range: NaN is not a temperature"),
                         ("80", "^T_range: '80' needs a unit")]:
        with pytest.raises(ValueError, match=message):
            tovirel.tolerance(system, samples=10, T_range=bad)
