/*
 * Checks each magnet of a stack against demagnetisation in the field of the whole stack. One axial
 * field function, summed over all the magnets, is shared by the checks; each then gets its own
 * ring, the others' rings and a coercivity, or a reason why that is unknown.
 */
#include "studies/stack_demagnetisation.h"

#include <limits>

#include "core/materials.h"
#include "exact/demagnetisation.h"
#include "exact/ring_field.h"

namespace studies {

std::vector<MagnetDemagnetisation> CheckStackDemagnetisation(const Stack& stack) {
  const auto axial = [&stack](long double x, long double z) {
    long double sum = 0;
    for (const StackMagnet& magnet : stack.magnets) {
      // The two distances run from the point to the top face and from the bottom face to the
      // point: a ring from 0.01 to 0.02 m at z = 0.012 gives 0.008 and 0.002.
      sum += exact::RingAxial(magnet.ring, x, magnet.Top() - z, z - magnet.z);
    }
    return sum;
  };
  std::vector<MagnetDemagnetisation> out;
  for (std::size_t i = 0; i < stack.magnets.size(); ++i) {
    const StackMagnet& magnet = stack.magnets[i];
    MagnetDemagnetisation d;
    d.temperature = magnet.T;
    if (!magnet.material) {
      d.hcjUnknown = "Br is a number: give a grade or a material for Hcj";
    } else {
      try {
        d.Hcj = core::CoercivityAt(*magnet.material, magnet.T);
      } catch (const core::MaterialError& error) {
        d.hcjUnknown = error.what();
      }
    }
    if (magnet.ring.remanence > 0) {
      exact::MagnetAmongOthers among{magnet.ring, magnet.z, {}, axial};
      for (std::size_t j = 0; j < stack.magnets.size(); ++j) {
        if (j != i) {
          among.others.push_back(
              {stack.magnets[j].ring, stack.magnets[j].z, stack.magnets[j].Top()});
        }
      }
      // As for a pair: nothing is past an unknown (infinite) Hcj, and a coercivity the linear
      // coefficients take to 0 or below leaves every opposed point past it.
      const long double Hcj = !d.Hcj       ? std::numeric_limits<long double>::infinity()
                              : *d.Hcj > 0 ? *d.Hcj
                                           : std::numeric_limits<long double>::min();
      d.check = exact::CheckDemagnetisationAmong(among, Hcj);
      if (d.Hcj && !(*d.Hcj > 0)) {
        d.check->margin = *d.Hcj - d.check->worstH;
        d.check->marginPercent = std::numeric_limits<long double>::quiet_NaN();
      }
    }
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace studies
