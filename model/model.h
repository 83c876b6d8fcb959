// The magnetic model of two coaxial, axially magnetised ring magnets.
//
// Frame and sign conventions, shared by every operation below:
// - A point is given in a meridian half-plane by its radius x (distance from the common axis,
//   x >= 0) and its height z along the axis, Z pointing up. Units: metres, tesla, newtons, degrees.
// - The origin lies on the axis midway between the top face of magnet 1 and the bottom face of
//   magnet 2. Magnet 1 spans heights -(s/2 + h1) .. -s/2 (centre -(h1/2 + s/2)); magnet 2 spans
//   s/2 .. s/2 + h2 (centre h2/2 + s/2). Hence dZ = s + h1/2 + h2/2.
// - s >= 0: magnet 1 below magnet 2. s <= -(h1 + h2): magnet 1 above magnet 2. In between the
//   magnets overlap in height, which is only valid with one inside the other's hole.
// - Magnet 2 is magnetised along +Z; magnet 1 along +Z when Orient1 = +1, along -Z when -1.
// - Radial induction is positive away from the axis, axial induction and force positive upward;
//   the angle of the induction is measured from +Z toward the outward radial direction.
//
// The model checks nothing and reports nothing: the caller guarantees the invariants
// (0 <= D11 < D12, 0 <= D21 < D22, h1, h2 > 0, Br1, Br2 >= 0, Orient1 = +-1, magnets sharing no
// volume, x >= 0) and watches the floating-point conditions that an absurd input may raise.
#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit x87 extended type");

namespace model {

// Every input of one calculation. Lengths in metres, remanences in tesla.
struct MagnetSystem {
  long double D11 = 0;      // hole diameter of magnet 1; 0 for a solid cylinder
  long double D12 = 0;      // outer diameter of magnet 1
  long double h1 = 0;       // height of magnet 1
  long double Br1 = 0;      // remanent induction of magnet 1
  long double Orient1 = 0;  // +1 north pole up, -1 north pole down
  long double D21 = 0;      // hole diameter of magnet 2; 0 for a solid cylinder
  long double D22 = 0;      // outer diameter of magnet 2
  long double h2 = 0;       // height of magnet 2
  long double Br2 = 0;      // remanent induction of magnet 2
  long double s = 0;        // gap from the top face of magnet 1 to the bottom face of magnet 2
  long double dZ = 0;       // distance from the centre of magnet 1 to the centre of magnet 2
  long double x0 = 0;       // radius of the field point
  long double z0 = 0;       // height of the field point
};

// Induction of one magnet, z measured from that magnet's own centre (T).
long double Bx1(const MagnetSystem& m, long double x, long double z);
long double Bz1(const MagnetSystem& m, long double x, long double z);
long double Bx2(const MagnetSystem& m, long double x, long double z);
long double Bz2(const MagnetSystem& m, long double x, long double z);

// Induction of the pair in the frame above (T), its magnitude (T) and its angle with +Z (degrees;
// -180 .. 180, or 360 when both components are 0).
long double B12x(const MagnetSystem& m, long double x, long double z);
long double B12z(const MagnetSystem& m, long double x, long double z);
long double B12(const MagnetSystem& m, long double x, long double z);
long double Fi12(const MagnetSystem& m, long double x, long double z);

// The magnitude (T) and the angle with +Z (degrees) of an induction from its radial component X
// and axial component Z, exactly as B12 and Fi12 derive them from B12x and B12z: a caller that
// already holds both components gets the same bits without evaluating the fields again.
long double InductionMagnitude(long double X, long double Z);
// -180 .. 180, or 360 when both components are zero. pi is 3.1415926 in the conversion, so a
// direction at 45 degrees gives 45.00000077.
long double InductionAngle(long double X, long double Z);

// Axial force of magnet 1 on magnet 2 (N), positive upward.
long double F12(const MagnetSystem& m);

}  // namespace model
