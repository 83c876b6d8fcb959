#!/usr/bin/env python3
"""Writes the finite-element reference table (reference_forces.csv) to standard output.

Usage: tests/fem/make_table.py TOVIREL_CLI > tests/fem/reference_forces.csv
Every case of fem_cases.py at the table's settings, with mu_r = 1 and with the magnets' mu_r,
beside Tovirel's exact force of the ideal magnets; two finite-element runs at a time.
"""

import shlex
import sys
import time

import fem_cases
import fem_model

# Finer than the live test's settings everywhere (growth 0.12 / 2 = 0.06 against 0.08, rims
# and faces twice as fine): their mu_r = 1 forces agree with the exact force to 7e-7.
TABLE_SETTINGS = fem_model.Settings(order=2, refine=2.0, growth=0.12)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    cli = shlex.split(sys.argv[1])
    t0 = time.monotonic()
    runs = [(c, ideal) for c in fem_cases.CASES for ideal in (True, False)]
    forces = fem_cases.parallel(lambda r: fem_cases.fem_force(r[0], TABLE_SETTINGS, r[1])["force"], runs)
    st = TABLE_SETTINGS
    print("# Axial force on magnet 2 (N) by finite elements (tests/fem/fem_model.py: axisymmetric")
    print("# scalar potential; order %d, refine %g, shell %g, rim size %g, face size %g, growth %g),"
          % (st.order, st.refine, st.shell, st.rim_size, st.face_size, st.growth))
    print("# with mu_r = 1 (F_fem_ideal) and with the magnets' mu_r (F_fem), beside Tovirel's exact")
    print("# force of the ideal magnets (F_exact).")
    print("# Written by: tests/fem/make_table.py build/dev/bin/tovirel-cli > tests/fem/reference_forces.csv")
    print("# (%.0f s on two cores). Lengths in m, Br in T; magnet 2 is always up." % (time.monotonic() - t0))
    print(",".join(fem_cases.COLUMNS + ("F_exact", "F_fem_ideal", "F_fem", "change_percent")))
    for i, c in enumerate(fem_cases.CASES):
        ideal, real = forces[2 * i], forces[2 * i + 1]
        exact = fem_cases.tovirel_f12(cli, c, "exact")
        row = [c[k] if isinstance(c[k], str) else repr(c[k]) for k in fem_cases.COLUMNS]
        row += ["%.10e" % exact, "%.10e" % ideal, "%.10e" % real, "%.4f" % (100 * (real / ideal - 1))]
        print(",".join(row))


if __name__ == "__main__":
    main()
