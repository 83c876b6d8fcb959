"""tovirel.Stack: the command line's stack bit for bit, from its JSON file or from a table; the
balance of free magnets and the demagnetisation check; refusals with the file's line and key."""

import json
import subprocess

import numpy as np
import pandas as pd
import pytest

import tovirel
from conftest import CLI, all_bits

ROD = {"magnets": [
    {"D_in": "8mm", "D_out": "20mm", "h": "5mm", "Br": "N42", "z": "0", "name": "base"},
    {"D_in": "8mm", "D_out": "20mm", "h": "5mm", "Br": "N42", "z": "10mm", "orient": "down",
     "free": True},
    {"D_in": "8mm", "D_out": "20mm", "h": "5mm", "Br": "N42", "z": "20mm", "free": True,
     "load": "2g"},
]}


def cli_stack(path, *args):
    run = subprocess.run([CLI, "stack", str(path), "--format", "json", *args],
                         capture_output=True, text=True, check=True)
    return json.loads(run.stdout, parse_float=np.longdouble)["magnets"]


def test_forces_and_balance_are_the_command_lines(tmp_path):
    path = tmp_path / "rod.json"
    path.write_text(json.dumps(ROD))
    rod = tovirel.Stack(path)
    forces = rod.forces(dtype=np.longdouble)
    fixed = tmp_path / "fixed.json"  # the same magnets held where the file puts them
    fixed.write_text(json.dumps(ROD).replace('"free": true', '"free": false').replace(
        ', "load": "2g"', ""))
    at_file_heights = cli_stack(fixed)
    assert all_bits(forces["Fz"]) == all_bits([m["Fz"] for m in at_file_heights])
    assert all_bits(forces["k"]) == all_bits([m["k"] for m in at_file_heights])
    balanced = rod.balance("0", "200mm", dtype=np.longdouble)
    cli = cli_stack(path, "--from", "0", "--to", "200mm")
    assert all_bits(balanced.magnets["Fz"]) == all_bits([m["Fz"] for m in cli])
    assert all_bits(balanced.magnets["z"]) == all_bits([m["z"] for m in cli])
    assert all_bits(balanced.magnets["k"]) == all_bits([m["k"] for m in cli])
    assert balanced.stable and len(balanced.eigenvalues) == 2 and (balanced.eigenvalues > 0).all()
    free = balanced.magnets[balanced.magnets["free"]]
    np.testing.assert_allclose(free["Fz"].astype(float), free["carries"].astype(float), rtol=1e-14)
    # The stiffness matrix's rows add up to 0: moving the whole stack changes nothing.
    K = rod.stiffness_matrix(dtype=np.longdouble)
    np.testing.assert_allclose(K.sum(axis=1).astype(float), 0, atol=1e-12 * float(K.max()))
    assert forces["Fz"].sum() == pytest.approx(0, abs=1e-12)


def test_results_are_float64_by_default_and_the_80_bit_values_rounded():
    rod = tovirel.Stack.from_json(json.dumps(ROD))
    ring = {"D_in": "10mm", "D_out": "30mm", "h": "20mm", "Br": "N42"}
    hot = tovirel.Stack.from_frame([{**ring, "z": "-30mm"}, {**ring, "z": "0"}])
    calls = [lambda **dtype: rod.forces(**dtype)[["z", "Fz", "k"]],
             lambda **dtype: rod.stiffness_matrix(**dtype),
             lambda **dtype: rod.field([0, "5mm"], "40mm", **dtype),
             lambda **dtype: rod.balance("0", "200mm", **dtype).magnets[["z", "Fz", "k", "carries"]],
             lambda **dtype: hot.demagnetisation(**dtype).drop(columns=["name", "note"])]
    for call in calls:
        default, full = np.asarray(call()), np.asarray(call(dtype=np.longdouble))
        assert default.dtype == np.float64 and full.dtype == np.longdouble
        assert all_bits(default) == all_bits(full.astype(np.float64))
    default, full = rod.balance("0", "200mm"), rod.balance("0", "200mm", dtype=np.longdouble)
    for name in ("eigenvalues", "frequencies", "largest_residual"):
        assert np.asarray(getattr(default, name)).dtype == np.float64, name
        assert all_bits(getattr(default, name)) == all_bits(
            np.asarray(getattr(full, name)).astype(np.float64)), name
    with pytest.raises(tovirel.InputError, match="dtype"):
        rod.forces(dtype=np.float32)


def test_a_frame_gives_the_files_bits():
    frame = pd.DataFrame(ROD["magnets"])  # load and name are NaN where a row has none
    from_frame = tovirel.Stack.from_frame(frame)
    from_json = tovirel.Stack.from_json(json.dumps(ROD))
    full = from_json.forces(dtype=np.longdouble)
    assert all_bits(from_frame.forces(dtype=np.longdouble)["Fz"]) == all_bits(full["Fz"])
    listed = tovirel.Stack.from_frame(ROD["magnets"])
    assert all_bits(listed.forces(dtype=np.longdouble)["k"]) == all_bits(full["k"])
    assert from_json.notes[0] == "magnet 1 (base) Br N42: typical remanence 1.30 T"
    field = from_json.field([0, "5mm"], "40mm")
    assert list(field.columns) == ["x", "z", "Bx", "Bz", "B"] and field["Bx"][0] == 0


def test_refusals_name_the_line_and_the_key():
    with pytest.raises(tovirel.InputError, match=r'^line 3: magnet 2, "h": h must be greater than 0$'):
        tovirel.Stack.from_json('{"magnets": [\n{"D_out": "1cm", "h": "1cm", "Br": 1, "z": 0},\n'
                                '{"D_out": "1cm", "h": "-1cm", "Br": 1, "z": 0.02}]}')
    with pytest.raises(ValueError, match='magnet 2, "Br": '):
        tovirel.Stack.from_frame({"D_out": ["1cm", "1cm"], "h": ["1cm", "1cm"],
                                  "Br": ["1T", "N99"], "z": [0, 0.02]})
    with pytest.raises(ValueError, match="magnet 1 and magnet 2 overlap"):
        tovirel.Stack.from_frame({"D_out": ["1cm", "1cm"], "h": ["1cm", "1cm"],
                                  "Br": [1, 1], "z": [0, 0.005]})
    with pytest.raises(ValueError, match="magnet 3 cannot float .* pushed up harder everywhere"):
        tovirel.Stack.from_json(json.dumps(ROD)).balance("0", "24mm")


def test_demagnetisation_of_each_magnet_in_the_stack():
    ring = {"D_in": "10mm", "D_out": "30mm", "h": "20mm", "Br": "N42", "T": "80C"}
    stack = tovirel.Stack.from_frame([{**ring, "z": "-20.5mm", "orient": "down"},
                                      {**ring, "z": "0"}])
    with pytest.warns(tovirel.DemagnetisationWarning, match="magnet 2: 12.6 % of its volume"):
        checks = stack.demagnetisation()
    assert checks["worst_H"][0] == pytest.approx(933.7e3, rel=1e-4)
    assert checks["share_past_Hcj"][1] == pytest.approx(0.126, abs=1e-3)
