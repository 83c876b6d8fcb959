#!/usr/bin/env python3
"""Axial force between two coaxial, axially magnetised rings by finite elements (gmsh + getdp).

An independent reference for Tovirel's forces: nothing here shares code or formulas with the
program. The model is the meridian half-plane (r >= 0, z) of two rings with linear recoil,
B = mu0 mu_r H + Br e_z in each magnet and B = mu0 H in air, solved for the total magnetic
scalar potential (H = -grad phi, no currents anywhere) with hierarchical Lagrange elements of
order 1 to 3 on triangles. A spherical shell transformation maps a half annulus onto all space
outside it, so the far boundary is at infinity (phi = 0 there). The force on magnet 2 is the
Maxwell stress of the air field, F = -int T . grad g dV over a band of air around magnet 2 in
which g falls from 1 (inner rim of the band) to 0 (outer rim), g solved from Laplace's
equation: a smeared form of the closed-surface integral of T . n that needs no field on a line.

Magnet 1 occupies z in [-h1, 0], magnet 2 z in [s, s + h2]; the force is its z component,
negative when the magnets attract (Tovirel's F12). Lengths in metres, Br in tesla.

As a command: fem_model.py --D11 0 --D12 0.02 --h1 0.02 ... prints the force as JSON.
"""

import argparse
import json
import math
import os
import re
import subprocess
import tempfile
import time

MU0 = 4e-7 * math.pi


class Magnet:
    def __init__(self, d_in, d_out, height, br, mur, orient):
        if not (0 <= d_in < d_out and height > 0 and mur > 0):
            raise ValueError("a magnet needs 0 <= inner diameter < outer diameter, height > 0, mu_r > 0")
        if orient not in ("up", "down"):
            raise ValueError("orientation is up or down")
        self.ri, self.ro, self.h = d_in / 2, d_out / 2, height
        self.br = br if orient == "up" else -br
        self.mur = mur


class Settings:
    """Mesh and model settings; refine divides every element size."""

    def __init__(self, order=2, refine=1.0, shell=3.0, rim_size=2e-4, face_size=0.02, growth=0.08):
        self.order = order        # polynomial order of the elements (1, 2 or 3)
        self.refine = refine      # every element size is divided by this
        self.shell = shell        # inner radius of the shell transformation / size of the pair
        self.rim_size = rim_size  # element size at a rim, relative to the larger magnet
        self.face_size = face_size  # element size along a face, relative to the larger magnet
        self.growth = growth      # element size grows by this fraction of the distance


def _box(r0, z0, r1, z1, eps):
    return "{%.17g, %.17g, %.17g, %.17g, %.17g, %.17g}" % (r0 - eps, z0 - eps, -eps, r1 + eps, z1 + eps, eps)


