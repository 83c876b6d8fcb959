// Field of two real magnets at a point, whose magnetisation yields to a field by their recoil
// permeability mu_r (B = mu0 mu_r H + Br along the magnetisation, isotropic, in the reversible
// range of the demagnetisation curve), to first order in chi = mu_r - 1.
//
// To first order each magnet's magnetisation changes by chi H0 inside it, H0 the ideal pair's
// field H. div H0 = 0 in a uniformly magnetised magnet, so the change is a surface charge
// sigma = chi H0.n just inside every face and side wall (the hole's included); those charges add
// the field H_induced = int sigma (p - q) / (4 pi |p - q|^3) dA(q). At the point:
//   H = H0 + H_induced,   B = mu0 H outside the magnets,   B = mu0 mu_r H + Br m inside one.
// Each face and wall is a set of charged circles (closed form with complete elliptic integrals),
// integrated along the meridian by Gauss-Legendre with nodes clustered at both ends of each piece;
// the pieces are cut at the other magnet's rims and faces (where sigma has a logarithmic
// singularity) and, geometrically graded, around the point nearest to the field point (where the
// circles' field peaks). On a face or wall H is the mean of its two sides and B the mean of the
// two sides' laws, as the ideal magnets' exact field is there; on a rim it is infinite.
#pragma once

#include "model/model.h"

namespace exact {

// The default number of Gauss-Legendre nodes on each piece of a surface.
inline constexpr int kRealFieldNodes = 12;

struct RealField {
  long double Bx = 0, Bz = 0;  // induction (T): radial and axial
  long double Hx = 0, Hz = 0;  // field strength (A/m): radial and axial
};

// The induced charges' field H_induced (A/m) at (x, z) of the model's frame for the magnets'
// recoil susceptibilities chi1 = mu_r1 - 1 and chi2 = mu_r2 - 1, with `nodes` (1 .. 64) on each
// piece: radial in Hx, axial in Hz (the B members are 0).
RealField InducedH12(const model::MagnetSystem& m, long double chi1, long double chi2,
                     long double x, long double z, int nodes = kRealFieldNodes);

// The real magnets' field at (x, z) of the model's frame for recoil permeabilities mu_r1 and
// mu_r2. With both 1: B is ExactB12x, ExactB12z with their bits, H = B / mu0 - M.
RealField RealB12(const model::MagnetSystem& m, long double mur1, long double mur2, long double x,
                  long double z, int nodes = kRealFieldNodes);

}  // namespace exact
