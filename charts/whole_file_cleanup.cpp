#include "charts/whole_file_cleanup.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace charts {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

// The handler reads only these: a fixed buffer and a flag, no allocation.
char temporary[PATH_MAX];
volatile sig_atomic_t registered = 0;
struct sigaction before[kSignalCount];
bool installed[kSignalCount];

void RemoveAndRaise(int signal) {
  if (registered != 0) {
    ::unlink(temporary);
    registered = 0;
  }
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] == signal) {
      ::sigaction(signal, &before[i], nullptr);
    }
  }
  // Delivered again once this handler returns, with the action it had before the write.
  ::raise(signal);
}

// The three signals blocked in this thread for the life of one of these.
class Blocked {
 public:
  Blocked() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) {
      sigaddset(&set, signal);
    }
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~Blocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  Blocked(const Blocked&) = delete;
  Blocked& operator=(const Blocked&) = delete;

 private:
  sigset_t old_;
};

}  // namespace

TemporaryFileCleanup::TemporaryFileCleanup() {
  struct sigaction action {};
  action.sa_handler = &RemoveAndRaise;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) {
    sigaddset(&action.sa_mask, signal);
  }
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction current {};
    ::sigaction(kSignals[i], nullptr, &current);
    // An ignored signal (nohup's SIGHUP) does not end the write; it is left as it is.
    installed[i] = current.sa_handler != SIG_IGN;
    if (installed[i]) {
      ::sigaction(kSignals[i], &action, &before[i]);
    }
  }
}

TemporaryFileCleanup::~TemporaryFileCleanup() {
  Remove();
  for (int i = 0; i < kSignalCount; ++i) {
    if (installed[i]) {
      ::sigaction(kSignals[i], &before[i], nullptr);
    }
  }
}

int TemporaryFileCleanup::Create(char* name) {
  if (std::strlen(name) >= sizeof(temporary)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const Blocked blocked;
  const int fd = ::mkstemp(name);
  if (fd >= 0) {
    std::strcpy(temporary, name);
    registered = 1;
  }
  return fd;
}

void TemporaryFileCleanup::Remove() {
  const Blocked blocked;
  if (registered != 0) {
    ::unlink(temporary);
    registered = 0;
  }
}

int TemporaryFileCleanup::RenameOnto(const char* target) {
  const Blocked blocked;
  const int result = ::rename(temporary, target);
  if (result == 0) {
    registered = 0;
  }
  return result;
}

}  // namespace charts
