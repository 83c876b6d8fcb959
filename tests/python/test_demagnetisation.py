"""tovirel.demagnetisation: the command line's --demag values bit for bit, its warning, and what
it says where Hcj is unknown."""

import numpy as np
import warnings

import pytest
import tovirel

from conftest import bits, cli_point

FIELDS = ("T", "worst_H", "x", "z", "Hcj", "share_past_Hcj", "margin", "margin_percent",
          "permeance_coefficient")

# name -> (the package's keywords, the command line's options, whether volume is past Hcj)
SYSTEMS = {
    "N42 repelling 0.5 mm apart at 80 C":
        ({"Br1": "N42", "Br2": "N42", "orient1": "down", "s": "0.5mm", "T": "80C"},
         ["--Br1", "N42", "--Br2", "N42", "--orient1", "down", "--s", "0.5mm", "--T", "80C"],
         True),
    "N42 attracting 0.5 mm apart at 80 C":
        ({"Br1": "N42", "Br2": "N42", "s": "0.5mm", "T": "80C"},
         ["--Br1", "N42", "--Br2", "N42", "--s", "0.5mm", "--T", "80C"], False),
    "N42SH repelling at 20 C":
        ({"Br1": "N42SH", "Br2": "N42SH", "orient1": "down", "s": "0.5mm"},
         ["--Br1", "N42SH", "--Br2", "N42SH", "--orient1", "down", "--s", "0.5mm"], False),
    "a user material and a bare remanence, centre distance":
        ({"material1": "Br=1.2T,Hcj=700kA/m,aBr=-0.1,aHcj=-0.5", "T1": "60C", "Br2": "1.1", "D21": "0",
          "dZ": "0.021", "orient1": "down"},
         ["--material1", "Br=1.2T,Hcj=700kA/m,aBr=-0.1,aHcj=-0.5", "--T1", "60C", "--Br2", "1.1",
          "--D21", "0", "--dZ", "0.021", "--orient1", "down"], None),
}


@pytest.mark.parametrize("name", SYSTEMS)
def test_values_equal_the_command_line(name):
    inputs, options, past = SYSTEMS[name]
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        result = tovirel.demagnetisation(tovirel.System(**inputs), dtype=np.longdouble)
    expected = cli_point(options + ["--demag"])["demagnetisation"]
    for magnet in ("magnet1", "magnet2"):
        got, want = getattr(result, magnet), expected[magnet]
        for field in FIELDS:
            if want[field] is None:
                assert np.isnan(getattr(got, field)), (magnet, field)
            else:
                assert bits(getattr(got, field)) == bits(want[field]), (magnet, field)
        assert got.note == want.get("note")
    warned = [str(w.message) for w in caught if w.category is tovirel.DemagnetisationWarning]
    if past is not None:
        assert bool(warned) == past
        assert (result.magnet1.share_past_Hcj > 0) == past
    if past:
        assert warned == [f"magnet {m}: 12.6 % of its volume is past Hcj at 80 C: it will be "
                          "partly demagnetised" for m in (1, 2)]


def test_without_hcj_or_magnetisation_it_says_why():
    result = tovirel.demagnetisation(tovirel.System(Br1="0"), dtype=np.longdouble)
    assert np.isnan(result.magnet1.worst_H) and np.isnan(result.magnet1.permeance_coefficient)
    assert result.magnet1.note == "not magnetised (Br1 = 0)"
    assert result.magnet2.worst_H > 0 and np.isnan(result.magnet2.Hcj)
    assert np.isnan(result.magnet2.margin) and np.isnan(result.magnet2.share_past_Hcj)
    assert result.magnet2.note == ("Hcj unknown: Br2 is a number: give a grade or a material "
                                   "for Hcj")
    assert result.magnet2.T == 20
    with pytest.raises(TypeError):
        tovirel.demagnetisation({"Br1": "N42"}, dtype=np.longdouble)
