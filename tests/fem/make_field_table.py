#!/usr/bin/env python3
"""Writes the finite-element reference of the field at points (reference_fields.csv) to standard
output.

Usage: tests/fem/make_field_table.py > tests/fem/reference_fields.csv
Every case and point of field_cases.py at the force table's settings (make_table.py), with
mu_r = 1 and with the magnets' mu_r: B (T) and H (A/m), radial and axial; two runs at a time.
"""

import sys
import time

import fem_cases
import field_cases
import make_table


def main():
    if len(sys.argv) != 1:
        sys.exit(__doc__)
    t0 = time.monotonic()
    st = make_table.TABLE_SETTINGS
    runs = [(name, points, ideal) for name, points in field_cases.FIELD_CASES for ideal in (True, False)]
    results = fem_cases.parallel(lambda r: field_cases.fem_fields(r[0], r[1], st, r[2]), runs)
    print("# B (T) and H (A/m) at points by finite elements (tests/fem/fem_model.py: axisymmetric")
    print("# scalar potential; order %d, refine %g, shell %g, rim size %g, face size %g, growth %g),"
          % (st.order, st.refine, st.shell, st.rim_size, st.face_size, st.growth))
    print("# with mu_r = 1 (_fem_ideal) and with the magnets' mu_r (_fem); the cases are")
    print("# reference_forces.csv's, x and z in Tovirel's frame (m).")
    print("# Written by: tests/fem/make_field_table.py > tests/fem/reference_fields.csv")
    print("# (%.0f s on two cores)." % (time.monotonic() - t0))
    print(",".join(field_cases.COLUMNS))
    for i, (name, points) in enumerate(field_cases.FIELD_CASES):
        ideal, real = results[2 * i], results[2 * i + 1]
        for j, (label, x, z) in enumerate(points):
            values = ideal["B"][j] + real["B"][j] + real["H"][j]
            print(",".join([name, label, repr(x), repr(z)] + ["%.12e" % v for v in values]))


if __name__ == "__main__":
    main()
