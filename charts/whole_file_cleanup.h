// The temporary file of a whole-file write, removed when SIGINT, SIGTERM or SIGHUP ends the
// process during the write: an interrupted chart leaves no hidden file beside the named one.
#pragma once

namespace charts {

// While one lives, the signals' handlers remove the file that Register names (one at a time),
// then let the signal do what it did before: end the process, for a program that set none.
// A signal that was ignored stays ignored. Writes made under one are serialised by the caller.
class TemporaryFileCleanup {
 public:
  TemporaryFileCleanup();
  ~TemporaryFileCleanup();
  TemporaryFileCleanup(const TemporaryFileCleanup&) = delete;
  TemporaryFileCleanup& operator=(const TemporaryFileCleanup&) = delete;

  // Creates a file from the mkstemp template `name` (filled in in place), registered for
  // removal before any signal can see it; the open descriptor, or -1 and errno.
  int Create(char* name);
  // Renames the registered file onto `target` (0, or -1 and errno), which ends its registration.
  int RenameOnto(const char* target);
  // Removes the registered file.
  void Remove();
};

}  // namespace charts
