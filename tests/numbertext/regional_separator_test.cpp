// The decimal separator of the regional settings, read from locales compiled for the test.
#include <gtest/gtest.h>
#include <locale.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/number_text.h"

namespace {

namespace fs = std::filesystem;

// Compiles a locale whose only numeric setting is the radix character given as "<Uxxxx>".
bool CompileLocale(const fs::path& directory, const std::string& name, const std::string& radix) {
  const fs::path source = directory / (name + ".src");
  std::ofstream(source) << "LC_NUMERIC\ndecimal_point \"" << radix
                        << "\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
  // -c: the other categories are missing on purpose; exit status 1 means "written with warnings".
  const std::string command = "localedef -c -i '" + source.string() + "' -f UTF-8 '" +
                              (directory / name).string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1 &&
         fs::exists(directory / name / "LC_NUMERIC");
}

// Sets or (for nullopt) unsets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

class RegionalSeparatorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = fs::temp_directory_path() / ("tovirel_locales_" + std::to_string(getpid()));
    fs::create_directories(directory_);
    compiled_ = CompileLocale(directory_, "xx_COMMA.UTF-8", "<U002C>") &&
                CompileLocale(directory_, "xx_ARABIC.UTF-8", "<U066B>") &&
                CompileLocale(directory_, "xx_KEY.UTF-8", "<U2396>");
  }
  static void TearDownTestSuite() { fs::remove_all(directory_); }

  void SetUp() override {
    if (!compiled_) {
      GTEST_SKIP() << "localedef could not compile the test locales";
    }
  }

  static inline fs::path directory_;
  static inline bool compiled_ = false;
};

TEST_F(RegionalSeparatorTest, FollowsLcAllThenLcNumericThenLang) {
  const ScopedEnv locpath("LOCPATH", directory_.string());
  const std::string globalBefore = setlocale(LC_NUMERIC, nullptr);
  using Name = std::optional<std::string>;
  const struct {
    Name lcAll, lcNumeric, lang;
    char32_t separator;
  } cases[] = {
      {{}, {}, {}, U'.'},
      {{}, {}, "xx_COMMA.UTF-8", U','},
      {{}, "xx_ARABIC.UTF-8", "xx_COMMA.UTF-8", U'\u066B'},
      {"xx_KEY.UTF-8", "xx_ARABIC.UTF-8", "xx_COMMA.UTF-8", U'\u2396'},
      {"", "xx_ARABIC.UTF-8", {}, U'\u066B'},  // an empty variable counts as unset
      {"C", "xx_ARABIC.UTF-8", {}, U'.'},
      {"no_SUCH.UTF-8", {}, "xx_COMMA.UTF-8", U'.'},
  };
  for (const auto& c : cases) {
    const ScopedEnv lcAll("LC_ALL", c.lcAll), lcNumeric("LC_NUMERIC", c.lcNumeric),
        lang("LANG", c.lang);
    EXPECT_EQ(RegionalDecimalSeparator(), c.separator)
        << c.lcAll.value_or("-") << " " << c.lcNumeric.value_or("-") << " " << c.lang.value_or("-");
  }
  EXPECT_EQ(setlocale(LC_NUMERIC, nullptr), globalBefore);
}

TEST_F(RegionalSeparatorTest, ReadsAndWritesWithTheRegionalSeparator) {
  const ScopedEnv locpath("LOCPATH", directory_.string());
  const ScopedEnv lcAll("LC_ALL", "xx_ARABIC.UTF-8");
  const char32_t saved = DecimalSeparator();
  SetDecimalSeparator(RegionalDecimalSeparator());
  EXPECT_EQ(ParseFieldNumber("0\u066B02"), 0.02L);
  EXPECT_EQ(MessageNumberFormat(1.0L / 3), "0\u066B333333333333333");
  SetDecimalSeparator(saved);
}

}  // namespace
