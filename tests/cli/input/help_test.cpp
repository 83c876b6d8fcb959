// --help and the README state the facts that the program acts on: the accuracy warnings'
// numbers come from the estimates' constants, and the languages say what --lang ru changes.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cli/run.h"
#include "core/accuracy.h"
#include "model/constants.h"
#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// The text with every run of spaces and line ends as one space, as a reader sees it.
std::string Flowing(const std::string& text) {
  std::string flowing;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (!space || (!flowing.empty() && flowing.back() != ' ')) {
      flowing += space ? ' ' : c;
    }
  }
  return flowing;
}

std::string Readme() {
  std::ifstream in(TOVIREL_README);
  std::ostringstream text;
  text << in.rdbuf();
  return Flowing(text.str());
}

const std::string kPercent =
    std::to_string(static_cast<int>(core::kAccuracyLimit * 100 + 0.5L)) + " %";
const std::string kRimSlices = std::to_string(static_cast<int>(core::kSheetsNearRimSlices));
const std::string kSlices = std::to_string(model::constants::kForceSlices);

// The limit and the distances of the accuracy warnings, in the help, the README and the
// warning that the program prints; none of the numbers that they once contradicted it with.
TEST(Help, AccuracyWarningsStateTheEstimatesNumbers) {
  const std::string help = Flowing(cli::HelpText());
  const std::string readme = Readme();
  const Outcome warned =
      RunInProcess({"point", "--D11", "0", "--D12", "20mm", "--h1", "10mm", "--D21", "0", "--D22",
                    "19.9mm", "--h2", "10mm", "--s", "0.05mm", "--orient1", "down"});
  ASSERT_EQ(warned.status, 0) << warned.err;
  const std::string rim = kRimSlices + " slice heights (h2 / " + kSlices + ")";
  EXPECT_NE(warned.err.find(rim), std::string::npos) << warned.err;
  EXPECT_NE(help.find(rim), std::string::npos);
  EXPECT_NE(readme.find(kRimSlices + " of its own slices (h2 / " + kSlices + ")"),
            std::string::npos);
  EXPECT_NE(help.find("off by more than " + kPercent +
                      ". The force is judged against the exact "
                      "force"),
            std::string::npos);
  EXPECT_NE(readme.find("the fixed rules are more than " + kPercent + " off"), std::string::npos);
  EXPECT_NE(readme.find("The force is judged against the exact force"), std::string::npos);
  // The field's false alarms, as bench/accuracy_calibration measures them.
  const std::string falseAlarms = "28 % of these warnings are for fields within " + kPercent;
  EXPECT_NE(help.find(falseAlarms), std::string::npos);
  EXPECT_NE(readme.find(falseAlarms), std::string::npos);
  EXPECT_NE(help.find("sum " + std::to_string(model::constants::kNodes) + " nodes"),
            std::string::npos);
  for (const char* stale :
       {"0.1 %", "five slice heights", "three node spacings", "may be off by several percent"}) {
    EXPECT_EQ(help.find(stale), std::string::npos) << stale;
  }
}

// Under --lang ru the check messages and verdicts are the window's, the warnings stay English:
// so the help and the README say, and neither says that the command line keeps Russian texts.
TEST(Help, LanguagesSayWhatHasARussianForm) {
  const Outcome ru =
      RunInProcess({"point", "--lang", "ru", "--s", "0.005", "--x", "0.016", "--z", "0.01"});
  ASSERT_EQ(ru.status, 0) << ru.err;
  EXPECT_NE(ru.out.find("магниты"), std::string::npos) << ru.out;
  EXPECT_NE(ru.err.find("warning: the field point lies"), std::string::npos) << ru.err;
  const std::string statement =
      "Only the texts that the window has, the input checks' messages and the verdicts, have "
      "a Russian form: notes, warnings and every other message are in English in either "
      "language.";
  EXPECT_NE(Flowing(cli::HelpText()).find(statement), std::string::npos);
  EXPECT_NE(Readme().find(statement), std::string::npos);
  EXPECT_EQ(Flowing(cli::HelpText()).find("keep its Russian texts"), std::string::npos);
  EXPECT_NE(Readme().find("the language is passed with each call"), std::string::npos);
  EXPECT_EQ(Readme().find("speaks it too"), std::string::npos);
}

}  // namespace
}  // namespace cli_test
