// Preloaded into tovirel-cli by the tests: fsync first raises the signal numbered by
// TOVIREL_SIGNAL_AT_FSYNC, as a Ctrl-C or a kill would arrive while a file is on its way to the
// disk. Without the variable, fsync is the system's.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int fd) {
  if (const char* number = std::getenv("TOVIREL_SIGNAL_AT_FSYNC")) {
    ::raise(std::atoi(number));
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}
