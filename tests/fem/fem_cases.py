"""The finite-element reference cases, and how to ask Tovirel for the same configurations."""

import json
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

import fem_model

# Geometry columns in metres, as Tovirel's options take them.
COLUMNS = ("name", "D11", "D12", "h1", "Br1", "mur1", "orient1", "D21", "D22", "h2", "Br2", "mur2", "s")


def _case(name, s, orient1="up", D11=0.0, D12=0.02, h1=0.02, Br1=1.3, mur1=1.05,
          D21=0.0, D22=0.02, h2=0.02, Br2=1.3, mur2=1.05):
    return dict(name=name, D11=D11, D12=D12, h1=h1, Br1=Br1, mur1=mur1, orient1=orient1,
                D21=D21, D22=D22, h2=h2, Br2=Br2, mur2=mur2, s=s)


def _reference_cases():
    cases = []
    # Nd-Fe-B cylinders 20 mm across and 20 mm high, attracting and repelling.
    for gap in (0.0005, 0.002, 0.005, 0.01, 0.02):
        for orient, kind in (("up", "attract"), ("down", "repel")):
            cases.append(_case("cyl_%s_%gmm" % (kind, gap * 1e3), gap, orient))
    # Rings with a 10 mm hole.
    for orient, kind in (("up", "attract"), ("down", "repel")):
        cases.append(_case("ring_%s_2mm" % kind, 0.002, orient, D11=0.01, D21=0.01))
    # Hard ferrite (mu_r 1.1) and Sm-Co (1.03) cylinders.
    for orient, kind in (("up", "attract"), ("down", "repel")):
        cases.append(_case("ferrite_%s_2mm" % kind, 0.002, orient, Br1=0.4, mur1=1.1, Br2=0.4, mur2=1.1))
        cases.append(_case("smco_%s_2mm" % kind, 0.002, orient, Br1=1.1, mur1=1.03, Br2=1.1, mur2=1.03))
    # Unequal magnets: a wide flat ring under a small cylinder of another material.
    for orient, kind in (("up", "attract"), ("down", "repel")):
        cases.append(_case("unequal_%s_1mm" % kind, 0.001, orient, D11=0.008, D12=0.03, h1=0.01,
                           D22=0.015, h2=0.005, Br2=1.2, mur2=1.1))
    # One soft magnet and one ideal (a bare remanence number).
    cases.append(_case("mixed_attract_2mm", 0.002, "up", mur2=1.0))
    return cases


CASES = _reference_cases()
BY_NAME = {c["name"]: c for c in CASES}


def magnets(case, ideal=False):
    """The two fem_model magnets of a case; ideal gives both mu_r = 1."""
    m1 = fem_model.Magnet(case["D11"], case["D12"], case["h1"], case["Br1"],
                          1.0 if ideal else case["mur1"], case["orient1"])
    m2 = fem_model.Magnet(case["D21"], case["D22"], case["h2"], case["Br2"],
                          1.0 if ideal else case["mur2"], "up")
    return m1, m2


def fem_force(case, settings, ideal=False):
    m1, m2 = magnets(case, ideal)
    return fem_model.force(m1, m2, case["s"], settings)


def geometry_options(case):
    opts = []
    for key in ("D11", "D12", "h1", "D21", "D22", "h2", "s"):
        opts += ["--" + key, repr(case[key])]
    return opts + ["--orient1", case["orient1"]]


def tovirel_f12(cli, case, physics):
    """Tovirel's F12 for a case, cli being the command (a list) that runs tovirel-cli: physics
    "exact" (ideal magnets, from --Br) or "real" (the magnets' recoil permeabilities, given as
    user materials)."""
    cmd = list(cli) + ["point", "--" + physics, "--format", "json"] + geometry_options(case)
    if physics == "exact":
        cmd += ["--Br1", repr(case["Br1"]), "--Br2", repr(case["Br2"])]
    else:
        for i in ("1", "2"):
            cmd += ["--material" + i, "Br=%rT,mur=%r" % (case["Br" + i], case["mur" + i])]
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if p.returncode != 0:
        raise RuntimeError("%s failed (status %d): %s" % (" ".join(cmd), p.returncode, p.stderr))
    return float(json.loads(p.stdout)["F12"][physics])


def cli_has_real(cli):
    """Whether this tovirel-cli has the real-magnet physics (point --real)."""
    p = subprocess.run(list(cli) + ["point", "--real", "--format", "json"], stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True)
    if p.returncode != 0:
        return False
    try:
        return "real" in json.loads(p.stdout)["F12"]
    except (ValueError, KeyError, TypeError):
        return False


def parallel(fn, items, jobs=None):
    """fn over items, jobs at a time (each finite-element run is one process on one core)."""
    jobs = jobs or int(os.environ.get("TOVIREL_FEM_JOBS", "2"))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(fn, items))
