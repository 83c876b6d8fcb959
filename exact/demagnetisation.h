// Will a magnet of the pair be demagnetised? The field that opposes each magnet's magnetisation,
// over its volume, from the exact induction of the two ideal magnets (exact/exact.h), in the
// model's frame and with its inputs (model/model.h).
//
// Each magnet is ideal: magnetised uniformly to J = Br along the axis (magnet 2 along +Z, magnet 1
// along +Z or -Z by Orient1) with a recoil permeability of 1, so that inside it H = (B - J) / mu0,
// B being the induction of both magnets. The component of H against the magnetisation,
//   Hopp = (Br - B . m) / mu0     (A/m, positive where it opposes; m the magnetisation's
//   direction),
// is what drives the magnet down its demagnetisation curve: where Hopp exceeds the intrinsic
// coercivity Hcj at the magnet's temperature, the magnetisation there is lost for good (the
// usual reading of a magnet's B-H and J-H curves in textbooks and datasheets). mu0 = 4 pi 1e-7 H/m
// with the true pi.
//
// Hopp stays finite everywhere in a magnet, its rims included: only the radial induction, which it
// does not use, is infinite at a rim. On a side face the axial induction jumps (the face carries
// the equivalent sheet current); Hopp there is the limit from inside the magnet. At a rim its limit
// depends on the direction of approach, and linearly on the angle of approach, so the largest
// limit is along one of the two faces: a rim's Hopp is the larger of its limits along the end face
// and along the side face, taken 1e-12 of the magnet's size from the rim (about 1e-10 of Br/mu0
// from the true limit, the field varying like d log d there).
//
// Preconditions are the model's (model/model.h), with Br > 0 for the magnet checked and Hcj > 0.
#pragma once

#include "model/model.h"

namespace exact {

enum class WhichMagnet { kMagnet1, kMagnet2 };

// Hopp (A/m) at the point (x, z) of the model's frame, a point of the magnet's meridian
// cross-section, its faces and rims included (see above for faces and rims). Elsewhere the value
// is the same formula and has no meaning.
long double OpposingField(const model::MagnetSystem& m, WhichMagnet which, long double x,
                          long double z);

// The permeance coefficient of the magnet alone, the figure datasheets quote for its shape:
// Pc = -B / (mu0 H) = B / (Br - B), from the magnet's own axial induction B (along its
// magnetisation) at its centre: on the axis at mid-height for a solid cylinder; for a ring at the
// centre of its cross-section, mid-height and mean radius (D1 + D2) / 4. Large for a long rod,
// small for a thin disc.
long double PermeanceCoefficient(const model::MagnetSystem& m, WhichMagnet which);

// How finely the cross-section is searched: cells x cells equal cells over the meridian
// cross-section (radius by height), cells where the share's boundary passes halved `depth` times
// more. The defaults give the share to within 1e-4 of the volume (see CheckDemagnetisation).
// Values outside 1 .. 4096 cells and 0 .. 20 halvings are taken as the nearest of these.
struct DemagnetisationGrid {
  int cells = 32;
  int depth = 4;
};

struct Demagnetisation {
  // The largest Hopp over the magnet's volume (A/m): its own demagnetising field and the other
  // magnet's, and where it is (m, the model's frame).
  long double worstH = 0;
  long double worstX = 0;
  long double worstZ = 0;
  // The fraction of the magnet's volume (weighted 2 pi r dr dz) where Hopp > Hcj, 0 .. 1.
  long double sharePastHcj = 0;
  // Hcj - worstH (A/m; a front end shows kA/m) and the same in percent of Hcj. Negative where
  // part of the magnet is past Hcj.
  long double margin = 0;
  long double marginPercent = 0;
  // PermeanceCoefficient of the magnet alone.
  long double permeance = 0;
};

// The check of one magnet against its intrinsic coercivity Hcj (A/m, at its temperature).
//
// worstH: Hopp on a grid of (cells + 1)^2 points over the closed cross-section (faces, side faces,
// rims), then a compass search from the grid's four largest local maxima, down to steps of 1e-12
// of the magnet's size; worstH is the largest value found, never less than the grid's largest.
//
// sharePastHcj: each grid cell whose four corners lie on the same side of Hcj counts whole or not
// at all; a cell where they differ is halved in both directions, down to `depth` times, and at
// the last level the bilinear interpolant of its corners' Hopp gives the part past Hcj. With the
// default grid the share is within 1e-4 of the volume (about 1e-5 from grids 16 times finer on
// the tests' cases, which hold it to 1e-4). A region past Hcj that touches no grid point (smaller
// than about a cell, away from the faces) is missed. Exactly 0 where worstH <= Hcj, exactly 1
// where every grid point is past Hcj. worstZ is +0, never -0, on the plane z = 0.
Demagnetisation CheckDemagnetisation(const model::MagnetSystem& m, WhichMagnet which,
                                     long double Hcj, DemagnetisationGrid grid = {});

struct PairDemagnetisation {
  Demagnetisation magnet1;
  Demagnetisation magnet2;
};

// Both magnets, each against its own Hcj (A/m).
PairDemagnetisation CheckPairDemagnetisation(const model::MagnetSystem& m, long double Hcj1,
                                             long double Hcj2, DemagnetisationGrid grid = {});

}  // namespace exact
