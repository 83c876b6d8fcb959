// Where the fixed rules are known to go wrong, and the one-line notices that say so.
//
// The fixed rules sum each magnet's current sheets over 60 nodes around the axis, and the force
// over 50 slices of magnet 2's height. Close to a sheet, within a few node spacings 2 pi R / 60,
// the sum no longer resembles the integral and the field can be wrong even in sign; a sheet of
// magnet 2 close to magnet 1's sheet of the same radius puts the force's slices where magnet 1's
// field is steepest, as in the window's default case (F12 off by 3.8 %).
//
// Far apart the force goes wrong another way. With pi = 3.1415926 the 60 nodes fall short of a
// full turn and their cosines sum to S = sum c_i w = -1.07e-7 instead of 0, so magnet 1's radial
// field keeps a leak S (Br1 / 8 pi)(D12 - D11)(1/|a| - 1/|b|), falling as 1/d^2 with the centre
// distance d, while the true field falls as 1/d^4. Over magnet 2 the leak gives a force
// |S| Br1 Br2 (D12 - D11)(D22 - D21) h1 h2 / (8 mu0 d^2) beside the dipoles' true
// 3 pi Br1 Br2 (R12^2 - R11^2)(R22^2 - R21^2) h1 h2 / (2 mu0 d^4): relative to it,
//   |S| d^2 / (3 pi (R12 + R11)(R22 + R21)),
// whatever the remanences and heights (0.29 % at 10 m for the window's rings, 28 % at 100 m).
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
  // The estimated relative error of the fixed-rule force from the nodes' leak, far apart; 0
  // without a force.
  long double farForceError = 0;
  // That estimate passes kFarForceErrorLimit.
  bool farApart = false;
};

inline constexpr long double kFarForceErrorLimit = 1e-3L;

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
  static constexpr long double kNone = std::numeric_limits<long double>::quiet_NaN();
  const char* unit_;
  std::size_t points_ = 0;
  std::size_t fieldNear_ = 0;
  std::size_t sheetsNear_ = 0;
  std::size_t farApart_ = 0;
  long double worstFarEstimate_ = 0;
  long double worstFarF12_ = kNone;
  bool exact_ = false;
  long double worstB12x_ = kNone, worstB12z_ = kNone, worstF12_ = kNone;
};

}  // namespace cli
