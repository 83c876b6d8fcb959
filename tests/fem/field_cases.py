"""The finite-element reference of the field at points: cases, points, and the runs that give it.

Points are in Tovirel's frame (origin on the axis midway between magnet 1's top face and magnet
2's bottom face), in metres; fem_model's frame has magnet 1's top face at z = 0, s / 2 lower.
Each case is one of fem_cases.py's; each point lies off every surface, where the field jumps.
"""

import fem_cases
import fem_model

# Where the field is hard or typical, for the cases' magnets 20 mm across and high, 2 mm apart
# (magnet 1 from z = -21 mm to -1 mm, magnet 2 from 1 mm to 21 mm): (label, x, z).
_CYLINDER_POINTS = (
    ("gap_middle", 0.003, 0.0),
    ("near_face_gap", 0.005, 0.0005),
    ("near_face_top", 0.004, 0.0215),
    ("near_rim", 0.0105, 0.0015),
    ("beside", 0.014, 0.011),
    ("far_axis", 0.0, 0.06),
    ("far_side", 0.04, 0.03),
    ("in1_centre", 0.0, -0.011),
    ("in1_near_face", 0.005, -0.0015),
    ("in1_near_rim", 0.0095, -0.0015),
    ("in2_centre", 0.003, 0.011),
    ("in2_near_wall", 0.0095, 0.011),
    ("in2_near_top", 0.002, 0.0205),
)
# The rings' hole (5 mm radius) adds the hole's wall.
_RING_POINTS = _CYLINDER_POINTS[:5] + (
    ("hole", 0.002, 0.011),
    ("in1_near_hole", 0.0055, -0.011),
    ("in2_material", 0.0075, 0.011),
    ("in2_near_hole_rim", 0.0055, 0.0015),
)

# Where the demagnetisation check finds the worst opposing field of the cylinders repelling 0.5 mm
# apart (magnet 2's facing face on the axis, z = 0.25 mm), at depths into magnet 2: the finite
# elements' H off the face, where its elements resolve it.
_WORST_POINTS = tuple(("worst_depth_%gmm" % (d * 1e3), 0.0, 0.00025 + d)
                      for d in (0.00002, 0.00005, 0.0001, 0.0002, 0.0005))

FIELD_CASES = (
    ("cyl_repel_2mm", _CYLINDER_POINTS),
    ("cyl_attract_2mm", _CYLINDER_POINTS),
    ("ring_repel_2mm", _RING_POINTS),
    ("ferrite_repel_2mm", _CYLINDER_POINTS),
    ("cyl_repel_0.5mm", _WORST_POINTS),
)

COLUMNS = ("case", "point", "x", "z", "Bx_fem_ideal", "Bz_fem_ideal", "Bx_fem", "Bz_fem",
           "Hx_fem", "Hz_fem")


def fem_fields(name, points, settings, ideal):
    """The finite-element run of case `name` with mu_r = 1 (ideal) or its mu_r: B and H at the
    points (label, x, z) of Tovirel's frame."""
    case = fem_cases.BY_NAME[name]
    m1, m2 = fem_cases.magnets(case, ideal)
    shift = case["s"] / 2
    return fem_model.force(m1, m2, case["s"], settings, points=[(x, z + shift) for _, x, z in points])
