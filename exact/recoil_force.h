// Axial force of two real magnets, whose magnetisation yields to a field by their recoil
// permeability mu_r (B = mu0 mu_r H + Br along the magnetisation, in the reversible range of the
// demagnetisation curve): the first order in chi = mu_r - 1 integrated finely, and the second
// and higher orders from the charges solved on panels (exact/induced_charge.h).
//
// To first order each magnet's magnetisation changes by chi H0 inside it, H0 the pair's ideal
// field H (its own field included). div H0 = 0 in a uniformly magnetised magnet, so the change is
// a surface charge chi H0.n on its faces and side walls, H0 taken just inside. The force on
// magnet 2 changes by the force of magnet 1's ideal field on magnet 2's charges, and by that of
// magnet 1's charges on magnet 2, which is minus the force of magnet 2's ideal field on them:
//   dF = mu0 [ int_S2 sigma2 H1z dA - int_S1 sigma1 H2z dA ].
// The integrands have logarithmic singularities at the rims: each surface is split at the other
// magnet's rims and faces, and each piece integrated by Gauss-Legendre after a quintic
// substitution that clusters the nodes at both of its ends.
//
// Beyond the first order: the induced charges magnetise both magnets further (each its own,
// which weakens it again, and the other, the chi1 chi2 force between the two magnets' induced
// charges), and so on. The self-consistent charges, solved on panels, give these orders all at
// once as what the panel force adds to the panels' own ideal force and first order:
//   F = F0 + dF + (F_panels - F0_panels - dF_panels),
// the last term extrapolated from 3 and 6 panels a piece. Its assumptions are the model's: a
// linear, isotropic recoil permeability throughout each magnet (no knee, no anisotropy of mu_r),
// air around. Against converged finite elements (tests/fem/) it holds to 0.04 % of the force
// for mu_r 1.03 to 1.1, equal and unequal magnets alike, where the first order alone is off by
// up to 1.6 % and its former resummation F0 / (1 - dF / (2 F0))^2, which left out the chi1 chi2
// force, by up to 1.2 %.
#pragma once

#include "model/model.h"

namespace exact {

// The default number of Gauss-Legendre nodes on each piece of a surface.
inline constexpr int kRecoilNodes = 24;
// The largest |dF / F0| the real force is given for; beyond it (a force near a change of its
// sign) the orders in chi no longer fall fast, and the force is not a small change of the ideal
// one.
inline constexpr long double kRecoilRange = 0.5L;

struct RecoilForce {
  long double ideal = 0;   // ExactF12 (N)
  long double change = 0;  // first-order change dF at the given chi (N)
  long double beyond = 0;  // the second and higher orders (N)
  long double real = 0;    // ideal + change + beyond (N); NaN outside kRecoilRange
};

// dF (N) for the magnets' recoil susceptibilities chi1 = mu_r1 - 1 and chi2 = mu_r2 - 1, with
// `nodes` Gauss-Legendre nodes (1 .. 64) on each piece.
long double RecoilForceChange(const model::MagnetSystem& m, long double chi1, long double chi2,
                              int nodes = kRecoilNodes);

// The real force of magnet 1 on magnet 2 (N, positive upward) for recoil permeabilities mu_r1 and
// mu_r2: with both 1, ExactF12 with its bits.
RecoilForce RealF12(const model::MagnetSystem& m, long double mur1, long double mur2,
                    int nodes = kRecoilNodes);

// The ideal force F0 = mu0 int_S2 sigma2 H1z dA (N), sigma2 the ideal magnet 2's surface charge,
// by the quadrature of RecoilForceChange on magnet 2's faces: its convergence against ExactF12.
long double QuadratureF12(const model::MagnetSystem& m, int nodes);

}  // namespace exact
