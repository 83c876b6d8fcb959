#include "charts/field_lines.h"

#include <algorithm>
#include <cmath>

namespace charts {

std::optional<Point> FieldAt(const FieldMap& map, double x, double z) {
  const double fi = (x - map.xFrom) / (map.xTo - map.xFrom) * static_cast<double>(map.nx - 1);
  const double fj = (z - map.zFrom) / (map.zTo - map.zFrom) * static_cast<double>(map.nz - 1);
  if (!(fi >= 0 && fj >= 0 && fi <= static_cast<double>(map.nx - 1) &&
        fj <= static_cast<double>(map.nz - 1))) {
    return std::nullopt;
  }
  const std::size_t i = std::min(static_cast<std::size_t>(fi), map.nx - 2);
  const std::size_t j = std::min(static_cast<std::size_t>(fj), map.nz - 2);
  const double u = fi - static_cast<double>(i), v = fj - static_cast<double>(j);
  const auto mix = [&](const std::vector<float>& b) {
    const std::size_t k = j * map.nx + i;
    return (1 - v) * ((1 - u) * b[k] + u * b[k + 1]) +
           v * ((1 - u) * b[k + map.nx] + u * b[k + map.nx + 1]);
  };
  const Point b{mix(map.bx), mix(map.bz)};
  if (!std::isfinite(b.x) || !std::isfinite(b.y)) {
    return std::nullopt;
  }
  return b;
}

namespace {

double Distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Traced in picture units, where x and z have their own scales.
class Tracer {
 public:
  Tracer(const FieldMap& map, const PictureArea& area, double spacing)
      : map_(map),
        area_(area),
        xLo_(std::min(map.xFrom, map.xTo)),
        xHi_(std::max(map.xFrom, map.xTo)),
        zLo_(std::min(map.zFrom, map.zTo)),
        zHi_(std::max(map.zFrom, map.zTo)),
        spacing_(spacing),
        columns_(static_cast<int>(area.width / spacing) + 1),
        rows_(static_cast<int>(area.height / spacing) + 1),
        cells_(static_cast<std::size_t>(columns_ * rows_)) {}

  std::vector<std::vector<Point>> Trace() {
    struct Seed {
      Point at;
      double strength;
    };
    std::vector<Seed> seeds;
    for (double y = area_.top + spacing_ / 2; y < area_.top + area_.height; y += spacing_) {
      for (double x = area_.left + spacing_ / 2; x < area_.left + area_.width; x += spacing_) {
        const std::optional<Point> b = FieldAt(map_, PlaneX(x), PlaneZ(y));
        if (b && !InMagnet({x, y}) && Direction({x, y}, nullptr)) {
          seeds.push_back({{x, y}, std::hypot(b->x, b->y)});
        }
      }
    }
    std::stable_sort(seeds.begin(), seeds.end(),
                     [](const Seed& a, const Seed& b) { return a.strength > b.strength; });
    std::vector<std::vector<Point>> lines;
    for (const Seed& seed : seeds) {
      if (!Free(seed.at)) {
        continue;
      }
      std::vector<Point> line = Follow(seed.at, -1);
      std::reverse(line.begin(), line.end());
      if (!closed_) {
        line.pop_back();  // the seed, which the forward half starts with
        const std::vector<Point> forward = Follow(seed.at, +1);
        line.insert(line.end(), forward.begin(), forward.end());
      }
      for (const Point& point : line) {
        Occupy(point);
      }
      lines.push_back(std::move(line));
    }
    return lines;
  }

 private:
  static constexpr double kStep = 1.0;  // picture units
  static constexpr int kMaxSteps = 20000;

  double PlaneX(double px) const { return xLo_ + (px - area_.left) / area_.width * (xHi_ - xLo_); }
  double PlaneZ(double py) const {
    return zLo_ + (area_.top + area_.height - py) / area_.height * (zHi_ - zLo_);
  }
  bool Inside(Point p) const {
    return p.x >= area_.left && p.x <= area_.left + area_.width && p.y >= area_.top &&
           p.y <= area_.top + area_.height;
  }
  bool InMagnet(Point p) const {
    const double x = PlaneX(p.x), z = PlaneZ(p.y);
    return std::any_of(map_.magnets.begin(), map_.magnets.end(), [&](const MagnetSection& m) {
      const PlaneRect& r = m.section;
      return x > std::min(r.xFrom, r.xTo) && x < std::max(r.xFrom, r.xTo) &&
             z > std::min(r.zFrom, r.zTo) && z < std::max(r.zFrom, r.zTo);
    });
  }

