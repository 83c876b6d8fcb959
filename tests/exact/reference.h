// High-precision reference for the exact field and force, made independently of the elliptic
// integrals: the Biot-Savart law for the magnets' surface currents, integrated in closed form
// over the heights (elementary antiderivatives) and numerically around the axis by tanh-sinh
// quadrature in 50-digit arithmetic (Boost.Multiprecision cpp_bin_float_50) to about 1e-30, then
// rounded to long double.
#pragma once

#include "exact/ring_field.h"
#include "model/model.h"

namespace exact::highprec {

struct FieldValue {
  long double radial;
  long double axial;
};

// Induction of `ring` at radius x and height z above its centre (T).
FieldValue ReferenceRingField(const Ring& ring, long double x, long double z);

// Induction of the pair at the point (x, z) of the model's frame (T), the faces' heights and the
// point's distances from them taken in 50 digits.
FieldValue ReferencePairField(const model::MagnetSystem& m, long double x, long double z);

// Stiffness -dF12/ds (N/m), from the force's integrand differentiated in closed form.
long double ReferenceK12(const model::MagnetSystem& m);

// Axial force of magnet 1 on magnet 2 (N): for each pair of sheets, Biot-Savart's force on the
// currents of magnet 2, integrated over both heights in closed form, leaves one integral around
// the axis of cos(phi) times a sum of asinh(height / distance).
long double ReferenceF12(const model::MagnetSystem& m);

}  // namespace exact::highprec
