// The exact force as it was computed before its closed form, kept for the tests as a second,
// independent long double computation: magnet 1's exact radial induction integrated over
// magnet 2's height by tanh-sinh quadrature.
#pragma once

#include "model/model.h"

namespace exact::quadrature {

long double QuadratureF12(const model::MagnetSystem& m);

// The force's integrand at magnet 2's two faces.
long double QuadratureK12(const model::MagnetSystem& m);

}  // namespace exact::quadrature
