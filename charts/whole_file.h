// Output files written whole or not at all: the bytes go to a temporary file beside the named
// one, which replaces it only once every byte is on the disk. A full disk, a missing folder or a
// read-only one leaves the named file as it was. An existing file keeps its permission bits; a
// symbolic link is written through, the whole file replacing its target; a name that holds
// anything but a regular file (a named pipe, a device, a folder) is refused. A signal that ends
// the process during the write removes the temporary file (charts/whole_file_cleanup.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace charts {

// Why `file` cannot be written ("No such file or directory", "Is a directory", ...), or nothing
// when it can: tried by creating and removing a temporary file in its folder, so that a long
// run learns before it starts that its result would be lost.
std::optional<std::string> WhyNotWritable(const std::string& file);

// Writes `bytes` as the whole of `file`; on failure the reason, and `file` is left untouched.
std::optional<std::string> WriteWholeFile(const std::string& file, std::string_view bytes);

}  // namespace charts
