// Where the fixed rules (60 nodes around the axis, 50 slices of magnet 2's height,
// pi = 3.1415926) are off by more than 1 %, and the notices that say so. The field's findings are
// estimated cheaply from the geometry; the force is judged against the exact force by
// studies/force_accuracy.h, which names its findings here and falls back on the geometric
// estimate below where the exact force cannot be had. The bounds below are calibrated against
// the exact physics of ideal magnets by bench/accuracy_calibration.cpp;
// bench/accuracy_calibration.md holds its table.
//
// "Off": the field by the size of the difference vector relative to the exact magnitude; the
// force by |F fixed - F exact| / max(|F exact|, 10 % of the force scale), the force scale being
// the sum over the pairs of current sheets (one of each magnet) of the size of the force between
// them, so that a force near zero through cancellation (a magnet centred in a ring's hole, or
// a ring whose two sheets pull opposite ways) does not count a tiny absolute difference as a
// large one.
//
// Near a sheet: the 60-node sum no longer resembles the integral within about a node spacing
// 2 pi R / 60 of a sheet (the field can be wrong even in sign). The force goes wrong where a
// sheet of magnet 2 passes within a few node spacings of a sheet of magnet 1 of nearly the same
// radius, and where its slices (h2 / 50) are coarse beside the log-singular field at magnet 1's
// rim.
//
// Far apart: with pi = 3.1415926 the 60 nodes fall short of a full turn and their cosines sum to
// S = sum c_i w = -1.07e-7 instead of 0, so a magnet's radial field keeps a leak
// S (Br / 8 pi)(D2 - D1)(1/|a| - 1/|b|) (a, b: distances to its faces), falling as 1/d^2 with
// the distance d, while the true field falls as 1/d^3. Over magnet 2 the leak of magnet 1 gives
// a force |S| Br1 Br2 (D12 - D11)(D22 - D21) h1 h2 / (8 mu0 d^2) beside the dipoles' true
// 3 pi Br1 Br2 (R12^2 - R11^2)(R22^2 - R21^2) h1 h2 / (2 mu0 d^4): relative to it,
//   |S| d^2 / (3 pi (R12 + R11)(R22 + R21)),
// whatever the remanences and heights.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "model/model.h"

namespace core {

// The error above which a result counts as off, and is warned.
inline constexpr long double kAccuracyLimit = 0.01L;
// How near, in slices of magnet 2 (h2 / 50), a sheet of magnet 2 may come to one of magnet 1's
// rims before the force is off.
inline constexpr long double kSheetsNearRimSlices = 16;

enum class AccuracyKind {
  kFieldNearSheet,  // the field is weak beside the nodes' error next to a current sheet
  kFieldFarAway,    // the field is weak beside the nodes' leak (far away, or near a zero)
  // The force's estimate, only where the exact force cannot be had:
  kSheetsNear,  // sheets of the two magnets lie close: the force is off
  kFarApart,    // the magnets are so far apart that the nodes' leak shows in the force
  // The force measured more than kAccuracyLimit off the exact force, named by the estimates'
  // reason (sheets near first, then far apart) or by none:
  kForceOffSheetsNear,
  kForceOffFarApart,
  kForceOff,
};
inline constexpr std::size_t kAccuracyKinds = 7;

struct AccuracyFinding {
  AccuracyKind kind;
  // The estimated relative error where there is an estimate, the measured one for the kForceOff
  // kinds; NaN otherwise.
  long double estimate = std::numeric_limits<long double>::quiet_NaN();
};

// The findings for a system whose distances are derived, empty where the fixed rules are within
// kAccuracyLimit, estimated: about the field at its field point (x0, z0) where the fixed rules
// give the induction (B12x, B12z), and about the force (independent of the field point). A magnet
// without remanence has no current.
std::vector<AccuracyFinding> FindFieldAccuracyLimits(const model::MagnetSystem& m, long double B12x,
                                                     long double B12z);
std::vector<AccuracyFinding> FindForceAccuracyLimits(const model::MagnetSystem& m);

// The finding of a force measured `off` (more than kAccuracyLimit, by the measure above) from the
// exact one, named by the reason the estimates give.
AccuracyFinding MeasuredForceFinding(const model::MagnetSystem& m, long double off);

// The estimates behind the force's findings: the far-apart error, and the sheets' nearness (the
// smallest over the pairs of sheets of the distance between them in node spacings of magnet 1's,
// and of the distance from magnet 2's sheet to magnet 1's rims in 16 slices; 1 or less warns).
long double FarForceError(const model::MagnetSystem& m);
long double SheetsNearness(const model::MagnetSystem& m);

// A zone around a sheet where the field is off by more than kAccuracyLimit, in the frame.
struct Zone {
  long double xFrom, xTo, zFrom, zTo;
};
// Half-widths of a zone, in node spacings of its sheet.
inline constexpr long double kZoneSpacingsAcross = 1.25L;
inline constexpr long double kZoneSpacingsBeyondEnds = 0.8L;
// What the zones hold, for a legend.
inline constexpr const char* kZoneMeaning = "fixed rules off by more than 1 %";

// A zone around each sheet of each magnet with a remanence.
std::vector<Zone> UnreliableZones(const model::MagnetSystem& m);

// The relative differences of the fixed rules from the exact values at a point.
struct MeasuredDifferences {
  long double B12x, B12z, F12;
};
// (fixed - exact) / exact; 0 where they are equal, its limit where the exact value is infinite.
long double RelativeDifference(long double fixed, long double exact);

// The notices of a run of one or more points, English lines without a program prefix.
class AccuracyNotices {
 public:
  // `unit` names what a run counts: "points" of a sweep, "rows" of a batch.
  explicit AccuracyNotices(const char* unit = "points") : unit_(unit) {}
  // Counts a point with its findings (of the field, the force or both); `measured` when exact
  // values were computed.
  void Add(const std::vector<AccuracyFinding>& findings,
           const MeasuredDifferences* measured = nullptr);
  // Counts a point without results, which is not judged.
  void AddUnjudged() { ++points_; }
  // Warnings without exact values; with them, the measured differences at the points concerned
  // (the largest in size over several points). Empty when no point came near.
  std::vector<std::string> Lines() const;

 private:
  static constexpr long double kNone = std::numeric_limits<long double>::quiet_NaN();
  struct Count {
    std::size_t points = 0;
    long double worstEstimate = 0;
    long double worstB12x = kNone, worstB12z = kNone, worstF12 = kNone;
  };
  // Counts one finding of the point being added.
  void Note(const AccuracyFinding& f, const MeasuredDifferences* measured);

  const char* unit_;
  std::size_t points_ = 0;
  bool exact_ = false;
  Count counts_[kAccuracyKinds];
};

}  // namespace core
