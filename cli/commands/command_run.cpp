/*
 * Carries what one command run gathers from its inputs to its exit status. Reading the inputs
 * tells their notes at once, through a set that remembers each told text for the life of the run.
 * Calculated points go both to the accuracy notices and to the failure summary, which stay silent
 * until the run is finished. Finishing then decides the status: the summary's own, a fault from
 * the chart, or done.
 */
#include "cli/commands/command_run.h"

#include "charts/chart_error.h"
#include "cli/calculation/point_notices.h"
#include "cli/commands/commands.h"
#include "cli/output/chart_writers.h"
#include "studies/real_force.h"

namespace cli {

// Only references to the command line and the error stream are kept, so both must outlive the run.
CommandRun::CommandRun(const CommandLine& line, std::ostream& err, const char* command,
                       const char* unit)
    : line_(line), err_(err), notices_(unit), failures_(command, unit) {}

core::Configuration CommandRun::ReadInputs() {
  core::Configuration c = core::ReadConfiguration(line_.inputs, "--", line_.materials);
  if (line_.real) {
    // The pull on a plate (pull, sweep gap) takes magnet 1 alone.
    const bool plate = line_.command == Command::kPull ||
                       (line_.command == Command::kSweep && line_.variable == SweepVariable::kGap);
    AddRecoilNotes(c, plate ? 1 : 2);
  }
  TellNotes(c);
  return c;
}

void AddRecoilNotes(core::Configuration& c, int magnets) {
  for (std::string& note : studies::RecoilNotes(c, magnets)) {
    c.notes.push_back(std::move(note));
  }
  for (std::string& warning : studies::RecoilWarnings(c, magnets)) {
    c.warnings.push_back(std::move(warning));
  }
}

void CommandRun::TellNotes(const core::Configuration& c, LiveOutput* live) {
  for (const std::string& note : c.notes) {
    // `insert` reports true for a text not yet in the set. Notes and warnings share the set.
    if (notesTold_.insert(note).second) {
      if (live != nullptr) {
        live->ClearBar();
      }
      err_ << "tovirel-cli: " << note << '\n';
    }
  }
  for (const std::string& warning : c.warnings) {
    if (notesTold_.insert(warning).second) {
      if (live != nullptr) {
        live->ClearBar();
      }
      err_ << "tovirel-cli: warning: " << warning << '\n';
    }
  }
}

bool CommandRun::ChartPossible(bool writerPresent) const {
  if (!line_.plotFile) {
    return true;
  }
  if (!writerPresent) {
    err_ << "tovirel-cli: --plot: this build of the tool draws no charts\n";
    return false;
  }
  return PlotFileWritable(*line_.plotFile, err_);
}

void CommandRun::Add(const PointResult& p, const std::string& where) {
  AddToNotices(notices_, p);
  failures_.Add(p, where);
}

int CommandRun::Finish(const std::function<void()>& draw) {
  for (const std::string& notice : notices_.Lines()) {
    err_ << "tovirel-cli: " << notice << '\n';
  }
  // A status from the summary ends the run before `draw` is called.
  if (const std::optional<int> status = failures_.Report(err_)) {
    return *status;  // and no empty chart
  }
  if (draw) {
    // Only a chart error becomes a status here; other exceptions pass to the caller.
    try {
      draw();
    } catch (const charts::ChartError& error) {
      err_ << "tovirel-cli: " << error.what() << '\n';
      return kExitFault;
    }
  }
  return kExitDone;
}

}  // namespace cli
