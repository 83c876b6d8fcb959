#include "core/accuracy.h"

#include <cmath>
#include <numbers>

#include "model/constants.h"
#include "model/frame.h"
#include "numeric/fp_environment.h"
#include "numeric/number_text.h"

namespace core {
namespace {

constexpr long double kTruePi = std::numbers::pi_v<long double>;

// The node sum's error beside a sheet, per tesla of remanence, falls as
// kBesideScale exp(-kBesideDecay d) with the distance d from the sheet in node spacings (measured
// on the corpus: up to 1.1 T/T at the sheet, 4e-3 one spacing away, 2e-5 at two).
constexpr long double kBesideScale = 1.5L;
constexpr long double kBesideDecay = 5.3L;
// How near a sheet of magnet 2 may come to magnet 1's before the force is off: to its sheet, in
// node spacings of magnet 1; to its rims, in slices of magnet 2 (kSheetsNearRimSlices).
constexpr long double kSheetsSpacings = 1;

struct Sheet {
  long double radius;
  long double bottom, top;
};

// The cylindrical current sheets of one magnet: around its outer face, and around its hole's.
// Held in place, as every point of a run is judged.
struct Sheets {
  Sheet sheet[2]{};
  std::size_t count = 0;
  const Sheet* begin() const { return sheet; }
  const Sheet* end() const { return sheet + count; }
  bool empty() const { return count == 0; }
};

Sheets SheetsOf(const model::Ring& magnet, long double bottom, long double top) {
  Sheets sheets;
  if (magnet.remanence == 0) {
    return sheets;
  }
  sheets.sheet[sheets.count++] = {magnet.outerDiameter / 2, bottom, top};
  if (magnet.holeDiameter > 0) {
    sheets.sheet[sheets.count++] = {magnet.holeDiameter / 2, bottom, top};
  }
  return sheets;
}

Sheets Magnet1Sheets(const model::MagnetSystem& m) {
  return SheetsOf(model::frame::Magnet1(m), model::frame::Magnet1Bottom(m),
                  model::frame::Magnet1Top(m));
}
Sheets Magnet2Sheets(const model::MagnetSystem& m) {
  return SheetsOf(model::frame::Magnet2(m), model::frame::Magnet2Bottom(m),
                  model::frame::Magnet2Top(m));
}

long double NodeSpacing(long double radius) {
  return 2 * kTruePi * radius / model::constants::kNodes;
}

// The sum of the model's node cosines times the node weight, as the model forms them.
long double NodeLeak() {
  using model::constants::kNodes;
  long double sum = 0;
  for (int i = 0; i < kNodes; ++i) {
    sum +=
        cosl((((i + 0.5L) * 2) * model::constants::kPi) / kNodes) * model::constants::kNodeWeight;
  }
  return sum;
}

long double Leak() {
  static const long double leak = std::fabs(NodeLeak());
  return leak;
}

// The distance in the meridian plane from the point (x, z) to the segment of a sheet.
long double ToSheet(const Sheet& sheet, long double x, long double z) {
  const long double along = std::fmax(0.0L, std::fmax(sheet.bottom - z, z - sheet.top));
  return std::hypot(x - sheet.radius, along);
}

// The estimated size of the fixed rules' field error at the field point (T), beside the sheets
// and from the nodes' leak.
struct FieldErrors {
  long double beside = 0, leak = 0;
};

void AddFieldErrors(FieldErrors& e, const Sheets& sheets, long double remanence, long double x,
                    long double z) {
  for (const Sheet& sheet : sheets) {
    const long double spacings = ToSheet(sheet, x, z) / NodeSpacing(sheet.radius);
    e.beside += remanence * kBesideScale * std::exp(-kBesideDecay * spacings);
    // The nodes leave out a sliver |S| of the turn next to angle 0, where the sheet passes
    // nearest, at the distance `across` (no nearer than a spacing, where the sum fails anyway).
    const long double across = std::fmax(std::fabs(x - sheet.radius), NodeSpacing(sheet.radius));
    const long double nearest = across * across;
    const long double a = sheet.top - z, b = z - sheet.bottom;
    const long double radial =
        std::fabs(1 / std::sqrt(nearest + a * a) - 1 / std::sqrt(nearest + b * b));
    const long double axial =
        std::fabs(a / std::sqrt(nearest + a * a) + b / std::sqrt(nearest + b * b)) / across;
    e.leak += Leak() * remanence / (8 * kTruePi) * (2 * sheet.radius) * (radial + axial);
  }
}

std::string PointsPrefix(std::size_t near, std::size_t points, const char* unit) {
  return points == 1
             ? ""
             : "at " + std::to_string(near) + " of " + std::to_string(points) + " " + unit + " ";
}

std::string ShortNumber(long double value) {
  return numeric::FormatGeneralNumber(value, 3, 0, ".");
}

// "B12x 0.012"; an infinite relative difference is a fixed value beside an exact 0, which has no
// relative difference to state.
std::string RelativeText(const std::string& name, long double relative) {
  return std::isinf(relative) ? name + " (its exact value 0: no relative difference)"
                              : name + " " + ShortNumber(relative);
}

void KeepLarger(long double& worst, long double candidate) {
  if (std::isnan(worst) || std::fabs(candidate) > std::fabs(worst)) {
    worst = candidate;
  }
}

void AddZones(std::vector<Zone>& zones, const Sheets& sheets) {
  for (const Sheet& sheet : sheets) {
    const long double spacing = NodeSpacing(sheet.radius);
    const long double across = kZoneSpacingsAcross * spacing;
    const long double beyond = kZoneSpacingsBeyondEnds * spacing;
    zones.push_back(
        {sheet.radius - across, sheet.radius + across, sheet.bottom - beyond, sheet.top + beyond});
  }
}

}  // namespace

std::vector<Zone> UnreliableZones(const model::MagnetSystem& m) {
  std::vector<Zone> zones;
  AddZones(zones, Magnet1Sheets(m));
  AddZones(zones, Magnet2Sheets(m));
  return zones;
}

long double FarForceError(const model::MagnetSystem& m) {
  if (m.Br1 == 0 || m.Br2 == 0) {
    return 0;
  }
  const long double radii1 = (m.D12 + m.D11) / 2;
  const long double radii2 = (m.D22 + m.D21) / 2;
  return Leak() * m.dZ * m.dZ / (3 * kTruePi * radii1 * radii2);
}

long double SheetsNearness(const model::MagnetSystem& m) {
  long double nearest = std::numeric_limits<long double>::infinity();
  const Sheets magnet1 = Magnet1Sheets(m);
  if (magnet1.empty()) {
    return nearest;
  }
  const long double slice = m.h2 / model::constants::kForceSlices;
  for (const Sheet& own : Magnet2Sheets(m)) {
    for (const Sheet& other : magnet1) {
      const long double toSheet = std::fmin(ToSheet(own, other.radius, other.bottom),
                                            ToSheet(own, other.radius, other.top));
      const long double along =
          std::fmax(0.0L, std::fmax(own.bottom - other.top, other.bottom - own.top));
      const long double across = std::hypot(own.radius - other.radius, along);
      nearest = std::fmin(nearest, std::fmin(across / (kSheetsSpacings * NodeSpacing(other.radius)),
                                             toSheet / (kSheetsNearRimSlices * slice)));
    }
  }
  return nearest;
}

std::vector<AccuracyFinding> FindFieldAccuracyLimits(const model::MagnetSystem& m, long double B12x,
                                                     long double B12z) {
  // Far points and absurd sizes may underflow or divide by zero here; none of that may reach
  // the calculation's conditions.
  const numeric::MaskedFloatingPointScope masked;
  std::vector<AccuracyFinding> findings;
  FieldErrors e;
  AddFieldErrors(e, Magnet1Sheets(m), m.Br1, m.x0, m.z0);
  AddFieldErrors(e, Magnet2Sheets(m), m.Br2, m.x0, m.z0);
  const long double size = std::hypot(B12x, B12z);
  const long double field =
      size > 0 ? (e.beside + e.leak) / size : std::numeric_limits<long double>::infinity();
  if (field > kAccuracyLimit) {
    findings.push_back(
        {e.beside >= e.leak ? AccuracyKind::kFieldNearSheet : AccuracyKind::kFieldFarAway, field});
  }
  return findings;
}

std::vector<AccuracyFinding> FindForceAccuracyLimits(const model::MagnetSystem& m) {
  const numeric::MaskedFloatingPointScope masked;
  std::vector<AccuracyFinding> findings;
  if (SheetsNearness(m) <= 1) {
    findings.push_back({AccuracyKind::kSheetsNear});
  }
  if (const long double force = FarForceError(m); force > kAccuracyLimit) {
    findings.push_back({AccuracyKind::kFarApart, force});
  }
  return findings;
}

AccuracyFinding MeasuredForceFinding(const model::MagnetSystem& m, long double off) {
  const numeric::MaskedFloatingPointScope masked;
  const AccuracyKind kind = SheetsNearness(m) <= 1              ? AccuracyKind::kForceOffSheetsNear
                            : FarForceError(m) > kAccuracyLimit ? AccuracyKind::kForceOffFarApart
                                                                : AccuracyKind::kForceOff;
  return {kind, off};
}

long double RelativeDifference(long double fixed, long double exact) {
  if (fixed == exact) {
    return 0;
  }
  if (std::isinf(exact)) {
    return fixed / exact - 1;  // the limit of (fixed - exact) / exact
  }
  return (fixed - exact) / exact;
}

void AccuracyNotices::Add(const std::vector<AccuracyFinding>& findings,
                          const MeasuredDifferences* measured) {
  ++points_;
  exact_ = measured != nullptr;
  for (const AccuracyFinding& f : findings) {
    Note(f, measured);
  }
}

void AccuracyNotices::Note(const AccuracyFinding& f, const MeasuredDifferences* measured) {
  const bool field =
      f.kind == AccuracyKind::kFieldNearSheet || f.kind == AccuracyKind::kFieldFarAway;
  Count& count = counts_[static_cast<std::size_t>(f.kind)];
  ++count.points;
  if (!std::isnan(f.estimate)) {
    count.worstEstimate = std::fmax(count.worstEstimate, f.estimate);
  }
  if (measured != nullptr) {
    if (field) {
      KeepLarger(count.worstB12x, measured->B12x);
      KeepLarger(count.worstB12z, measured->B12z);
    } else {
      KeepLarger(count.worstF12, measured->F12);
    }
  }
}

std::vector<std::string> AccuracyNotices::Lines() const {
  std::vector<std::string> lines;
  const std::string upTo = points_ == 1 ? "" : "up to ";
  const auto count = [&](AccuracyKind kind) -> const Count& {
    return counts_[static_cast<std::size_t>(kind)];
  };
  // "at 3 of 7 points " + what + ": ", or "at 3 of 7 points " alone where `what` is empty.
  const auto head = [&](const Count& c, const std::string& what) {
    const std::string prefix = PointsPrefix(c.points, points_, unit_);
    return what.empty() ? prefix : prefix + what + ": ";
  };
  const auto fieldLine = [&](AccuracyKind kind, const std::string& what,
                             const std::string& warning) {
    const Count& c = count(kind);
    if (c.points == 0) {
      return;
    }
    lines.push_back(exact_ ? "note: " + head(c, what) + "the fixed rules differ from the exact " +
                                 "field by " + upTo + RelativeText("B12x", c.worstB12x) + ", " +
                                 RelativeText("B12z", c.worstB12z) + " (relative)"
                           : "warning: " + head(c, what) + warning);
  };
  const auto forceLine = [&](AccuracyKind kind, const std::string& what,
                             const std::string& warning) {
    const Count& c = count(kind);
    if (c.points == 0) {
      return;
    }
    lines.push_back(exact_ ? "note: " + head(c, what) +
                                 "the fixed-rule force differs from the exact force by " + upTo +
                                 ShortNumber(c.worstF12) + " (relative)"
                           : "warning: " + head(c, what) + warning);
  };
  const auto measuredForce = [&](AccuracyKind kind) {
    return "the fixed-rule force is off by " + upTo + ShortNumber(count(kind).worstEstimate) +
           " (relative, measured against the exact force); --exact gives the exact force";
  };
  const std::string sheetsNear =
      "a current sheet of magnet 2 passes within a node spacing (2 pi R / 60) of one of magnet 1, "
      "or within 16 slice heights (h2 / 50) of one of its rims";
  const std::string farApart =
      "the magnets are far apart for the fixed rules, whose 60 nodes with pi = 3.1415926 leave "
      "magnet 1 a radial field falling only with the square of the distance";
  fieldLine(AccuracyKind::kFieldNearSheet,
            "the field point lies within a few node spacings (2 pi R / 60) of a magnet's current "
            "sheet, where the field is weak beside the error of the 60 nodes",
            "the fixed rules may be far off there, even in sign; --exact measures how far");
  fieldLine(AccuracyKind::kFieldFarAway,
            "the field is weak for the fixed rules there, whose 60 nodes with pi = 3.1415926 "
            "leave a radial field falling only with the square of the distance",
            "the fixed rules' field is off by about " + upTo +
                ShortNumber(count(AccuracyKind::kFieldFarAway).worstEstimate) +
                " (relative, estimated); --exact measures how far");
  forceLine(AccuracyKind::kForceOffSheetsNear, sheetsNear,
            measuredForce(AccuracyKind::kForceOffSheetsNear));
  forceLine(AccuracyKind::kForceOffFarApart, farApart,
            measuredForce(AccuracyKind::kForceOffFarApart));
  forceLine(AccuracyKind::kForceOff, "", measuredForce(AccuracyKind::kForceOff));
  // The estimates, where the exact force could not be computed.
  forceLine(AccuracyKind::kSheetsNear, sheetsNear,
            "the fixed-rule force may be off by several percent (estimated: the exact force "
            "cannot be computed here)");
  forceLine(AccuracyKind::kFarApart, farApart,
            "the fixed-rule force is off by about " + upTo +
                ShortNumber(count(AccuracyKind::kFarApart).worstEstimate) +
                " (relative, estimated: the exact force cannot be computed here)");
  return lines;
}

}  // namespace core
