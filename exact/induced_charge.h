// The two real magnets' surface charges solved self-consistently on panels, for the part of their
// force beyond the first order in chi = mu_r - 1 (exact/recoil_force.h).
//
// Inside a magnet of recoil permeability mu_r the magnetisation is M = M0 + chi H, M0 the
// remanent one; div H = 0 there, so all of the pair's charge lies on the surfaces:
// sigma = M.n = M0.n + chi H.n just inside. The charge's own normal field jumps by sigma across
// it, and just inside it is the mean of both sides minus sigma / 2:
//   (1 + chi / 2) sigma - chi Hbar[sigma].n = M0.n,
// Hbar the field of all charges, on a surface the mean of its two sides. This is solved on
// panels of constant charge: each face (an annulus) and side wall (a band) is cut at the other
// magnet's rims and faces and each piece into `panels` panels, smallest at its ends, where the
// charge is logarithmically infinite; the equation holds at each panel's middle. An annulus's
// field is that of two uniformly charged discs, the rim terms of a semi-infinite current sheet
// (exact/rim_terms.h); a band's axial field the difference of two rings' potentials (complete
// elliptic integral K) and its radial field the same difference of a closed form (K and a
// current sheet's axial rim term). The force on magnet 2 is the sum over its panels of
// sigma2 Hz[sigma1] times the panel's area (times mu0), Hz at the panel's middle, averaged with
// minus the same sum for magnet 1 (equal but for the discretisation). Where a surface of one
// magnet lies on one of the other's (faces touching, a disc filling a ring's hole), each
// magnet's charge takes the other's field on its own side: the limit of a gap closing.
//
// Expanded in chi, the same discrete system gives its own ideal force and first-order change;
// what it adds beyond them, `Remainder`, is the second and higher orders (each magnet's charge
// in the field of its own induced charge, the chi1 chi2 force between the two induced charges,
// ...). Its discretisation error falls as 1 / panels^2 (the panels' charge and the midpoint
// force are both of second order), so that two panel counts n / 2 and n extrapolate it
// (Richardson): ExtrapolatedRemainder; from 3 and 6 panels it is within 0.03 % of the force of
// its value from 12 and 24 (tests/exact/recoil_force_test.cpp). The first order itself is
// integrated far more finely (exact/recoil_force.h). The cost is that of the panels' fields at
// each panel's middle: (pieces x panels)^2 closed forms, 6 panels on 6 to 11 pieces.
#pragma once

#include "model/model.h"

namespace exact {

// The default number of panels on each piece of a surface (and half as many for the
// extrapolation).
inline constexpr int kInducedPanels = 6;

struct PanelForce {
  long double ideal = 0;  // mu_r = 1 (N)
  long double first = 0;  // the first-order change (N)
  long double full = 0;   // the self-consistent force (N)
  long double Remainder() const { return (full - ideal) - first; }
};

// The panel solution for recoil susceptibilities chi1, chi2 (mu_r - 1), with `panels`
// (1 .. 64) panels on each piece. NaN (in full) where the panel equations are singular.
PanelForce InducedChargeForce(const model::MagnetSystem& m, long double chi1, long double chi2,
                              int panels = kInducedPanels);

// The remainder extrapolated from panels / 2 and panels (even, 2 .. 64):
// (4 R(panels) - R(panels / 2)) / 3.
long double ExtrapolatedRemainder(const model::MagnetSystem& m, long double chi1, long double chi2,
                                  int panels = kInducedPanels);

}  // namespace exact
