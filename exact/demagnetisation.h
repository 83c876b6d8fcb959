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

#include <functional>
#include <vector>

#include "model/model.h"
#include "model/ring_field.h"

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
// Hopp is harmonic inside the magnet (H = -grad phi there, with no charge or current), so its
// largest value lies on the magnet's faces, and every part of the volume past Hcj, like every
// part that is not, reaches a face: the contours Hopp = Hcj of the cross-section run from face to
// face, with no island inside.
//
// worstH: Hopp at 9 equal steps along each face of the cross-section (end faces, outer side face,
// a ring's hole face) and on either side of each rim of the other magnet that lies on one of
// them (Hopp jumps there), then Brent's search (golden sections and parabolas) about the two
// largest samples that are at least as large as their neighbours, to 1e-7 of the face (the value
// at a smooth maximum to about 1e-14); at a rim, two probes toward its neighbour keep the rim's
// own value where they fall away from it. Within 1e-10 of a search of 4,001 points a face on
// the tests' cases.
//
// sharePastHcj: lines across the cross-section, from the near face to the far face, or where a
// contour may run from one end face to the other, from the hole or axis to the outer face;
// 12 lines to each piece between the places where contours meet the faces they do not cross,
// at the nodes of a Gauss-Legendre rule stretched by a smooth step (the lines crowding at the
// pieces' ends). On each line the crossings of Hcj to 1e-5 of its length: on a piece's first
// line from 9 samples along it, on the others each followed from the lines before, and a
// piece's last line counts its crossings again from samples. Within 1e-4 of the volume on the
// tests' cases (against 600 lines each searched from 400 samples). Where the lines lose, gain
// or swap a crossing, where the contours may run both ways, or where a part past Hcj lies about
// a rim of the other magnet between face samples that are not, a grid of 33 x 33 points refined
// 4 times where the share's boundary passes decides instead (1,000 to 3,000 points more). A part
// past Hcj that neither the face samples nor a line's samples see (thinner than about an eighth
// of the magnet where it meets a face) is missed. Exactly 0 where worstH <= Hcj, exactly 1 where
// every line is past from face to face. worstZ is +0, never -0, on the plane z = 0.
//
// fieldPoints, where given, is increased by the number of exact field points the check evaluated
// (one ExactB12z each, the permeance's ExactBz1 or ExactBz2 one): about 40 for a magnet with
// nothing past Hcj, 100 to 150 with part of it past.
Demagnetisation CheckDemagnetisation(const model::MagnetSystem& m, WhichMagnet which,
                                     long double Hcj, long long* fieldPoints = nullptr);

// A magnet among other coaxial magnets (a stack), in any frame along the axis: its ring and the
// height of its bottom face, the others' rings with their faces' heights, and `axial`, the axial
// induction (T) of all of them together (its own included) at the frame's (x, z). The others must
// share no volume with it.
struct PlacedRing {
  model::Ring ring;
  long double bottom = 0, top = 0;
};
struct MagnetAmongOthers {
  model::Ring ring;
  long double bottom = 0;
  std::vector<PlacedRing> others;
  std::function<long double(long double x, long double z)> axial;
};

// The same check for such a magnet, its depth measured up from its bottom face; worstZ in the
// frame. With one other magnet it is the pair's check up to the rounding of the frame.
Demagnetisation CheckDemagnetisationAmong(const MagnetAmongOthers& magnet, long double Hcj,
                                          long long* fieldPoints = nullptr);

struct PairDemagnetisation {
  Demagnetisation magnet1;
  Demagnetisation magnet2;
};

// Both magnets, each against its own Hcj (A/m).
PairDemagnetisation CheckPairDemagnetisation(const model::MagnetSystem& m, long double Hcj1,
                                             long double Hcj2, long long* fieldPoints = nullptr);

}  // namespace exact
