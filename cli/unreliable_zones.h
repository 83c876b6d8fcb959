// Where the fixed rules' field is unreliable: beside the magnets' current sheets.
//
// The fixed rules sum each sheet over 60 nodes around the axis. Close to a sheet the sum no
// longer resembles the integral: measured against the exact field, the induction is off by more
// than 1 % (in the size of the difference vector, relative to the exact magnitude) within about
// 1.1 node spacings (2 pi R / 60) of the sheet's radius, and within 0.7 spacings beyond its ends
// (rings and flat discs alike, at any radius: the error depends on the distance in spacings).
// The zones below are a little wider, and the tests check that the error outside them stays
// under 1 %.
#pragma once

#include <vector>

#include "model/model.h"

namespace cli {

struct Zone {
  long double xFrom, xTo, zFrom, zTo;
};

// Half-widths of a zone, in node spacings of its sheet.
inline constexpr long double kZoneSpacingsAcross = 1.25L;
inline constexpr long double kZoneSpacingsBeyondEnds = 0.8L;
// What the zones hold, for a legend.
inline constexpr const char* kZoneMeaning = "fixed rules off by more than 1 %";

// A zone around each sheet of each magnet with a remanence, in the frame of a system whose
// distances are derived.
std::vector<Zone> UnreliableZones(const model::MagnetSystem& m);

}  // namespace cli