def geometry(m1, m2, gap, st):
    """The .geo text: magnets, the force band around magnet 2, the air disc and the shell."""
    if gap <= 0:
        raise ValueError("the force band needs the magnets apart (gap > 0)")
    z1b, z1t, z2b, z2t = -m1.h, 0.0, gap, gap + m2.h
    size = max(m1.ro, m2.ro, m1.h, m2.h)
    zc = (z1b + z2t) / 2
    extent = math.hypot(max(m1.ro, m2.ro), (z2t - z1b) / 2)
    # The band: from a quarter to three quarters of the gap below magnet 2, and L/8 to 3L/8
    # beside and above it (L = size).
    side = 0.5 * size
    c1 = (m2.ro + 0.25 * side, z2b - 0.25 * gap, z2t + 0.25 * side)
    c2 = (m2.ro + 0.75 * side, z2b - 0.75 * gap, z2t + 0.75 * side)
    rint = max(st.shell * extent, 1.1 * math.hypot(c2[0], c2[2] - zc))
    rext = 1.25 * rint
    eps = 1e-3 * min(size, gap)  # well above OpenCASCADE's tolerance (1e-7)
    hc = st.rim_size * size / st.refine
    hf = min(st.face_size * size, gap / 8) / st.refine
    g = st.growth / st.refine
    hmax = rint / 8 / st.refine

    rims, faces = [], []
    for m, zb, zt in ((m1, z1b, z1t), (m2, z2b, z2t)):
        rims += [(m.ro, zb), (m.ro, zt)]
        faces += [(m.ri, zb, m.ro, zb), (m.ri, zt, m.ro, zt), (m.ro, zb, m.ro, zt)]
        if m.ri > 0:
            rims += [(m.ri, zb), (m.ri, zt)]
            faces.append((m.ri, zb, m.ri, zt))

    L = []
    L.append('SetFactory("OpenCASCADE");')
    L.append("Rectangle(1) = {%.17g, %.17g, 0, %.17g, %.17g};" % (m1.ri, z1b, m1.ro - m1.ri, m1.h))
    L.append("Rectangle(2) = {%.17g, %.17g, 0, %.17g, %.17g};" % (m2.ri, z2b, m2.ro - m2.ri, m2.h))
    L.append("Rectangle(3) = {0, %.17g, 0, %.17g, %.17g};" % (c1[1], c1[0], c1[2] - c1[1]))
    L.append("Rectangle(4) = {0, %.17g, 0, %.17g, %.17g};" % (c2[1], c2[0], c2[2] - c2[1]))
    L.append("Disk(5) = {0, %.17g, 0, %.17g};" % (zc, rint))
    L.append("Disk(6) = {0, %.17g, 0, %.17g};" % (zc, rext))
    L.append("Rectangle(7) = {0, %.17g, 0, %.17g, %.17g};" % (zc - 2 * rext, 2 * rext, 4 * rext))
    L.append("BooleanIntersection(8) = {Surface{5}; Delete;}{Surface{7};};")
    L.append("BooleanIntersection(9) = {Surface{6}; Delete;}{Surface{7}; Delete;};")
    L.append("BooleanFragments{ Surface{1, 2, 3, 4, 8, 9}; Delete; }{}")
    big = _box(-rext, zc - rext, rext, zc + rext, 1e-3 * rext)
    L.append("all() = Surface In BoundingBox%s;" % big)
    L.append("mag1() = Surface In BoundingBox%s;" % _box(m1.ri, z1b, m1.ro, z1t, eps))
    L.append("mag2() = Surface In BoundingBox%s;" % _box(m2.ri, z2b, m2.ro, z2t, eps))
    L.append("in1() = Surface In BoundingBox%s;" % _box(0, c1[1], c1[0], c1[2], eps))
    L.append("in2() = Surface In BoundingBox%s;" % _box(0, c2[1], c2[0], c2[2], eps))
    L.append("disc() = Surface In BoundingBox%s;" % _box(0, zc - rint, rint, zc + rint, 1e-3 * rint))
    L.append("core() = in1(); core() -= mag2();")
    L.append("band() = in2(); band() -= in1();")
    L.append("air() = disc(); air() -= in2(); air() -= mag1();")
    L.append("shell() = all(); shell() -= disc();")
    L.append("allc() = Curve In BoundingBox%s;" % big)
    L.append("discc() = Curve In BoundingBox%s;" % _box(0, zc - rint, rint, zc + rint, 1e-3 * rint))
    L.append("axisc() = Curve In BoundingBox%s;" % _box(0, zc - rext, 0, zc + rext, 1e-3 * rext))
    L.append("outer() = allc(); outer() -= discc(); outer() -= axisc();")
    L.append("inner1() = Curve In BoundingBox%s;" % _box(0, c1[1], c1[0], c1[2], eps))
    L.append("inner1() -= Curve In BoundingBox%s;" % _box(0, c1[1], 0, c1[2], eps))
    L.append("inner1() -= Curve In BoundingBox%s;" % _box(m2.ri, z2b, m2.ro, z2t, eps))
    L.append("outer2() = Curve In BoundingBox%s;" % _box(0, c2[1], c2[0], c2[2], eps))
    L.append("outer2() -= Curve In BoundingBox%s;" % _box(0, c2[1], 0, c2[2], eps))
    L.append("outer2() -= inner1();")
    L.append("outer2() -= Curve In BoundingBox%s;" % _box(m2.ri, z2b, m2.ro, z2t, eps))
    L.append("Physical Surface(1) = {mag1()};")
    L.append("Physical Surface(2) = {mag2()};")
    L.append("Physical Surface(3) = {air(), core()};")
    L.append("Physical Surface(4) = {band()};")
    L.append("Physical Surface(5) = {shell()};")
    L.append("Physical Curve(11) = {outer()};")
    L.append("Physical Curve(12) = {inner1()};")
    L.append("Physical Curve(13) = {outer2()};")
    rp = ", ".join("Point In BoundingBox%s" % _box(r, z, r, z, eps) for r, z in rims)
    fc = ", ".join("Curve In BoundingBox%s" % _box(a, b, c, d, eps) for a, b, c, d in faces)
    L.append("rimp() = {%s};" % rp)
    L.append("facec() = {%s};" % fc)
    L.append("Field[1] = Distance; Field[1].PointsList = {rimp()};")
    L.append("Field[2] = Distance; Field[2].CurvesList = {facec()}; Field[2].NumPointsPerCurve = 400;")
    L.append('Field[3] = MathEval; Field[3].F = "%.17g + %.17g * F1";' % (hc, g))
    L.append('Field[4] = MathEval; Field[4].F = "%.17g + %.17g * F2";' % (hf, g))
    L.append('Field[5] = MathEval; Field[5].F = "%.17g";' % hmax)
    L.append("Field[6] = Min; Field[6].FieldsList = {3, 4, 5};")
    L.append("Background Field = 6;")
    L.append("Mesh.MeshSizeExtendFromBoundary = 0;")
    L.append("Mesh.MeshSizeFromPoints = 0;")
    L.append("Mesh.MeshSizeFromCurvature = 0;")
    L.append("Mesh.Algorithm = 6;")
    L.append("Mesh.Optimize = 1;")
    return "\n".join(L) + "\n", (rint, rext, zc)


