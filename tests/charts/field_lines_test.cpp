// Field lines run from edge to edge, end on a magnet or close on themselves: never in free space.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "charts/field_lines.h"

namespace {

using charts::FieldMap;
using charts::Point;

// A map of `field` on a 201 x 201 grid over [-1, 1] x [-1, 1].
FieldMap MapOf(const std::function<Point(double, double)>& field) {
  FieldMap map;
  map.xFrom = -1;
  map.xTo = 1;
  map.zFrom = -1;
  map.zTo = 1;
  map.nx = map.nz = 201;
  for (std::size_t j = 0; j < map.nz; ++j) {
    for (std::size_t i = 0; i < map.nx; ++i) {
      const Point b = field(-1 + 0.01 * static_cast<double>(i), -1 + 0.01 * static_cast<double>(j));
      map.bx.push_back(static_cast<float>(b.x));
      map.bz.push_back(static_cast<float>(b.y));
    }
  }
  return map;
}

// The field of a point dipole along z at the origin, inside a small magnet around it.
Point Dipole(double x, double z) {
  const double r2 = x * x + z * z, r5 = std::pow(r2, 2.5);
  return {3 * z * x / r5, (3 * z * z - r2) / r5};
}

constexpr charts::PictureArea kArea{50, 30, 400, 300};  // wider than high: own x and z scales

bool OnEdge(Point p, const charts::PictureArea& area = kArea) {
  const double tolerance = 1e-6;
  return std::fabs(p.x - area.left) < tolerance ||
         std::fabs(p.x - area.left - area.width) < tolerance ||
         std::fabs(p.y - area.top) < tolerance ||
         std::fabs(p.y - area.top - area.height) < tolerance;
}

// In the magnet's section, or within one step of it.
bool OnMagnet(Point p, const charts::PlaneRect& magnet) {
  const double x = -1 + (p.x - kArea.left) / kArea.width * 2;
  const double z = 1 - (p.y - kArea.top) / kArea.height * 2;
  const double step = 2.0 / kArea.height;
  return x > magnet.xFrom - step && x < magnet.xTo + step && z > magnet.zFrom - step &&
         z < magnet.zTo + step;
}

TEST(FieldLines, DipoleLinesRunFromEdgeOrMagnetToEdgeOrMagnet) {
  FieldMap map = MapOf(Dipole);
  const charts::PlaneRect magnet{-0.1, 0.1, -0.15, 0.15};
  map.magnets = {{magnet, true, "1"}};
  const auto lines = charts::TraceFieldLines(map, kArea, 16);
  ASSERT_GT(lines.size(), 20u);
  for (const std::vector<Point>& line : lines) {
    ASSERT_GE(line.size(), 2u);
    for (const Point& end : {line.front(), line.back()}) {
      EXPECT_TRUE(OnEdge(end) || OnMagnet(end, magnet)) << end.x << ", " << end.y;
    }
  }
}

// Circles about the middle: every line closes on itself, and they stay a spacing apart.
TEST(FieldLines, CirclingFieldGivesClosedLines) {
  const FieldMap map = MapOf([](double x, double z) { return Point{-z, x}; });
  const charts::PictureArea square{0, 0, 300, 300};
  const auto lines = charts::TraceFieldLines(map, square, 20);
  int closed = 0;
  for (const std::vector<Point>& line : lines) {
    const Point a = line.front(), b = line.back();
    const bool isClosed = a.x == b.x && a.y == b.y;
    closed += isClosed;
    // The centre itself has no direction: a line may end only beside it.
    const auto atCentre = [](Point p) { return std::hypot(p.x - 150, p.y - 150) < 3; };
    EXPECT_TRUE(isClosed || (OnEdge(a, square) && OnEdge(b, square)) || atCentre(a) || atCentre(b))
        << a.x << "," << a.y << " " << b.x << "," << b.y;
  }
  EXPECT_GE(closed, 5);
}

// A map with a hole where the field has no value: lines stop at the hole, nowhere else.
TEST(FieldLines, LinesStopOnlyWhereTheFieldEnds) {
  FieldMap map = MapOf([](double, double) { return Point{0.3, 1}; });
  for (std::size_t k = 0; k < map.bx.size(); ++k) {
    const double x = -1 + 0.01 * static_cast<double>(k % map.nx);
    const double z = -1 + 0.01 * static_cast<double>(k / map.nx);
    if (std::fabs(x) < 0.2 && std::fabs(z) < 0.2) {
      map.bx[k] = map.bz[k] = NAN;
    }
  }
  for (const std::vector<Point>& line : charts::TraceFieldLines(map, kArea, 16)) {
    for (const Point& end : {line.front(), line.back()}) {
      const double x = -1 + (end.x - kArea.left) / kArea.width * 2;
      const double z = 1 - (end.y - kArea.top) / kArea.height * 2;
      EXPECT_TRUE(OnEdge(end) || (std::fabs(x) < 0.25 && std::fabs(z) < 0.25))
          << end.x << ", " << end.y;
    }
  }
}

}  // namespace
