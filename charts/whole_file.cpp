#include "charts/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "charts/whole_file_cleanup.h"

namespace charts {
namespace {

// The signals' handlers know one temporary file at a time.
std::mutex writing;

// The kind of a file that is not a regular one, as the refusal names it.
const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) {
    return "a named pipe";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  return "a special file";
}

// Where the bytes for `file` go: a symbolic link is followed to its target, which may not exist
// yet. Fails with a reason for a loop of links or a target that is not a regular file; `mode`
// is the existing target's permission bits, or nothing for a new file.
std::optional<std::string> Target(const std::string& file, std::string& target,
                                  std::optional<mode_t>& mode) {
  std::filesystem::path path(file);
  for (int links = 0;; ++links) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
      if (errno != ENOENT) {
        return std::strerror(errno);
      }
      target = path.string();
      mode.reset();
      return std::nullopt;
    }
    if (!S_ISLNK(status.st_mode)) {
      if (S_ISDIR(status.st_mode)) {
        return std::strerror(EISDIR);
      }
      if (!S_ISREG(status.st_mode)) {
        return std::string("it is ") + KindOf(status.st_mode) + ", not a regular file";
      }
      target = path.string();
      mode = status.st_mode & 07777;
      return std::nullopt;
    }
    if (links == 40) {
      return std::strerror(ELOOP);
    }
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) {
      return error.message();
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
}

// A new file beside `target`, open for writing, with the mode it is to have; -1 and errno on
// failure.
int CreateBeside(TemporaryFileCleanup& cleanup, const std::string& target,
                 std::optional<mode_t> mode) {
  const std::filesystem::path path(target);
  const std::string folder = path.has_parent_path() ? path.parent_path().string() + "/" : "";
  std::string name = folder + "." + path.filename().string() + ".XXXXXX";
  const int fd = cleanup.Create(name.data());
  if (fd >= 0) {
    if (!mode) {
      // mkstemp's 0600 would hide a new file from others; give it the mode a new file gets.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      mode = 0666 & ~mask;
    }
    ::fchmod(fd, *mode);
  }
  return fd;
}

std::string Reason(int error) {
  return std::strerror(error);
}

// The temporary file beside the file's final target (through its symbolic links), with the
// permission bits the target has or would get; or why there can be none.
std::optional<std::string> OpenBeside(const std::string& file, TemporaryFileCleanup& cleanup,
                                      std::string& target, int& fd) {
  std::optional<mode_t> mode;
  if (std::optional<std::string> why = Target(file, target, mode)) {
    return why;
  }
  fd = CreateBeside(cleanup, target, mode);
  if (fd < 0) {
    return Reason(errno);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WhyNotWritable(const std::string& file) {
  const std::lock_guard lock(writing);
  std::string target;
  TemporaryFileCleanup cleanup;
  int fd = -1;
  if (std::optional<std::string> why = OpenBeside(file, cleanup, target, fd)) {
    return why;
  }
  ::close(fd);
  cleanup.Remove();
  return std::nullopt;
}

std::optional<std::string> WriteWholeFile(const std::string& file, std::string_view bytes) {
  const std::lock_guard lock(writing);
  std::string target;
  TemporaryFileCleanup cleanup;
  int fd = -1;
  if (std::optional<std::string> why = OpenBeside(file, cleanup, target, fd)) {
    return why;
  }
  int error = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (error == 0 && ::fsync(fd) != 0) {
    error = errno;
  }
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && cleanup.RenameOnto(target.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    cleanup.Remove();
    return Reason(error);
  }
  return std::nullopt;
}

}  // namespace charts
