"""Reading a System: texts as the window reads its fields, numbers as their own binary values,
refusals with the window's (and the command line's) messages, and systems that survive pickling."""

import decimal
import os
import dataclasses
import pickle
import subprocess
import sys
import threading

import numpy as np
import pytest
import tovirel
from conftest import bits, cli_refusal, split

# name -> (keywords, the exception). Each is compared with the command line's refusal.
REFUSALS = {
    "D12 equal to D11 fails check 2": ({"D12": "0.01"}, ValueError),
    "a negative D11 fails check 1": ({"D11": "-1", "h1": "0"}, ValueError),
    "h1 = 0 fails check 3": ({"h1": "0"}, ValueError),
    "overlapping heights fail check 9 in gap mode": ({"s": "-0.01"}, ValueError),
    "overlapping heights fail check 9 in centre-distance mode": ({"dZ": "0.01"}, ValueError),
    "a comma is not the decimal separator": ({"h1": "0,02"}, ValueError),
    "an orientation that is neither up nor down": ({"orient1": "left"}, ValueError),
    "s and dZ together": ({"s": "0", "dZ": "0.02"}, ValueError),
    "the derived distance overflows": ({"h1": "1e4932", "s": "1e4932"}, FloatingPointError),
}


@pytest.mark.parametrize("name", REFUSALS)
def test_refusals_carry_the_command_lines_message(name):
    inputs, error = REFUSALS[name]
    _, expected = cli_refusal([t for n, v in inputs.items() for t in (f"--{n}", v)])
    with pytest.raises(error) as raised:
        tovirel.System(**inputs)
    assert str(raised.value) == expected.removeprefix("tovirel-cli: ").replace("--", "")


# The window's own texts (tests/ui check them in the window), with lang="ru", --lang ru and
# TOVIREL_LANG=ru alike; English by default.
CHECK_MESSAGES = [
    ({"D12": "0.01"}, "Введите D12 > 0.01", "D12 must be greater than D11 = 0.01 m"),
    ({"h1": "0"}, "Введите h1 > 0", "h1 must be greater than 0"),
    ({"Br2": "-1"}, "Введите Br2 >= 0", "Br2 must be 0 or more"),
    ({"dZ": "0.01"}, "Введите dZ >= 0.02 или dZ <= -0.02 или D11 >= 0.03 или D21 >= 0.03",
     "the magnets overlap: give dZ >= 0.02 m or dZ <= -0.02 m, or D11 >= 0.03 m, or D21 >= 0.03 m"),
]


@pytest.mark.parametrize("inputs, russian, english", CHECK_MESSAGES)
def test_messages_in_english_or_the_windows_russian(inputs, russian, english):
    options = [t for n, v in inputs.items() for t in (f"--{n}", v)]
    for lang, expected in (("ru", russian), ("en", english)):
        assert cli_refusal(options + ["--lang", lang])[1] == expected
        with pytest.raises(ValueError) as raised:
            tovirel.System(**inputs, lang=lang)
        assert str(raised.value) == expected
    with pytest.raises(ValueError) as raised:
        tovirel.System(**inputs)
    assert str(raised.value) == english


def test_threads_calling_at_once_keep_their_own_languages():
    # Each call carries its language to its worker threads: another Python thread calling at the
    # same time in another language changes nothing.
    table = {"h1": np.zeros(20_000)}
    expected = {"ru": "Введите h1 > 0", "en": "h1 must be greater than 0"}
    seen = {lang: set() for lang in expected}

    def call(lang):
        for _ in range(20):
            _, messages = split(tovirel.forces(table, lang=lang, dtype=np.longdouble))
            seen[lang].update(messages)
            with pytest.raises(ValueError) as raised:
                tovirel.field(tovirel.System(), np.full(20_000, -1.0), 0.0, lang=lang, dtype=np.longdouble)
            seen[lang].add(str(raised.value))

    workers = [threading.Thread(target=call, args=(lang,)) for lang in ("ru", "en", "ru", "en")]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    assert seen == {"ru": {expected["ru"], "Введите x >= 0"},
                    "en": {expected["en"], "x must be 0 or more"}}

def test_language_from_the_environment_and_unknown_ones():
    script = ("import tovirel\ntry:\n    tovirel.System(h1='0')\nexcept ValueError as e:\n"
              "    print(e)\n")
    env = dict(os.environ, TOVIREL_LANG="ru")
    run = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True)
    assert run.stdout == "Введите h1 > 0\n", run.stderr
    env["TOVIREL_LANG"] = "de"
    run = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True)
    assert run.returncode != 0 and "TOVIREL_LANG: unknown language 'de'" in run.stderr
    with pytest.raises(ValueError, match="lang: 'de' is not en or ru"):
        tovirel.System(lang="de")
    assert tovirel.System(lang="ru") == tovirel.System()  # and the default language is back
    with pytest.raises(ValueError, match="^h1 must be greater than 0$"):
        tovirel.System(h1="0")


def test_texts_give_the_windows_bits_and_floats_their_own():
    initial = tovirel.System()
    assert tovirel.System(D11="0.01") == initial
    assert tovirel.System(D11=" 0.01\t") == initial  # trimmed like a field
    assert tovirel.System(D11=decimal.Decimal("0.01")) == initial
    assert tovirel.System(D11=initial.D11) == initial  # a longdouble keeps its 80 bits
    from_float = tovirel.System(D11=0.01)
    assert from_float != initial
    assert bits(from_float.D11) == bits(np.longdouble(0.01))  # the double, exactly
    assert bits(from_float.D11) != bits(initial.D11)
    assert tovirel.System(s=0) == tovirel.System(s="0")
    assert bits(tovirel.System(Br1=10**30).Br1) == bits(tovirel.System(Br1="1e30").Br1)


@pytest.mark.parametrize("value", [True, [0.01], object()])
def test_values_of_other_types_raise_type_error(value):
    with pytest.raises(TypeError, match="D11"):
        tovirel.System(D11=value)


def test_orientation_and_distances():
    down = tovirel.System(orient1="down", dZ="0.03")
    assert down == tovirel.System(orient1=-1, dZ="0.03") == tovirel.System(orient1=" down ",
                                                                           dZ="0.03")
    assert (down.orient1, down.Orient1, down.separation) == ("down", -1, "dZ")
    assert down.s == np.longdouble("0.03") - np.longdouble("0.02")
    up = tovirel.System(orient1=1)
    assert (up.orient1, up.separation, up.dZ) == ("up", "s", np.longdouble("0.02"))
    with pytest.raises(TypeError):
        tovirel.System(Br3="1")


def test_systems_and_results_pickle_exactly():
    system = tovirel.System(D11=0.01, Br2="1.23456789012345678901", dZ="0.031", orient1="down")
    copy = pickle.loads(pickle.dumps(system))
    assert copy == system and hash(copy) == hash(system)
    assert eval(repr(system), {"tovirel": tovirel}) == system
    field = tovirel.field(system, [0.001, 0.002], "0.004", exact=True, dtype=np.longdouble)
    for restored, original in zip(*map(dataclasses.astuple, (pickle.loads(pickle.dumps(field)),
                                                             field))):
        if isinstance(original, tuple):
            restored, original = np.array(restored), np.array(original)
        assert [bits(v) for v in np.ravel(restored)] == [bits(v) for v in np.ravel(original)]
    force = tovirel.force(system, exact=True, dtype=np.longdouble)
    assert ([bits(v) for v in dataclasses.astuple(pickle.loads(pickle.dumps(force)))[:3]]
            == [bits(v) for v in dataclasses.astuple(force)[:3]])
