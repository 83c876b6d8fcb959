#include "cli/unreliable_zones.h"

#include <numbers>

#include "model/constants.h"
#include "model/frame.h"

namespace cli {
namespace {

void AddMagnet(std::vector<Zone>& zones, const model::Ring& magnet, long double bottom,
               long double top) {
  if (magnet.remanence == 0) {
    return;
  }
  for (const long double diameter : {magnet.holeDiameter, magnet.outerDiameter}) {
    if (diameter == 0) {
      continue;  // a solid cylinder has no sheet in its middle
    }
    const long double radius = diameter / 2;
    const long double spacing =
        2 * std::numbers::pi_v<long double> * radius / model::constants::kNodes;
    const long double across = kZoneSpacingsAcross * spacing;
    const long double beyond = kZoneSpacingsBeyondEnds * spacing;
    zones.push_back({radius - across, radius + across, bottom - beyond, top + beyond});
  }
}

}  // namespace

std::vector<Zone> UnreliableZones(const model::MagnetSystem& m) {
  std::vector<Zone> zones;
  AddMagnet(zones, model::frame::Magnet1(m), model::frame::Magnet1Bottom(m),
            model::frame::Magnet1Top(m));
  AddMagnet(zones, model::frame::Magnet2(m), model::frame::Magnet2Bottom(m),
            model::frame::Magnet2Top(m));
  return zones;
}

}  // namespace cli
