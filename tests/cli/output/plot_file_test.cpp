// What --plot finds at its file's name: an existing file keeps its permission bits, a symbolic
// link is written through, anything else is refused; a signal during the write leaves nothing.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kSweep = {"sweep", "x", "0", "0.01", "3"};

std::vector<std::string> Plot(const std::string& file) {
  std::vector<std::string> args = kSweep;
  args.insert(args.end(), {"--plot", file});
  return args;
}

mode_t Mode(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// A fresh folder of its own, so that a file left behind in it shows.
std::string Folder(const std::string& name) {
  const std::string folder = ScratchDir() + "/" + name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A private chart stays private and a shared one shared: the file is replaced whole, with the
// bits that it had; a new file gets the bits that the umask leaves.
TEST(PlotFile, ExistingFileKeepsItsPermissionBits) {
  const std::string folder = Folder("modes");
  for (const mode_t mode : {0600, 0640, 0664, 0604}) {
    const std::string file = folder + "/chart-" + std::to_string(mode) + ".svg";
    std::ofstream(file) << "old";
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    const Outcome o = RunInProcess(Plot(file));
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_NE(ReadWhole(file).find("<svg"), std::string::npos);
    EXPECT_EQ(Mode(file), mode) << std::oct << mode;
  }
  const mode_t mask = ::umask(022);
  const std::string fresh = folder + "/fresh.svg";
  ASSERT_EQ(RunInProcess(Plot(fresh)).status, 0);
  ::umask(mask);
  EXPECT_EQ(Mode(fresh), 0644);
}

// The chart goes to the link's target, relative or absolute, through a chain of links and to a
// target not yet there; the links stay links, and the temporary file lies beside the target.
TEST(PlotFile, SymbolicLinkIsWrittenThrough) {
  const std::string folder = Folder("links");
  fs::create_directory(folder + "/charts");
  std::ofstream(folder + "/charts/kept.svg") << "old";
  ASSERT_EQ(::chmod((folder + "/charts/kept.svg").c_str(), 0600), 0);
  const struct {
    std::string link, pointsTo, target;
  } cases[] = {
      {"relative.svg", "charts/kept.svg", "charts/kept.svg"},
      {"absolute.svg", folder + "/charts/absolute-target.svg", "charts/absolute-target.svg"},
      {"dangling.svg", "charts/new.svg", "charts/new.svg"},
      {"chain.svg", "relative.svg", "charts/kept.svg"},
  };
  for (const auto& c : cases) {
    fs::create_symlink(c.pointsTo, folder + "/" + c.link);
  }
  for (const auto& c : cases) {
    const std::string link = folder + "/" + c.link;
    const Outcome o = RunInProcess(Plot(link));
    ASSERT_EQ(o.status, 0) << c.link << ": " << o.err;
    EXPECT_TRUE(fs::is_symlink(link)) << c.link;
    EXPECT_EQ(fs::read_symlink(link).string(), c.pointsTo);
    EXPECT_NE(ReadWhole(folder + "/" + c.target).find("<svg"), std::string::npos) << c.link;
  }
  EXPECT_EQ(Mode(folder + "/charts/kept.svg"), 0600);
  EXPECT_EQ(Names(folder + "/charts"),
            (std::vector<std::string>{"absolute-target.svg", "kept.svg", "new.svg"}));
}

// A named pipe, a device or a loop of links is refused before anything is calculated, and is
// left as it was.
TEST(PlotFile, TargetThatIsNotARegularFileIsRefused) {
  const std::string folder = Folder("special");
  const std::string fifo = folder + "/pipe.svg";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_symlink("pipe.svg", folder + "/to-pipe.svg");
  fs::create_symlink("/dev/null", folder + "/to-null.svg");
  fs::create_symlink("loop-b.svg", folder + "/loop-a.svg");
  fs::create_symlink("loop-a.svg", folder + "/loop-b.svg");
  const struct {
    std::string file, reason;
  } cases[] = {
      {fifo, "it is a named pipe, not a regular file"},
      {folder + "/to-pipe.svg", "it is a named pipe, not a regular file"},
      {folder + "/to-null.svg", "it is a device, not a regular file"},
      {folder + "/loop-a.svg", "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& command :
         {Plot(c.file), std::vector<std::string>{"map", "0", "0.03", "3", "-0.04", "0.04", "3",
                                                 "--plot", c.file}}) {
      const Outcome o = RunInProcess(command);
      EXPECT_EQ(o.status, 1) << c.file;
      EXPECT_TRUE(o.out.empty()) << c.file;
      EXPECT_EQ(o.err, "tovirel-cli: cannot write " + c.file + ": " + c.reason + "\n");
    }
  }
  struct stat status {};
  ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"loop-a.svg", "loop-b.svg", "pipe.svg",
                                                     "to-null.svg", "to-pipe.svg"}));
}

// Ctrl-C, a kill or a closed terminal while the chart is on its way to the disk: the program
// ends by that signal, the temporary file is gone and the file that was there is untouched.
TEST(PlotFile, SignalDuringTheWriteLeavesNoTemporaryFile) {
  setenv("LD_PRELOAD", SIGNAL_AT_FSYNC, 1);
  // Under AddressSanitizer the preloaded library comes before its runtime.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanBefore = asan != nullptr ? asan : "";
  setenv("ASAN_OPTIONS", (asanBefore + ":verify_asan_link_order=0").c_str(), 1);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string folder = Folder("signal-" + std::to_string(signal));
    for (const char* name : {"m.png", "s.svg"}) {
      const std::string file = folder + "/" + name;
      std::ofstream(file) << "old";
      setenv("TOVIREL_SIGNAL_AT_FSYNC", std::to_string(signal).c_str(), 1);
      const Outcome o = name[0] == 'm' ? RunProgram({"map", "0", "0.03", "21", "-0.04", "0.04",
                                                     "21", "--size", "4000x4000", "--plot", file})
                                       : RunProgram(Plot(file));
      unsetenv("TOVIREL_SIGNAL_AT_FSYNC");
      EXPECT_EQ(o.status, 128 + signal) << signal << " " << name << ": " << o.err;
      EXPECT_EQ(ReadWhole(file), "old") << signal << " " << name;
    }
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"m.png", "s.svg"})) << signal;
  }
  // Without the signal the same program writes the chart: the library only brings the signal.
  const std::string file = Folder("no-signal") + "/s.svg";
  const Outcome plain = RunProgram(Plot(file));
  unsetenv("LD_PRELOAD");
  if (asan != nullptr) {
    setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
  } else {
    unsetenv("ASAN_OPTIONS");
  }
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_NE(ReadWhole(file).find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace cli_test
