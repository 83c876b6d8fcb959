"""The shapes a numpy and pandas user expects: float64 by default, one result type per function,
a DataFrame in and a DataFrame out with its index, unit-named columns, errors naming the input."""

import warnings

import numpy as np
import pandas as pd
import pytest

import tovirel
from conftest import all_bits


def test_a_data_frame_keeps_its_index_and_columns_and_gains_si_columns_beside_the_texts():
    table = pd.DataFrame({"T": ["120C", "20C", "80C"], "material": "N42", "s": [0.001] * 3,
                          "batch": ["a", "b", "c"]}, index=pd.Index([10, 11, 12], name="id"))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tovirel.TovirelWarning)
        out = tovirel.forces(table)
    assert out.index.equals(table.index)
    assert list(out.columns) == ["T", "material", "s", "batch", "T [C]", "F12 [N]", "suspect",
                                 "message"]
    assert out["T"].tolist() == table["T"].tolist()  # as the user gave them
    assert out["T [C]"].tolist() == [120, 20, 80] and out["F12 [N]"].dtype == np.float64
    # The SI column sorts 20 C before 120 C; the result joins back onto the table.
    assert out.sort_values("T [C]")["batch"].tolist() == ["b", "c", "a"]
    assert table.join(out[["F12 [N]"]])["F12 [N]"].notna().all()
    each = [tovirel.force(tovirel.System(material="N42", T=t, s=0.001)).F12 for t in table["T"]]
    assert out["F12 [N]"].tolist() == each


def test_every_function_returns_one_type_whatever_its_flags():
    system = tovirel.System(s="2mm")
    plain, exact = tovirel.force(system), tovirel.force(system, exact=True)
    assert type(plain) is type(exact) is tovirel.Force
    assert np.isnan(plain.exact_F12) and not np.isnan(exact.exact_F12)
    bits = tovirel.force(system, exact=True, dtype=np.longdouble)
    assert bits.F12_difference == bits.F12 - bits.exact_F12  # in 80 bits, then rounded
    assert exact.F12_difference == np.float64(bits.F12_difference)
    fields = [tovirel.field(system, [0, 0.01], 0, exact=e) for e in (False, True)]
    assert {type(f) for f in fields} == {tovirel.Field}
    assert list(fields[0].to_frame().columns) == ["x [m]", "z [m]", "B12x [T]", "B12z [T]",
                                                  "B12 [T]", "Fi12 [deg]", "suspect"]
    assert "exact B12z [T]" in fields[1].to_frame().columns
    rows = tovirel.forces({"s": ["1mm", "-1mm"]})
    assert type(rows) is tovirel.Forces and rows.message[0] is None and rows.message[1]
    assert rows.to_frame().columns.tolist() == ["F12 [N]", "suspect", "message"]
    assert all_bits(tovirel.forces({"s": ["1mm"]}, dtype=np.longdouble).F12) == all_bits(
        [tovirel.force(tovirel.System(s="1mm"), dtype=np.longdouble).F12])


def test_the_stiffness_is_named_in_n_per_m_and_float64_by_default():
    pair = tovirel.System(orient1="down", D11="0", D12="20mm", h1="10mm", Br1="N42",
                          D21="0", D22="10mm", h2="5mm", Br2="N42")
    frame = tovirel.float_height(pair, "0", "100mm", load="5g").to_frame()
    assert list(frame.columns) == ["s [m]", "dZ [m]", "F12 [N]", "k [N/m]", "f [Hz]"]
    assert (frame.dtypes == np.float64).all()


def test_input_errors_name_the_input_and_are_value_errors():
    with pytest.raises(tovirel.InputError, match="x: NaN is not a coordinate") as error:
        tovirel.field(tovirel.System(), np.nan, 0)
    assert error.value.input == "x" and error.value.index == ()
    with pytest.raises(ValueError) as error:
        tovirel.System(D12="5mm")
    assert isinstance(error.value, tovirel.InputError) and error.value.input == "D12"
    with pytest.raises(tovirel.InputError) as error:
        tovirel.tolerance(tovirel.System(), tolerances={"D13": "1mm"})
    assert error.value.input == "tolerances"
    with pytest.raises(tovirel.InputError, match="steps must be a whole number"):
        tovirel.float_height(tovirel.System(Br2="N42"), "0", "1", steps=1.5)


def test_a_study_of_exact_physics_gives_no_accuracy_warning():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        tovirel.tolerance(tovirel.System(s="1mm"), samples=50)
    assert caught and all(w.category is tovirel.SampleCountWarning for w in caught)
    assert all(issubclass(w.category, tovirel.TovirelWarning) for w in caught)


def test_tolerance_results_are_tables():
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tovirel.SampleCountWarning)
        study = tovirel.tolerance(tovirel.System(s="1mm"), samples=300, x="0", z="0",
                                  keep_samples=True)
    summary = study.summary()
    assert summary.index.tolist() == ["F12 [N]", "B12x [T]", "B12z [T]", "B12 [T]"]
    assert summary.loc["F12 [N]", "p50"] == np.float64(study["F12"]["p50"])
    assert summary.loc["F12 [N]", "min"] <= summary.loc["F12 [N]", "p5"] \
        <= summary.loc["F12 [N]", "max"]
    sensitivities = study.sensitivities()
    assert {"result", "input", "change"} <= set(sensitivities.columns)
    samples = study.to_frame()
    assert len(samples) == 300 and "F12 [N]" in samples and samples.index.name == "sample"


def test_demagnetisation_of_a_table_of_systems_is_each_rows_own():
    table = pd.DataFrame({"Br1": ["N42", "N42"], "Br2": ["N42", "0.9"], "T": ["80C", None],
                          "s": ["0.5mm", "1mm"], "orient1": ["down", "up"]}, index=["p", "q"])
    table.loc["q", "T"] = np.nan
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", tovirel.TovirelWarning)
        out = tovirel.demagnetisation(table.drop(columns="T").assign(T1=["80C", "20C"]))
        one = tovirel.demagnetisation(tovirel.System(Br1="N42", Br2="N42", T1="80C", s="0.5mm",
                                                     orient1="down"))
    assert out.index.tolist() == ["p", "q"]
    assert out.loc["p", "magnet 2 margin [A/m]"] == one.magnet2.margin
    assert out["error"].isna().all()
