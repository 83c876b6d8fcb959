"""Force tables: columns named like the inputs, columns not given at the initial values, rows in
order, each row's force that of its own System, refused rows NaN with their message, missing
cells refused by column and row, other columns ignored and likely misspellings warned about."""

import warnings

import numpy as np
import pandas as pd
import pytest
import tovirel
from conftest import all_bits, bits, forces_of, split

ROWS = [  # (cells, the message of a refused row or None)
    ({"s": "0.001", "Br1": 1.2, "orient1": "down"}, None),
    ({"s": None, "Br1": "0.9", "orient1": "up"}, "s: row 1: the value is missing"),
    ({"s": "-0.01", "Br1": "0.9", "orient1": "up"},
     "the magnets overlap: give s >= 0 or s <= -0.04 m, or D11 >= 0.03 m, or D21 >= 0.03 m"),
    ({"s": "0.002", "Br1": float("nan"), "orient1": "up"}, "Br1: row 3: the value is missing"),
    ({"s": "0,002", "Br1": "0.9", "orient1": "up"},
     "s: '0,002' is not a valid floating point value"),
    ({"s": "1e4932", "Br1": "0.9", "orient1": -1}, "Floating point overflow"),
    ({"s": "0.003", "Br1": np.longdouble("1.1"), "orient1": 1}, None),
]


def table():
    return {name: [cells[name] for cells, _ in ROWS] for name in ("s", "Br1", "orient1")}


def test_each_row_is_its_own_system_or_its_refusal():
    (result, messages) = split(tovirel.forces(table(), dtype=np.longdouble))
    assert result.dtype == np.longdouble and result.shape == (len(ROWS),)
    assert messages == [message for _, message in ROWS]
    for i, (cells, message) in enumerate(ROWS):
        if message is None:
            assert bits(result[i]) == bits(tovirel.force(tovirel.System(**cells), dtype=np.longdouble).F12)
        else:
            assert np.isnan(result[i])


def test_a_data_frame_gives_the_dicts_result():
    frame = pd.DataFrame(table())
    frame.loc[1, "s"] = pd.NA  # pandas' own missing value is missing too
    by_dict, dict_messages = split(tovirel.forces(table(), exact=True, dtype=np.longdouble), exact=True)
    by_frame, frame_messages = split(tovirel.forces(frame, exact=True, dtype=np.longdouble), exact=True)
    assert all_bits(by_frame.F12) == all_bits(by_dict.F12)
    assert all_bits(by_frame.exact_F12) == all_bits(by_dict.exact_F12)
    assert frame_messages == dict_messages
    numeric = pd.DataFrame({"s": [0.001, 0.002], "h2": [0.01, 0.03]})
    assert all_bits(forces_of(tovirel.forces(numeric, dtype=np.longdouble)).F12) == [
        bits(tovirel.force(tovirel.System(s=s, h2=h2), dtype=np.longdouble).F12) for s, h2 in zip(numeric.s, numeric.h2)]


def test_missing_columns_take_the_initial_values_and_single_values_fill_their_column():
    initial = tovirel.force(tovirel.System(), dtype=np.longdouble).F12
    assert all_bits(forces_of(tovirel.forces(pd.DataFrame(index=range(3)), dtype=np.longdouble)).F12) == [bits(initial)] * 3
    assert all_bits(tovirel.forces({"D11": "0.01", "s": ["0", "0"]}, dtype=np.longdouble).F12) == [bits(initial)] * 2
    assert tovirel.forces({}, dtype=np.longdouble).F12.shape == (0,)
    # A table of single values is one row; so is a dict of them in a list.
    one = tovirel.force(tovirel.System(s="0.002", orient1="down"), dtype=np.longdouble).F12
    assert all_bits(tovirel.forces({"s": "0.002", "orient1": "down"}, dtype=np.longdouble).F12) == [bits(one)]
    assert all_bits(tovirel.forces([{"s": "0.002", "orient1": "down"}], dtype=np.longdouble).F12) == [bits(one)]


def test_a_list_of_dicts_is_a_table_of_rows():
    rows = [{"s": "0.001", "id": 7}, {"s": "0.002", "Br1": "1.1", "id": 8}]
    result, messages = split(tovirel.forces(rows, dtype=np.longdouble))
    assert np.isnan(result[0])  # the first row lacks Br1: missing, not the initial value
    assert bits(result[1]) == bits(tovirel.force(tovirel.System(s="0.002", Br1="1.1"), dtype=np.longdouble).F12)
    assert messages == ["Br1: row 0: the value is missing", None]
    assert tovirel.forces([], dtype=np.longdouble).F12.shape == (0,)


