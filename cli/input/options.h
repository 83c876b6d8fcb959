// The command line of tovirel-cli: a command, its arguments and options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/output/output_units.h"
#include "core/inputs.h"
#include "core/messages.h"
#include "studies/levitation.h"
#include "studies/magnet_tolerance.h"

namespace cli {

enum class Command { kPoint, kSweep, kMap, kBatch, kSolve, kTolerance, kPull, kStack };
enum class Format { kText, kJson, kCsv };
// What a sweep varies: a distance (s or dZ), the field point's radius x or height z, the
// temperature of magnet 1, magnet 2 or both (degC), magnet 1's gap to a steel plate (its pull), or
// magnet 2's sideways offset (the forces on it).
enum class SweepVariable { kS, kDZ, kX, kZ, kT1, kT2, kT, kGap, kOffset };

// The largest number of points of a sweep, and along each side of a map: no curve needs more.
inline constexpr std::size_t kMaxSweepPoints = 100'000;
// The grid on which solve looks for sign changes, unless --steps says otherwise, and its largest.
inline constexpr std::size_t kDefaultSolveSteps = 1000;
inline constexpr std::size_t kMaxSolveSteps = 100'000;
// The largest number of points of a map: a picture keeps two numbers of each.
inline constexpr std::size_t kMaxMapPoints = 4'000'000;
// The samples of a tolerance study unless --samples says otherwise, and their largest number
// (every sample's results are kept for the percentiles: 10 million forces take about 330 MB).
inline constexpr std::uint64_t kDefaultToleranceSamples = 10'000;
inline constexpr std::uint64_t kMaxToleranceSamples = 10'000'000;
// The most worker threads --threads may ask for.
inline constexpr unsigned kMaxThreads = 1024;

// Evenly spaced values from `from` to `to`, both ends included.
struct GridAxis {
  long double from = 0, to = 0;
  std::size_t count = 0;
};

struct CommandLine {
  bool help = false;     // then nothing else is set
  bool version = false;  // the same
  Command command = Command::kPoint;
  core::InputTexts inputs;  // the input options given, as texts; read by core::ReadConfiguration
  // Each magnet's material and temperature (--material1, --T1; --material and --T for both).
  core::MaterialInputs materials;
  bool exact = false;
  // --real: the real magnets' force (their recoil permeabilities) beside the exact ideal one
  bool real = false;
  bool demagnetisation = false;  // --demag
  bool quiet = false;            // no progress bar
  // Set by Run, not read from the arguments: a progress bar goes to standard error.
  bool progress = false;
  Format format = Format::kText;
  UnitSystem units = UnitSystem::kSi;  // of the output
  // Of the messages: --lang, else TOVIREL_LANG, else English (read by Run).
  std::optional<core::Language> language;
  // Set by Run: the messages' language, and their lengths in the output's units.
  core::MessageStyle style;
  std::optional<std::string> plotFile;
  int plotWidth = 0, plotHeight = 0;  // --size WxH in pixels; 0: the chart's own size
  // sweep VAR FROM TO N (a temperature sweep's ends in degC); solve VAR --from FROM --to TO
  // --steps N
  SweepVariable variable = SweepVariable::kS;
  long double from = 0, to = 0;
  bool rangeGiven = false;  // --from and --to (stack: the range of the free magnets)
  std::size_t count = 0;
  // solve: the force sought (--F12), or the peaks (--peak)
  std::optional<long double> target;
  bool peak = false;
  // solve --float [--load L]: the balance of magnet 2's weight and the load
  bool floating = false;
  studies::Load load;
  // map XFROM XTO NX ZFROM ZTO NZ
  GridAxis mapX, mapZ;
  // batch FILE, stack FILE
  std::string batchFile;
  // stack --sweep x|z FROM TO N: the stack's field along x (variable kX) or z (kZ)
  struct StackSweep {
    SweepVariable variable = SweepVariable::kZ;
    GridAxis grid;
  };
  std::optional<StackSweep> stackSweep;
  // --threads N of the parallel commands; 0 (not given): one per core.
  unsigned threads = 0;
  // tolerance: --samples, --seed, and the deviations, distribution and physics
  std::uint64_t samples = kDefaultToleranceSamples;
  std::uint64_t seed = 0;
  studies::MagnetTolerances tolerances;
  // --limit F: the weakest F12 the design accepts (N), by its size; see studies::CheckForceLimit.
  std::optional<long double> forceLimit;
  // pull --gap G: magnet 1's gap to the steel plate (m); point --offset E: magnet 2's sideways
  // offset (m).
  long double gap = 0;
  std::optional<long double> offset;
};

// A command line that cannot be run; the message is one line naming the culprit. An input error
// of the command line itself, so that one catch takes both.
class UsageError : public core::InputError {
 public:
  using core::InputError::InputError;
};

// `args` without the program's name. Options take their value as the next argument or after
// "=" ("--s -0.01", "--s=-0.01"). Throws UsageError for an unknown, repeated or valueless
// option, a bad command argument, or an option the command does not take. The input options'
// texts are not read here.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

const char* SweepVariableName(SweepVariable variable);
// T1, T2 or T.
bool IsTemperature(SweepVariable variable);

}  // namespace cli
