/*
 * Computes ring masses from density and size, leaving a magnet's mass empty when its material or
 * density is not given.
 */
#include "core/mass.h"

#include <numbers>

namespace core {

long double RingMass(long double density, long double outer, long double hole, long double height) {
  // For 0.02, 0.01 and 0.01 the volume is pi * 0.0003 / 4 * 0.01 = 2.356e-6; density 7500 gives
  // 0.0177.
  const long double volume =
      std::numbers::pi_v<long double> * (outer * outer - hole * hole) / 4 * height;
  return density * volume;
}

MagnetMasses MassesOf(const Configuration& c) {
  const auto mass = [](const std::optional<Material>& material, long double outer, long double hole,
                       long double height) -> std::optional<long double> {
    if (!material || !material->density) {
      return std::nullopt;
    }
    return RingMass(*material->density, outer, hole, height);
  };
  return MagnetMasses{mass(c.material1, c.m.D12, c.m.D11, c.m.h1),
                      mass(c.material2, c.m.D22, c.m.D21, c.m.h2)};
}

}  // namespace core
