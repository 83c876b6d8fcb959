// The opening and closing that every command shares around its calculation: the input options
// read and their notes told; each calculated point counted into the accuracy notices and the
// failure summary; at the end the notices, the summary and the chart, in that order.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "cli/calculation/evaluation.h"
#include "cli/calculation/failure_summary.h"
#include "cli/input/options.h"
#include "cli/output/live_output.h"
#include "core/accuracy.h"
#include "core/inputs.h"

namespace cli {

// The physics that --exact (or --real) asks for beside the fixed rules (for solve: instead of
// them).
inline Physics PhysicsOf(const CommandLine& line) {
  if (line.real) {
    return Physics::kReal;
  }
  return line.exact ? Physics::kExact : Physics::kFixedRules;
}

// Where the real physics calculates: the notes on magnets taken as ideal and the warnings on
// recoil permeabilities beyond the checked range, into the configuration's; of magnet 1 alone
// where `magnets` is 1.
void AddRecoilNotes(core::Configuration& c, int magnets = 2);

class CommandRun {
 public:
  // `command` and `unit` name the run in its messages: "sweep", "points"; "batch", "rows".
  CommandRun(const CommandLine& line, std::ostream& err, const char* command,
             const char* unit = "points");

  // The input options read (throws core::InputError), their notes told.
  core::Configuration ReadInputs();
  // A configuration's notes (the remanence taken for a grade) and warnings (a temperature above
  // the material's maximum), each told once however many configurations bring it; a progress bar
  // on `live` is cleared first.
  void TellNotes(const core::Configuration& c, LiveOutput* live = nullptr);

  // Whether --plot can be done (the build draws charts of this kind, the file can be written);
  // says why not on the error stream. True without --plot.
  bool ChartPossible(bool writerPresent) const;

  // A calculated point; `where` names it for the failure summary ("line 7", "x = 0.02 m").
  void Add(const PointResult& p, const std::string& where = "");

  // Tells the notices, then the summary when every point failed (and returns its status, drawing
  // nothing); else calls `draw` (which may throw charts::ChartError) and returns 0, or 1 when the
  // chart could not be written.
  int Finish(const std::function<void()>& draw = {});

 private:
  const CommandLine& line_;
  std::ostream& err_;
  core::AccuracyNotices notices_;
  FailureSummary failures_;
  std::set<std::string> notesTold_;
};

}  // namespace cli