def problem(m1, m2, st, shell, points=()):
    rint, rext, zc = shell
    basis = ["{ Name s1; NameOfCoef c1; Function BF_Node; Support Dom; Entity NodesOf[All]; }"]
    # The higher-order coefficients are hierarchical corrections: on a Dirichlet boundary they
    # are 0 whatever the (constant) value there.
    cons = ["{ NameOfCoef c1; EntityType NodesOf; NameOfConstraint %s; }"]
    if st.order >= 2:
        basis.append("{ Name s2; NameOfCoef c2; Function BF_Node_2E; Support Dom; Entity EdgesOf[All]; }")
        cons.append("{ NameOfCoef c2; EntityType EdgesOf; NameOfConstraint %s0; }")
    if st.order >= 3:
        basis.append("{ Name s3; NameOfCoef c3; Function BF_Node_3E; Support Dom; Entity EdgesOf[All]; }")
        basis.append("{ Name s4; NameOfCoef c4; Function BF_Node_3F; Support Dom; Entity FacetsOf[All]; }")
        cons.append("{ NameOfCoef c3; EntityType EdgesOf; NameOfConstraint %s0; }")
    def space(name, support, constraint):
        b = "\n      ".join(x.replace("Dom", support) for x in basis)
        c = "\n      ".join(x.replace("%s", constraint) for x in cons)
        return ("  { Name %s; Type Form0;\n    BasisFunction {\n      %s\n    }\n"
                "    Constraint {\n      %s\n    }\n  }\n" % (name, b, c))
    # Quadrature exact for the polynomial integrands on straight triangles (the shell's
    # mapping is not polynomial; its field is small).
    nq = {1: 3, 2: 7, 3: 13}[st.order]
    nf = {1: 7, 2: 13, 3: 16}[st.order]
    return """Group {
  Mag1 = Region[1]; Mag2 = Region[2]; Air = Region[3]; Band = Region[4]; Shell = Region[5];
  Outer = Region[11]; Rim1 = Region[12]; Rim2 = Region[13];
  Mags = Region[{Mag1, Mag2}];
  Dom = Region[{Mag1, Mag2, Air, Band, Shell}];
  DomG = Region[{Band}];
}
Function {
  mu0 = %(mu0).17g;
  mu[Mag1] = mu0 * %(mur1).17g; mu[Mag2] = mu0 * %(mur2).17g;
  mu[Region[{Air, Band, Shell}]] = mu0;
  br[Region[{Air, Band, Shell}]] = Vector[0, 0, 0];
  br[Mag1] = Vector[0, %(br1).17g, 0]; br[Mag2] = Vector[0, %(br2).17g, 0];
}
Constraint {
  { Name Phi; Case { { Region Outer; Value 0; } } }
  { Name Phi0; Case { { Region Outer; Value 0; } } }
  { Name G; Case { { Region Rim1; Value 1; } { Region Rim2; Value 0; } } }
  { Name G0; Case { { Region Rim1; Value 0; } { Region Rim2; Value 0; } } }
}
Jacobian {
  { Name J; Case {
    { Region Shell; Jacobian VolAxiSphShell{%(rint).17g, %(rext).17g, 0, %(zc).17g, 0}; }
    { Region All; Jacobian VolAxi; } } }
}
Integration {
  { Name Q; Case { { Type Gauss; Case {
    { GeoElement Triangle; NumberOfPoints %(nq)d; } { GeoElement Line; NumberOfPoints 4; } } } } }
  { Name QF; Case { { Type Gauss; Case {
    { GeoElement Triangle; NumberOfPoints %(nf)d; } } } } }
}
FunctionSpace {
%(sphi)s%(sg)s}
Formulation {
  { Name Fields; Type FemEquation;
    Quantity {
      { Name phi; Type Local; NameOfSpace Hphi; }
      { Name g; Type Local; NameOfSpace Hg; }
    }
    Equation {
      Integral { [ mu[] * Dof{d phi}, {d phi} ]; In Dom; Jacobian J; Integration Q; }
      Integral { [ -br[], {d phi} ]; In Mags; Jacobian J; Integration Q; }
      Integral { [ Dof{d g}, {d g} ]; In DomG; Jacobian J; Integration Q; }
    }
  }
}
Resolution {
  { Name Solve; System { { Name S; NameOfFormulation Fields; } }
    Operation { Generate[S]; Solve[S]; SaveSolution[S]; } }
}
PostProcessing {
  { Name Post; NameOfFormulation Fields;
    Quantity {
      { Name force; Value { Integral {
        [ -( CompY[-mu0 * {d phi}] * CompX[-mu0 * {d phi}] * CompX[{d g}]
           + 0.5 * (CompY[-mu0 * {d phi}]^2 - CompX[-mu0 * {d phi}]^2) * CompY[{d g}] ) / mu0 ];
        In Band; Jacobian J; Integration QF; } } }
      { Name b; Value { Local { [ -mu[] * {d phi} + br[] ]; In Dom; Jacobian J; } } }
      { Name h; Value { Local { [ -{d phi} ]; In Dom; Jacobian J; } } }
      { Name area; Value { Integral { [ 1 ]; In Mag2; Jacobian J; Integration QF; } } }
    }
  }
}
PostOperation {
  { Name Force; NameOfPostProcessing Post;
    Operation {
      Print[ force[Band], OnGlobal, Format Table, File "force.txt" ];
      Print[ area[Mag2], OnGlobal, Format Table, File "volume.txt" ];
    }
  }
  { Name Field; NameOfPostProcessing Post;
    Operation {
%(field)s    }
  }
}
""" % dict(field=_field_prints(points), mu0=MU0, mur1=m1.mur, mur2=m2.mur, br1=m1.br, br2=m2.br, rint=rint, rext=rext, zc=zc,
           nq=nq, nf=nf, sphi=space("Hphi", "Dom", "Phi"), sg=space("Hg", "DomG", "G"))


