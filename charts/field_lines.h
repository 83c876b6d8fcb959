// Field lines of a map, traced without Qt: numbers in, polylines out, so that their rules can be
// tested without a display. charts/field_map.cpp draws them.
#pragma once

#include <optional>
#include <vector>

#include "charts/field_map.h"

namespace charts {

struct Point {
  double x, y;
};

// The induction anywhere in the map's rectangle, bilinear between the grid's points; nothing
// outside it or beside a point without a value.
std::optional<Point> FieldAt(const FieldMap& map, double x, double z);

// Where the map's plane lies in the picture: x to the right, z upward, in picture units.
struct PictureArea {
  double left, top, width, height;
};

// Lines along B about `spacing` apart where the field allows (seeded the strongest field first
// where no line passes yet). Each runs until it leaves the area, enters a magnet, meets a point
// without a field or closes on itself; none ends in free space because it came near another.
std::vector<std::vector<Point>> TraceFieldLines(const FieldMap& map, const PictureArea& area,
                                                double spacing);

}  // namespace charts
