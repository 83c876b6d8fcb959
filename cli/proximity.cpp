/*
 * Judges from the geometry where the fixed integration rules lose accuracy, and gathers these
 * findings over a run into a few messages. Each point is tested for three conditions: a field
 * point close to a current sheet, sheets of equal radius close together, and magnets far apart.
 * The collector counts the points that meet each condition and keeps the largest differences. Once
 * all points are added, it words them as notes with measured differences when exact values were
 * given, and as warnings otherwise.
 */
#include "cli/proximity.h"

#include <cmath>
#include <numbers>

#include "cli/full_number.h"
#include "model/constants.h"
#include "model/frame.h"

namespace cli {
namespace {

struct Sheet {
  long double radius;
  long double bottom, top;
};

// The cylindrical current sheets of one magnet: around its outer face, and around its hole's.
// Held in place, as every point of a run is judged.
struct Sheets {
  // Two places are enough, one for the outer face and one for the hole; only the first count of
  // them are filled, and begin and end cover just those.
  Sheet sheet[2]{};
  std::size_t count = 0;
  const Sheet* begin() const { return sheet; }
  const Sheet* end() const { return sheet + count; }
  bool empty() const { return count == 0; }
};

Sheets SheetsOf(const model::Ring& magnet, long double bottom, long double top) {
  Sheets sheets;
  // A magnet without remanence carries no current, so it has no sheets and the checks pass over
  // it.
  if (magnet.remanence == 0) {
    return sheets;
  }
  sheets.sheet[sheets.count++] = {magnet.outerDiameter / 2, bottom, top};
  if (magnet.holeDiameter > 0) {
    sheets.sheet[sheets.count++] = {magnet.holeDiameter / 2, bottom, top};
  }
  return sheets;
}

void KeepLarger(long double& worst, long double candidate) {
  // NaN stands for nothing kept yet, so the first candidate is taken whatever its size. After that
  // magnitudes are compared but the sign is kept: -0.3 replaces 0.2. A NaN candidate cannot
  // displace a number.
  if (std::isnan(worst) || std::fabs(candidate) > std::fabs(worst)) {
    worst = candidate;
  }
}

// The sum of the model's node cosines times the node weight, as the model forms them.
long double NodeLeak() {
  using model::constants::kNodes;
  // Cosines at evenly spaced angles around a full circle add up to 0. The model's shortened pi
  // spoils this slightly, and the remainder is what the far-field estimate rests on. The
  // expression has to follow the model's, or it would measure a different remainder.
  long double sum = 0;
  for (int i = 0; i < kNodes; ++i) {
    sum +=
        cosl((((i + 0.5L) * 2) * model::constants::kPi) / kNodes) * model::constants::kNodeWeight;
  }
  return sum;
}

long double FarForceError(const model::MagnetSystem& m) {
  // Without remanence in both magnets there is no force that could be wrong.
  if (m.Br1 == 0 || m.Br2 == 0) {
    return 0;
  }
  // Depends on constants alone, so it is computed once and not for each point of a run.
  static const long double leak = std::fabs(NodeLeak());
  // Half the sum of a magnet's two diameters is the sum of its two radii: 10 mm and 4 mm give 7
  // mm.
  const long double radii1 = (m.D12 + m.D11) / 2;
  const long double radii2 = (m.D22 + m.D21) / 2;
  // Grows with the square of the distance: twice the dZ gives four times the relative error.
  return leak * m.dZ * m.dZ / (3 * std::numbers::pi_v<long double> * radii1 * radii2);
}

std::string PointsPrefix(std::size_t near, std::size_t points, const char* unit) {
  // A single point needs no count; in a run, 3 of 20 points give "at 3 of 20 " followed by the
  // unit.
  return points == 1
             ? ""
             : "at " + std::to_string(near) + " of " + std::to_string(points) + " " + unit + " ";
}

}  // namespace

Proximity FindProximity(const model::MagnetSystem& m) {
  const Sheets magnet1 = SheetsOf(model::frame::Magnet1(m), model::frame::Magnet1Bottom(m),
                                  model::frame::Magnet1Top(m));
  const Sheets magnet2 = SheetsOf(model::frame::Magnet2(m), model::frame::Magnet2Bottom(m),
                                  model::frame::Magnet2Top(m));
  Proximity p;
  // With 60 nodes and a sheet of radius 10 mm, neighbouring nodes are about 1.05 mm apart, so the
  // field point counts as near within about 3.1 mm of the sheet. Its height must also lie between
  // the sheet's ends, which are included.
  const long double nodeSpacingPerRadius =
      2 * std::numbers::pi_v<long double> / model::constants::kNodes;
  for (const auto* sheets : {&magnet1, &magnet2}) {
    for (const Sheet& sheet : *sheets) {
      if (std::fabs(m.x0 - sheet.radius) <= 3 * nodeSpacingPerRadius * sheet.radius &&
          m.z0 >= sheet.bottom && m.z0 <= sheet.top) {
        p.fieldPointNearSheet = true;
      }
    }
  }
  if (!magnet1.empty() && !magnet2.empty()) {
    const long double reach = 5 * (m.h2 / model::constants::kForceSlices);
    for (const Sheet& own : magnet2) {
      for (const Sheet& other : magnet1) {
        // The axial gap between the sheets, whichever lies higher, and negative when they overlap.
        // With own from 12 to 20 and other from 0 to 10 it is the larger of 2 and -20, so 2.
        const long double apart = std::fmax(own.bottom - other.top, other.bottom - own.top);
        if (own.radius == other.radius && apart <= reach) {
          p.sheetsNear = true;
        }
      }
    }
  }
  p.farForceError = FarForceError(m);
  // The estimate is stored in every case; only the flag depends on the limit.
  p.farApart = p.farForceError > kFarForceErrorLimit;
  return p;
}

void ProximityNotices::Add(const PointResult& point) {
  // Counted before the error check, so the total in the messages includes points that gave no
  // result.
  ++points_;
  if (point.error) {
    return;
  }
  const Proximity p = FindProximity(point.m);
  const ExactValues* e = point.exact ? &*point.exact : nullptr;
  // Follows the latest point without an error, and Lines picks the wording for the whole run by
  // it. The points of one run should therefore all have exact values or all lack them.
  exact_ = e != nullptr;
  if (p.fieldPointNearSheet) {
    if (e != nullptr) {
      KeepLarger(worstB12x_, RelativeDifference(point.Value(Result::kB12x), e->B12x));
      KeepLarger(worstB12z_, RelativeDifference(point.Value(Result::kB12z), e->B12z));
    }
    ++fieldNear_;
  }
  if (p.sheetsNear) {
    if (e != nullptr) {
      KeepLarger(worstF12_, RelativeDifference(point.Value(Result::kF12), e->F12));
    }
    ++sheetsNear_;
  }
  if (p.farApart) {
    if (e != nullptr) {
      KeepLarger(worstFarF12_, RelativeDifference(point.Value(Result::kF12), e->F12));
    }
    // The estimate is never negative, so its plain maximum is the worst one. It is used only in
    // the warning, where no exact force is at hand.
    worstFarEstimate_ = std::fmax(worstFarEstimate_, p.farForceError);
    ++farApart_;
  }
}

std::vector<std::string> ProximityNotices::Lines() const {
  std::vector<std::string> lines;
  // Over several points the figures are the worst found, hence "up to"; for a single point the
  // figure is its own.
  const std::string upTo = points_ == 1 ? "" : "up to ";
  if (fieldNear_ > 0) {
    const std::string where = PointsPrefix(fieldNear_, points_, unit_) +
                              "the field point lies within three node spacings (2 pi R / 60) of "
                              "a magnet's current sheet";
    lines.push_back(exact_
                        ? "note: " + where + ": the fixed rules differ from the exact field by " +
                              upTo + "B12x " + ShortNumber(worstB12x_) + ", B12z " +
                              ShortNumber(worstB12z_) + " (relative)"
                        : "warning: " + where +
                              ": the fixed rules may be far off there, even in sign; --exact "
                              "measures how far");
  }
  if (sheetsNear_ > 0) {
    const std::string where = PointsPrefix(sheetsNear_, points_, unit_) +
                              "a current sheet of magnet 2 lies within five slice heights "
                              "(h2 / 10) of magnet 1's sheet of the same radius";
    lines.push_back(exact_ ? "note: " + where +
                                 ": the fixed-rule force differs from the exact "
                                 "force by " +
                                 upTo + ShortNumber(worstF12_) + " (relative)"
                           : "warning: " + where +
                                 ": the fixed-rule force may be off by several percent; --exact "
                                 "measures how far");
  }
  if (farApart_ > 0) {
    const std::string where =
        PointsPrefix(farApart_, points_, unit_) +
        "the magnets are far apart for the fixed rules, whose 60 nodes with pi = 3.1415926 leave "
        "magnet 1 a radial field falling only with the square of the distance";
    // Unlike the other two warnings, this one can give a figure without exact values, because the
    // far-force error has an estimate.
    lines.push_back(exact_ ? "note: " + where +
                                 ": the fixed-rule force differs from the exact force by " + upTo +
                                 ShortNumber(worstFarF12_) + " (relative)"
                           : "warning: " + where + ": the fixed-rule force is off by about " +
                                 upTo + ShortNumber(worstFarEstimate_) +
                                 " (relative, estimated); --exact measures how far");
  }
  return lines;
}

}  // namespace cli