def _field_prints(points):
    # B and H at each point (r, z), one line each in b.txt and h.txt, in the points' order.
    lines = []
    for i, (r, z) in enumerate(points):
        for q in ("b", "h"):
            lines.append('      Print[ %s, OnPoint {%.17g, %.17g, 0}, Format Table, File %s "%s.txt" ];\n'
                         % (q, r, z, ">>" if i else "", q))
    return "".join(lines)


def _point_values(path):
    # Each point's line ends with the vector's three components (r, z, and 0 out of the plane).
    with open(path) as f:
        rows = [line.split() for line in f if line.strip()]
    return [(float(row[-3]), float(row[-2])) for row in rows]


def _last_number(path):
    with open(path) as f:
        text = f.read().split()
    return float(text[-1])


def force(m1, m2, gap, st=None, keep=None, points=()):
    """The axial force on magnet 2 (N), with the run's size and times; with points (r, z) in
    the model's frame, also the field there: "B" (T) and "H" (A/m), each a (radial, axial) pair
    per point. A point should not lie on a magnet's surface, where the field jumps."""
    st = st or Settings()
    geo, shell = geometry(m1, m2, gap, st)
    pro = problem(m1, m2, st, shell, points)
    with tempfile.TemporaryDirectory(prefix="tovirel_fem_") as tmp:
        work = keep or tmp
        os.makedirs(work, exist_ok=True)
        with open(os.path.join(work, "model.geo"), "w") as f:
            f.write(geo)
        with open(os.path.join(work, "model.pro"), "w") as f:
            f.write(pro)
        env = dict(os.environ, OMP_NUM_THREADS="1")
        t0 = time.monotonic()
        _run(["gmsh", "model.geo", "-2", "-nt", "1", "-format", "msh22", "-o", "model.msh"], work, env)
        t1 = time.monotonic()
        posts = ["Force", "Field"] if points else ["Force"]
        _run(["getdp", "model.pro", "-msh", "model.msh", "-solve", "Solve", "-pos"] + posts +
             ["-v", "2", "-ksp_type", "preonly", "-pc_type", "lu",
              "-pc_factor_mat_solver_type", "mumps"], work, env)
        t2 = time.monotonic()
        f_z = _last_number(os.path.join(work, "force.txt"))
        vol = _last_number(os.path.join(work, "volume.txt"))
        field = {}
        if points:
            field = {"B": _point_values(os.path.join(work, "b.txt")),
                     "H": _point_values(os.path.join(work, "h.txt"))}
        with open(os.path.join(work, "model.msh")) as f:
            nodes = _node_count(f)
    exact_volume = math.pi * (m2.ro ** 2 - m2.ri ** 2) * m2.h
    # getdp's axisymmetric measure is r dr dz (per radian); the volume tells the factor.
    per_radian = abs(vol * 2 * math.pi - exact_volume) < 1e-9 * exact_volume
    if not per_radian and abs(vol - exact_volume) > 1e-9 * exact_volume:
        raise RuntimeError("magnet 2's volume %r matches neither measure (%r)" % (vol, exact_volume))
    if per_radian:
        f_z *= 2 * math.pi
    return dict(field, force=f_z, nodes=nodes, mesh_s=t1 - t0, solve_s=t2 - t1)


