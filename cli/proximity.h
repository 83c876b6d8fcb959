// Where the fixed rules are known to go wrong, and the one-line notices that say so.
//
// The fixed rules sum each magnet's current sheets over 60 nodes around the axis, and the force
// over 50 slices of magnet 2's height. Close to a sheet, within a few node spacings 2 pi R / 60,
// the sum no longer resembles the integral and the field can be wrong even in sign; a sheet of
// magnet 2 close to magnet 1's sheet of the same radius puts the force's slices where magnet 1's
// field is steepest, as in the window's default case (F12 off by 3.8 %).
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "cli/evaluation.h"
#include "model/model.h"

namespace cli {

struct Proximity {
  // The field point lies within three node spacings of a magnet's current sheet, within that
  // magnet's height.
  bool fieldPointNearSheet = false;
  // A sheet of magnet 2 lies within five slice heights (h2 / 10) of magnet 1's sheet of the
  // same radius.
  bool sheetsNear = false;
};

// For a system whose distances are derived; a magnet without remanence has no current.
Proximity FindProximity(const model::MagnetSystem& m);

// The notices of a run of one or more points.
class ProximityNotices {
 public:
  // `unit` names what a run counts: "points" of a sweep, "rows" of a batch.
  explicit ProximityNotices(const char* unit = "points") : unit_(unit) {}
  // Counts a point; points without results are not judged.
  void Add(const PointResult& point);
  // Warnings without exact values; with them, the measured differences at the points concerned
  // (the largest in size over several points). Empty when no point came near.
  std::vector<std::string> Lines() const;

 private:
  const char* unit_;
  std::size_t points_ = 0;
  std::size_t fieldNear_ = 0;
  std::size_t sheetsNear_ = 0;
  bool exact_ = false;
  static constexpr long double kNone = std::numeric_limits<long double>::quiet_NaN();
  long double worstB12x_ = kNone, worstB12z_ = kNone, worstF12_ = kNone;
};

}  // namespace cli