  // The unit direction of B in picture units (z upward is y downward); nothing where the
  // interpolated field turns back between two steps (a sign change at a null).
  std::optional<Point> Direction(Point at, const Point* previous) const {
    const std::optional<Point> b = FieldAt(map_, PlaneX(at.x), PlaneZ(at.y));
    if (!b) {
      return std::nullopt;
    }
    const double dx = b->x * area_.width / (xHi_ - xLo_);
    const double dy = -b->y * area_.height / (zHi_ - zLo_);
    const double length = std::hypot(dx, dy);
    if (!(length > 0)) {
      return std::nullopt;
    }
    const Point d{dx / length, dy / length};
    if (previous != nullptr && d.x * previous->x + d.y * previous->y < -0.5) {
      return std::nullopt;
    }
    return d;
  }

  // Midpoint steps from `from` along sign * B; sets closed_ when the line comes back to it.
  std::vector<Point> Follow(Point from, double sign) {
    closed_ = false;
    std::vector<Point> line{from};
    Point at = from, heading{0, 0};
    double travelled = 0;
    for (int step = 0; step < kMaxSteps; ++step) {
      const std::optional<Point> d1 = Direction(at, step > 0 ? &heading : nullptr);
      if (!d1) {
        break;
      }
      const Point mid{at.x + d1->x * sign * kStep / 2, at.y + d1->y * sign * kStep / 2};
      if (!Inside(mid)) {
        line.push_back(EdgePoint(at, {at.x + d1->x * sign * kStep, at.y + d1->y * sign * kStep}));
        break;
      }
      const std::optional<Point> d2 = Direction(mid, &*d1);
      if (!d2) {
        break;
      }
      heading = *d2;
      const Point next{at.x + d2->x * sign * kStep, at.y + d2->y * sign * kStep};
      travelled += kStep;
      if (!Inside(next)) {
        line.push_back(EdgePoint(at, next));
        break;
      }
      line.push_back(next);
      at = next;
      if (InMagnet(at)) {
        break;
      }
      if (travelled > 3 * spacing_ && Distance(at, from) < 1.5 * kStep) {
        line.push_back(from);
        closed_ = true;
        break;
      }
    }
    return line;
  }

  // Where the step from `in` to `out` crosses the area's border.
  Point EdgePoint(Point in, Point out) const {
    double t = 1;
    const auto clip = [&](double a, double b, double bound) {
      if ((b - bound) * (a - bound) <= 0 && a != b) {
        t = std::min(t, (bound - a) / (b - a));
      }
    };
    clip(in.x, out.x, area_.left);
    clip(in.x, out.x, area_.left + area_.width);
    clip(in.y, out.y, area_.top);
    clip(in.y, out.y, area_.top + area_.height);
    return {in.x + (out.x - in.x) * t, in.y + (out.y - in.y) * t};
  }

  int Cell(double v, double origin, int count) const {
    return std::clamp(static_cast<int>((v - origin) / spacing_), 0, count - 1);
  }
  void Occupy(Point point) {
    const int c = Cell(point.x, area_.left, columns_), r = Cell(point.y, area_.top, rows_);
    cells_[static_cast<std::size_t>(r * columns_ + c)].push_back(point);
  }
  // No point of an accepted line lies within the spacing of `at`.
  bool Free(Point at) const {
    const int c = Cell(at.x, area_.left, columns_), r = Cell(at.y, area_.top, rows_);
    for (int rr = std::max(0, r - 1); rr <= std::min(rows_ - 1, r + 1); ++rr) {
      for (int cc = std::max(0, c - 1); cc <= std::min(columns_ - 1, c + 1); ++cc) {
        for (const Point& q : cells_[static_cast<std::size_t>(rr * columns_ + cc)]) {
          if (Distance(at, q) < spacing_) {
            return false;
          }
        }
      }
    }
    return true;
  }

  const FieldMap& map_;
  PictureArea area_;
  double xLo_, xHi_, zLo_, zHi_;
  double spacing_;
  int columns_, rows_;
  std::vector<std::vector<Point>> cells_;
  bool closed_ = false;
};

}  // namespace

std::vector<std::vector<Point>> TraceFieldLines(const FieldMap& map, const PictureArea& area,
                                                double spacing) {
  return Tracer(map, area, spacing).Trace();
}

}  // namespace charts