NAN = float("nan")
MISSING = [  # (table, the missing cells' messages by row)
    ({"s": [0.001, NAN, 0.002]}, {1: "s: row 1: the value is missing"}),
    ({"s": np.array([0.001, np.nan], np.longdouble)}, {1: "s: row 1: the value is missing"}),
    ({"s": ["0.001", None], "h1": [np.float32("nan"), "0.02"]},
     {0: "h1: row 0: the value is missing", 1: "s: row 1: the value is missing"}),
    (pd.DataFrame({"h2": pd.array([0.02, None], "Float64")}, index=["a", "b"]),
     {1: "h2: row b: the value is missing"}),
    (pd.DataFrame({"orient1": ["up", pd.NA, None]}),
     {1: "orient1: row 1: the value is missing", 2: "orient1: row 2: the value is missing"}),
]


@pytest.mark.parametrize("columns, missing", MISSING)
def test_missing_cells_are_refused_by_column_and_row(columns, missing):
    result, messages = split(tovirel.forces(columns, exact=True, dtype=np.longdouble), exact=True)
    for row, message in enumerate(messages):
        assert message == missing.get(row)
        assert np.isnan(result.F12[row]) == np.isnan(result.exact_F12[row]) == (row in missing)
    # Without the messages, one warning tells how many rows and which cell comes first.
    with pytest.warns(tovirel.InputWarning) as warned:
        alone = forces_of(tovirel.forces(columns, dtype=np.longdouble)).F12
    warned = [w for w in warned if w.category is tovirel.InputWarning]
    assert len(warned) == 1
    first = missing[min(missing)]
    assert str(warned[0].message) == (f"{len(missing)} row(s) with a missing value give NaN; "
                                      f"the first: {first}")
    assert all_bits(alone) == all_bits(result.F12)


def test_other_columns_are_ignored_and_likely_misspellings_named():
    # Rings 10 and 20 mm apart, whose force is not warned about.
    expected = tovirel.forces({"s": ["0.01", "0.02"]}, dtype=np.longdouble).F12
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        # x and z, the field point's names, are no input of a force: ignored too.
        result = tovirel.forces({"id": [1, 2], "note": ["a", "b"], 3: [0, 0], "x": [1, 1],
                                 "z": [0, 0], "X": [1, 1], "s": ["0.01", "0.02"]}, dtype=np.longdouble).F12
    assert all_bits(result) == all_bits(expected)
    for typo, meant in [("D2l", "D21"), ("h3", "h1"), ("Br", "Br1"), ("Br12", "Br1"),
                        ("1h", "h1"), ("dz", "dZ"), ("orient", "orient1")]:
        with pytest.warns(tovirel.InputWarning) as warned:
            result = tovirel.forces({typo: ["9", "9"], "s": ["0.01", "0.02"]}, dtype=np.longdouble).F12
        assert [str(w.message) for w in warned] == [
            f"column {typo!r} is not an input and is ignored: did you mean {meant!r}?"]
        assert all_bits(result) == all_bits(expected)


@pytest.mark.parametrize("columns, error, message", [
    ({"s": ["0"], "dZ": ["0.03"]}, ValueError, "^the columns s and dZ exclude each other"),
    ({"s": np.ma.masked_array([0.0, 0.001], [False, True])}, TypeError,
     "^s: a masked array is not read"),
    ([{"s": 0}, 0.001], TypeError, "a list is a table of rows, and each row must be a dict$"),
    (np.zeros(2), TypeError, "needs a table: a dict of columns, a pandas DataFrame or a list"),
    ({"s": [0, 1], "h1": [0.02]}, ValueError, "same length"),
    ({"s": [[0, 1]]}, ValueError, "one value per row"),
    ({"s": [True]}, TypeError, "^s: a bool is not a number$"),
    ({"s": np.array([True])}, TypeError, "^s: a bool is not a number$"),
])
def test_tables_that_cannot_be_read(columns, error, message):
    with pytest.raises(error, match=message):
        tovirel.forces(columns, dtype=np.longdouble).F12
