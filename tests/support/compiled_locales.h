// Locales compiled with localedef into a folder of the test's own, found through LOCPATH, so
// that tests of regional settings need no locale installed on the machine.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_locales {

// A fresh folder for compiled locales, unique to this process.
inline std::filesystem::path MakeLocaleFolder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tovirel_locales_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// Compiles the locale definition `definition` (a file, or the name of one of the system's
// sources such as "ps_AF") with the UTF-8 character set into folder/name. False when localedef
// is missing or fails.
inline bool CompileLocale(const std::filesystem::path& folder, const std::string& name,
                          const std::string& definition) {
  // -c: definitions written for a test may leave categories out on purpose; exit status 1 means
  // "written with warnings".
  const std::string command = "localedef -c -i '" + definition + "' -f UTF-8 '" +
                              (folder / name).string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1 &&
         std::filesystem::exists(folder / name / "LC_NUMERIC");
}

}  // namespace test_locales
