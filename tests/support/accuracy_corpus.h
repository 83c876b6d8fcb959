// A random corpus of magnet systems and field points drawn across the whole input space and
// weighted towards the places where the fixed rules are hard (near-equal sheet radii, nested
// rings, near contact, points by rims and sheets, far apart, thin discs and long rods), and the
// measurement of the accuracy warnings on it against the exact physics: the field's estimate
// (core/accuracy.h), the force as the front ends judge it (studies/force_accuracy.h) and the
// force's geometric estimate that stands in where there is no exact force.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/accuracy.h"
#include "model/model.h"

namespace accuracy_corpus {

// Which hard place a configuration was drawn for.
enum class Draw {
  kGeneral,
  kNearEqualRadii,
  kNested,
  kNearContact,
  kPointBySheet,
  kFarApart,
  kFarPoint,
  kCount
};
const char* DrawName(Draw draw);

struct Configuration {
  Draw draw;
  model::MagnetSystem m;  // distances derived
};

// `count` configurations, the same for the same seed on any machine.
std::vector<Configuration> MakeCorpus(std::size_t count, std::uint64_t seed);

// How far the fixed rules are off at one configuration (see core/accuracy.h for the measures),
// and which warnings it gets.
struct Outcome {
  long double fieldError;  // infinite on a rim
  long double forceError;
  bool fieldWarned;
  bool forceWarned;                                  // judged against the exact force
  bool forceEstimated;                               // by the geometric estimate
  std::array<bool, core::kAccuracyKinds> kinds;      // the warnings, by core::AccuracyKind
  std::array<bool, core::kAccuracyKinds> estimated;  // the force's geometric estimate
};
Outcome Measure(const model::MagnetSystem& m);

// The force scale of the measure: the sum over pairs of sheets of the size of their fixed-rule
// force.
long double ForceScale(const model::MagnetSystem& m);
// What the fixed rules' 50 slices add up before they cancel: the sum of their sizes (N).
long double GrossForce(const model::MagnetSystem& m);

struct Tally {
  std::size_t configurations = 0;
  std::size_t fieldOff = 0, fieldMissed = 0, fieldWarned = 0, fieldFalseAlarms = 0;
  std::size_t forceOff = 0, forceMissed = 0, forceWarned = 0, forceFalseAlarms = 0;
  std::size_t forceEstimated = 0, forceEstimateMissed = 0, forceEstimateFalse = 0;
  long double worstFieldMiss = 0, worstForceMiss = 0;
  // Per kind of warning: how often it fired and how often its result was within 1 % then.
  std::array<std::size_t, core::kAccuracyKinds> kindWarned{}, kindFalse{};
  // Per draw.
  std::array<std::size_t, static_cast<int>(Draw::kCount)> drawn{}, drawMissed{};
  std::vector<std::string> missExamples;  // a few missed configurations, as point arguments
};

// Measures every configuration on every core; keeps the outcomes in `all` if given.
Tally Calibrate(const std::vector<Configuration>& corpus, std::vector<Outcome>* all = nullptr);

// The table in Markdown.
std::string TallyTable(const Tally& t);

// The tovirel-cli point arguments of a system.
std::string PointArguments(const model::MagnetSystem& m);

}  // namespace accuracy_corpus
