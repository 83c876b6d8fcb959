// The decimal separator of the regional settings, read from locales compiled for the test.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "numeric/decimal_separator.h"
#include "numeric/number_text.h"
#include "tests/support/compiled_locales.h"

namespace {

namespace fs = std::filesystem;

// Compiles a locale whose only numeric setting is the radix character given as "<Uxxxx>".
bool CompileRadixLocale(const fs::path& directory, const std::string& name,
                        const std::string& radix) {
  const fs::path source = directory / (name + ".src");
  std::ofstream(source) << "LC_NUMERIC\ndecimal_point \"" << radix
                        << "\"\nthousands_sep \"\"\ngrouping -1\nEND LC_NUMERIC\n";
  return test_locales::CompileLocale(directory, name, source.string());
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

// The process's locale set by setlocale(LC_ALL, name) for the life of the object.
class ScopedProcessLocale {
 public:
  explicit ScopedProcessLocale(const char* name)
      : before_(setlocale(LC_ALL, nullptr)), taken_(setlocale(LC_ALL, name) != nullptr) {}
  ~ScopedProcessLocale() { setlocale(LC_ALL, before_.c_str()); }
  ScopedProcessLocale(const ScopedProcessLocale&) = delete;
  ScopedProcessLocale& operator=(const ScopedProcessLocale&) = delete;
  bool taken() const { return taken_; }

 private:
  std::string before_;
  bool taken_;
};

class RegionalSeparatorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = test_locales::MakeLocaleFolder();
    compiled_ = CompileRadixLocale(directory_, "xx_COMMA.UTF-8", "<U002C>") &&
                CompileRadixLocale(directory_, "xx_ARABIC.UTF-8", "<U066B>") &&
                CompileRadixLocale(directory_, "xx_KEY.UTF-8", "<U2396>");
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
    EXPECT_EQ(numeric::RegionalDecimalSeparator(), c.separator)
        << c.lcAll.value_or("-") << " " << c.lcNumeric.value_or("-") << " " << c.lang.value_or("-");
  }
  EXPECT_EQ(setlocale(LC_NUMERIC, nullptr), globalBefore);
}

TEST_F(RegionalSeparatorTest, ReadsAndWritesWithTheRegionalSeparator) {
  const ScopedEnv locpath("LOCPATH", directory_.string());
  const ScopedEnv lcAll("LC_ALL", "xx_ARABIC.UTF-8");
  const std::string regional = numeric::Utf8Text(numeric::RegionalDecimalSeparator()).value();
  EXPECT_EQ(numeric::ParseFieldNumber("0\u066B02", regional), 0.02L);
  EXPECT_EQ(numeric::MessageNumberFormat(1.0L / 3, regional), "0\u066B333333333333333");
}

// The window's QApplication calls setlocale(LC_ALL, ""), so the C library's own conversions take
// the regional separator, here the two bytes of U+066B. The number texts must not follow them.
TEST_F(RegionalSeparatorTest, NumberTextsIgnoreTheProcessLocale) {
  // A whole locale of the system's, which setlocale(LC_ALL, "") can take.
  if (!test_locales::CompileLocale(directory_, "ps_AF.UTF-8", "ps_AF")) {
    GTEST_SKIP() << "localedef could not compile ps_AF.UTF-8";
  }
  const ScopedEnv locpath("LOCPATH", directory_.string());
  const ScopedEnv lcAll("LC_ALL", "ps_AF.UTF-8");
  const ScopedProcessLocale processLocale("");
  ASSERT_TRUE(processLocale.taken());
  ASSERT_STREQ(localeconv()->decimal_point, "\u066B");

  const std::string separator = "\u066B";
  EXPECT_EQ(numeric::ParseFieldNumber("0\u066B02", separator), 0.02L);
  EXPECT_EQ(numeric::ParseFieldNumber("-1\u066B5e-6", separator), -1.5e-6L);
  EXPECT_EQ(numeric::ResultNumberFormat(0.02L, separator), "0\u066B02");
  EXPECT_EQ(numeric::ResultNumberFormat(-0.153128250131L, separator), "-0\u066B1531");
  EXPECT_EQ(numeric::ResultNumberFormat(-149.9L, separator), "-149\u066B9");
  EXPECT_EQ(numeric::ResultNumberFormat(-1.5e-6L, separator), "-1\u066B5E-0006");
  EXPECT_EQ(numeric::MessageNumberFormat(-0.04L, separator), "-0\u066B04");
  EXPECT_EQ(numeric::FormatGeneralNumber(2.0L / 3, 18, 0, separator), "0\u066B666666666666666667");
  // "." stays "." whatever the process locale says.
  EXPECT_EQ(numeric::ResultNumberFormat(0.02L, "."), "0.02");
  EXPECT_EQ(numeric::ParseFieldNumber("0.02", "."), 0.02L);

  // The separator of the same settings, as the window takes it.
  const std::string regional = numeric::Utf8Text(numeric::RegionalDecimalSeparator()).value();
  EXPECT_EQ(numeric::ResultNumberFormat(-0.153128250131L, regional), "-0\u066B1531");
  EXPECT_EQ(numeric::ParseFieldNumber("0\u066B02", regional), 0.02L);
}

}  // namespace