def _node_count(f):
    for line in f:
        if line.startswith("$Nodes"):
            return int(next(f))
    return 0


def _run(cmd, cwd, env):
    p = subprocess.run(cmd, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if p.returncode != 0 or re.search(r"\berror\b", p.stdout, re.I):
        raise RuntimeError("%s failed:\n%s" % (cmd[0], p.stdout[-3000:]))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for name, default in (("D11", 0.0), ("D12", 0.02), ("h1", 0.02), ("Br1", 1.3), ("mur1", 1.0),
                          ("D21", 0.0), ("D22", 0.02), ("h2", 0.02), ("Br2", 1.3), ("mur2", 1.0),
                          ("s", 0.002)):
        ap.add_argument("--" + name, type=float, default=default)
    ap.add_argument("--orient1", default="up", choices=("up", "down"))
    ap.add_argument("--orient2", default="up", choices=("up", "down"))
    ap.add_argument("--order", type=int, default=2, choices=(1, 2, 3))
    ap.add_argument("--refine", type=float, default=1.0)
    ap.add_argument("--shell", type=float, default=3.0)
    ap.add_argument("--rim-size", type=float, default=Settings().rim_size)
    ap.add_argument("--face-size", type=float, default=Settings().face_size)
    ap.add_argument("--growth", type=float, default=Settings().growth)
    ap.add_argument("--keep", help="write the model's files into this folder and keep them")
    a = ap.parse_args()
    m1 = Magnet(a.D11, a.D12, a.h1, a.Br1, a.mur1, a.orient1)
    m2 = Magnet(a.D21, a.D22, a.h2, a.Br2, a.mur2, a.orient2)
    st = Settings(a.order, a.refine, a.shell, a.rim_size, a.face_size, a.growth)
    r = force(m1, m2, a.s, st, keep=a.keep)
    print(json.dumps(r))


if __name__ == "__main__":
    main()
