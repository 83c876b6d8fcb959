// A map of the induction over the meridian plane as data: what to draw, without Qt, so that the
// command line's core can build one without linking Qt. charts/chart_files.h draws it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace charts {

// A rectangle of the plane: radii x from xFrom to xTo, heights z from zFrom to zTo.
struct PlaneRect {
  double xFrom, xTo, zFrom, zTo;
};

// A ring magnet cut by the meridian plane: its section, and which way its north pole points.
struct MagnetSection {
  PlaneRect section;  // the hole's radius to the outer radius, bottom to top
  bool northUp;
  std::string name;  // "1", "2"
};

struct FieldMap {
  std::string title;           // the configuration, one line or two (with "\n")
  std::string xLabel, zLabel;  // with units: "x, mm"
  std::string magnitudeLabel;  // the colour bar's: "|B|, mT"
  double xFrom = 0, xTo = 0, zFrom = 0, zTo = 0;
  std::size_t nx = 0, nz = 0;
  // The induction's components at the grid's points, x varying fastest, in the colour bar's unit;
  // NaN where a point has none.
  std::vector<float> bx, bz;
  std::vector<MagnetSection> magnets;
  // Where the fixed rules are unreliable, hatched, and the legend's words for it.
  std::vector<PlaneRect> unreliable;
  std::string unreliableLabel;
  // The picture's size in pixels; 0: the map's own. See charts/picture_scale.h.
  int width = 0, height = 0;
};

}  // namespace charts
