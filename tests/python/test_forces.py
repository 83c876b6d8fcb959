"""Force tables: columns named like the inputs, missing ones at the initial values, rows in
order, each row's force that of its own System, refused rows NaN with their message."""

import numpy as np
import pandas as pd
import pytest
import tovirel
from conftest import all_bits, bits

ROWS = [  # (cells, the message of a refused row or None)
    ({"s": "0.001", "Br1": 1.2, "orient1": "down"}, None),
    ({"s": None, "Br1": "0.9", "orient1": "up"}, None),  # None: the initial s
    ({"s": "-0.01", "Br1": "0.9", "orient1": "up"},
     "the magnets overlap: give s >= 0 or s <= -0.04 m, or D11 >= 0.03 m, or D21 >= 0.03 m"),
    # The check's comparison meets a NaN: an invalid operation, as in the window.
    ({"s": "0.002", "Br1": float("nan"), "orient1": "up"}, "Invalid floating point operation"),
    ({"s": "0,002", "Br1": "0.9", "orient1": "up"},
     "s: '0,002' is not a valid floating point value"),
    ({"s": "1e4932", "Br1": "0.9", "orient1": -1}, "Floating point overflow"),
    ({"s": "0.003", "Br1": np.longdouble("1.1"), "orient1": 1}, None),
]


def table():
    return {name: [cells[name] for cells, _ in ROWS] for name in ("s", "Br1", "orient1")}


def test_each_row_is_its_own_system_or_its_refusal():
    (result, messages) = tovirel.forces(table(), errors=True)
    assert result.dtype == np.longdouble and result.shape == (len(ROWS),)
    assert messages == [message for _, message in ROWS]
    for i, (cells, message) in enumerate(ROWS):
        if message is None:
            assert bits(result[i]) == bits(tovirel.force(tovirel.System(**cells)))
        else:
            assert np.isnan(result[i])


def test_a_data_frame_gives_the_dicts_result():
    frame = pd.DataFrame(table())
    frame.loc[1, "s"] = pd.NA  # pandas' own missing value is the initial value too
    by_dict = tovirel.forces(table(), exact=True)
    by_frame = tovirel.forces(frame, exact=True)
    assert all_bits(by_frame.F12) == all_bits(by_dict.F12)
    assert all_bits(by_frame.exact) == all_bits(by_dict.exact)
    numeric = pd.DataFrame({"s": [0.001, 0.002], "h2": [0.01, 0.03]})
    assert all_bits(tovirel.forces(numeric)) == [
        bits(tovirel.force(tovirel.System(s=s, h2=h2))) for s, h2 in zip(numeric.s, numeric.h2)]


def test_missing_columns_take_the_initial_values_and_single_values_fill_their_column():
    initial = tovirel.force(tovirel.System())
    assert all_bits(tovirel.forces(pd.DataFrame(index=range(3)))) == [bits(initial)] * 3
    assert all_bits(tovirel.forces({"D11": "0.01", "s": ["0", "0"]})) == [bits(initial)] * 2
    assert tovirel.forces({}).shape == (0,)


@pytest.mark.parametrize("columns, error, message", [
    ({"Br_1": [1.0]}, ValueError, "unknown column 'Br_1'"),
    ({"s": [0, 1], "h1": [0.02]}, ValueError, "same length"),
    ({"s": [[0, 1]]}, ValueError, "one value per row"),
    ({"s": [True]}, TypeError, "^s: a bool is not a number$"),
    ({"s": np.array([True])}, TypeError, "^s: a bool is not a number$"),
])
def test_tables_that_cannot_be_read(columns, error, message):
    with pytest.raises(error, match=message):
        tovirel.forces(columns)


def test_a_table_giving_both_distances_is_refused():
    # As a batch file's header: the columns s and dZ exclude each other, whatever the cells.
    with pytest.raises(ValueError, match="^columns s and dZ exclude each other"):
        tovirel.forces({"s": ["0", None], "dZ": [None, "0.03"]}, errors=True)
