/*
 * Replaces a file's contents as a whole: the bytes go to a temporary file in the target's folder,
 * are synced, and only then renamed over the target. A failure before the rename leaves the old
 * contents in place. The writability check creates and removes the same kind of temporary without
 * touching the target.
 */
#include "core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace core {
namespace {

// A new file beside `file`, open for writing, and its name; -1 and errno on failure.
int CreateBeside(const std::string& file, std::string& name) {
  struct stat target {};
  if (::stat(file.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    errno = EISDIR;
    return -1;
  }
  const std::filesystem::path path(file);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() + "/" : "";
  // Staying in the target's folder lets rename work, since it cannot cross file systems. For
  // data/a.txt the template is data/.a.txt.XXXXXX, whose X's mkstemp overwrites in place.
  name = folder + "." + path.filename().string() + ".XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd >= 0) {
    // mkstemp's 0600 would hide the file from others; give it the mode a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  return fd;
}

std::string Reason(int error) {
  return std::strerror(error);
}

}  // namespace

std::optional<std::string> WhyNotWritable(const std::string& file) {
  std::string name;
  const int fd = CreateBeside(file, name);
  if (fd < 0) {
    return Reason(errno);
  }
  ::close(fd);
  ::unlink(name.c_str());
  return std::nullopt;
}

std::optional<std::string> WriteWholeFile(const std::string& file, std::string_view bytes) {
  std::string name;
  const int fd = CreateBeside(file, name);
  if (fd < 0) {
    return Reason(errno);
  }
  int error = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      // A write of zero bytes sets no errno, so a full disk is reported instead.
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error == 0 && ::fsync(fd) != 0) {
    error = errno;
  }
  // Closes even after a failure, but keeps the earlier error as the reason.
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && ::rename(name.c_str(), file.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(name.c_str());
    return Reason(error);
  }
  return std::nullopt;
}

}  // namespace core
