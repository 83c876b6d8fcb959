"""Materials and temperatures in Python: the same remanences and forces as the command line, the
materials' facts, the 20 C identity, warnings and errors, and systems that pickle with them."""

import pickle
import warnings

import numpy as np
import pytest
import tovirel
from conftest import bits, cli_point, cli_refusal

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
    assert bits(tovirel.force(hot)) == bits(cli["F12"]["value"])
    # A number is a temperature in C; kelvin are converted exactly.
    for T1 in (80, np.longdouble(80), "353.15K", "80 C"):
        assert bits(tovirel.System(**PAIR, T1=T1, T2="80C").Br1) == bits(hot.Br1)


def test_twenty_degrees_keep_every_bit():
    plain = tovirel.System(**PAIR)
    at20 = tovirel.System(**PAIR, T1="20C", T2="293.15K")
    assert bits(tovirel.force(at20)) == bits(tovirel.force(plain))
    assert bits(at20.Br1) == bits(plain.Br1) == bits(np.longdouble("1.30"))
    assert plain.notes == ("Br1 N42: typical remanence 1.30 T",
                           "Br2 N42: typical remanence 1.30 T")


def test_materials_facts():
    system = tovirel.System(Br1="N42SH", material2={"Br": "1.25T", "aBr": "-0.11", "Tmax": 60})
    n42sh = system.material1
    assert n42sh.grade == "N42SH"
    assert (n42sh.Brmin, n42sh.Brmax, n42sh.Hcj, n42sh.Tmax, n42sh.rho) == (
        np.longdouble("1.28"), np.longdouble("1.32"), 1592e3, 150, 7500)
    assert n42sh.aHcj == np.longdouble("-0.6")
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
    assert bits(tovirel.force(again)) == bits(tovirel.force(system))
    assert again.material1 == system.material1 and again.T1 == system.T1
    assert system != tovirel.System(**{**system.inputs(), "T1": system.T1 - 1})


def test_table_columns_give_each_row_its_material_and_temperature():
    table = {"Br1": ["N42", "N42", "1.2", "N42"], "T1": ["80C", None, "80C", 80],
             "material2": ["Br=1.25T,aBr=-0.11", None, None, 1.0], "T2": ["80C", np.nan, None, None]}
    with warnings.catch_warnings():
        warnings.simplefilter("error", tovirel.InputWarning)  # T1 is no typo of h1
        F12, messages = tovirel.forces(table, errors=True)
    systems = [tovirel.System(Br1="N42", T1="80C", material2="Br=1.25T,aBr=-0.11", T2="80C"),
               tovirel.System(Br1="N42")]  # missing cells there: none given
    assert [bits(f) for f in F12[:2]] == [bits(tovirel.force(s)) for s in systems]
    assert messages[:2] == [None, None]
    assert messages[2] == ("T1: a temperature needs the magnet's material: give a grade for Br1 "
                           "or a material1")
    assert messages[3] == "material2: a number is not a material: give a grade or KEY=VALUE facts"
    assert np.isnan(F12[2:]).all()
