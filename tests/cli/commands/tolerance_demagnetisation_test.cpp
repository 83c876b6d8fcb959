// tolerance --demag: the worst sample re-run alone by point --demag, the same bits on any number
// of threads, the report's sections and the refusal of a magnet without Hcj.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// A user material (so that point can be given a sampled remanence at 20 C with every other fact
// the same) on both repelling magnets 0.5 mm apart, over 0 .. 40 C: some samples keep all their
// volume, most lose part of it.
const char* const kFacts = "Hcj=955kA/m,aBr=-0.12,aHcj=-0.6";
std::vector<std::string> RepellingStudy(const std::vector<std::string>& more) {
  const std::string material = std::string("Br=1.3T,") + kFacts;
  std::vector<std::string> args = {
      "tolerance", "--material1", material,    "--material2", material,    "--tol-Br1", "20mT",
      "--tol-Br2", "20mT",        "--orient1", "down",        "--s",       "0.5mm",     "--T-range",
      "0C..40C",   "--demag",     "--seed",    "3",           "--samples", "50"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The text of `"key": ` after `from`, up to the next comma or brace.
std::string After(const std::string& json, std::size_t from, const std::string& key) {
  const std::size_t at = json.find("\"" + key + "\": ", from);
  if (at == std::string::npos) {
    return "(missing " + key + ")";
  }
  const std::size_t begin = at + key.size() + 4;
  return json.substr(begin, json.find_first_of(",}\n", begin) - begin);
}

// The worst sample's inputs given to point --demag, in full: its check alone gives the same
// margins and shares to the bit, and it is past Hcj as the study says.
TEST(ToleranceDemagnetisation, WorstSampleReRunAloneByPointGivesTheSameNumbers) {
  const Outcome study = RunInProcess(RepellingStudy({"--format", "json"}));
  ASSERT_EQ(study.status, 0) << study.err;
  const std::size_t d = study.out.find("\"demagnetisation\": {");
  ASSERT_NE(d, std::string::npos);
  const std::size_t worst = study.out.find("\"worst_sample\": {", d);
  ASSERT_NE(worst, std::string::npos);
  const std::size_t inputs = study.out.find("\"inputs\": {", worst);
  const auto input = [&](const std::string& name) { return After(study.out, inputs, name); };
  const auto material = [&](const char* br) { return "Br=" + input(br) + "T," + kFacts; };
  const Outcome point =
      RunInProcess({"point",      "--demag",        "--format",      "json",        "--orient1",
                    "down",       "--material1",    material("Br1"), "--material2", material("Br2"),
                    "--T",        input("T") + "C", "--D11",         input("D11"),  "--D12",
                    input("D12"), "--h1",           input("h1"),     "--D21",       input("D21"),
                    "--D22",      input("D22"),     "--h2",          input("h2"),   "--s",
                    input("s")});
  ASSERT_EQ(point.status, 0) << point.err;
  for (const char* magnet : {"magnet1", "magnet2"}) {
    const std::size_t inStudy =
        study.out.find(std::string("\"") + magnet + "\": {\"margin\"", worst);
    const std::size_t inPoint = point.out.find(std::string("\"") + magnet + "\": {");
    ASSERT_NE(inStudy, std::string::npos);
    ASSERT_NE(inPoint, std::string::npos);
    EXPECT_EQ(After(study.out, inStudy, "margin"), After(point.out, inPoint, "margin")) << magnet;
    EXPECT_EQ(After(study.out, inStudy, "share_past_Hcj"),
              After(point.out, inPoint, "share_past_Hcj"))
        << magnet;
  }
  EXPECT_NE(After(study.out, worst, "share_past_Hcj"), "0.00000000000000000000e+00");
  // Some samples past, some not: the count lies strictly between.
  const std::string past = After(study.out, d, "samples_past_Hcj");
  EXPECT_NE(past, "0");
  EXPECT_NE(past, "50");
  EXPECT_NE(study.err.find("calculated samples have volume past Hcj"), std::string::npos);
}

TEST(ToleranceDemagnetisation, SameReportOnOneTwoAndThreeThreads) {
  std::vector<Outcome> runs;
  for (const char* threads : {"1", "2", "3"}) {
    runs.push_back(RunInProcess(RepellingStudy({"--format", "json", "--threads", threads})));
    ASSERT_EQ(runs.back().status, 0) << runs.back().err;
  }
  EXPECT_EQ(runs[1].out, runs[0].out);
  EXPECT_EQ(runs[2].out, runs[0].out);
}

// The text gives each magnet's Hcj over the range, the samples past Hcj, the worst sample and
// both margins' statistics in kA/m; the force's results stay the force's alone.
TEST(ToleranceDemagnetisation, TextReportsTheSamplesPastHcjAndBothMargins) {
  const Outcome o = RunInProcess(RepellingStudy({}));
  ASSERT_EQ(o.status, 0) << o.err;
  for (const char* expected :
       {"\ndemagnetisation (the exact field of the ideal magnets, as for every study: point "
        "--demag "
        "--real checks the real pair; each magnet against its Hcj at the sample's temperature):\n",
        "\n  magnet 1 (material): Hcj 1069.6 kA/m at 0 C to 840.4 kA/m at 40 C; past Hcj in ",
        "\n  samples with any volume past Hcj: ", "\n  worst sample ", "\nmargin1 [kA/m]: nominal ",
        "\nmargin2 [kA/m]: nominal "}) {
    EXPECT_NE(o.out.find(expected), std::string::npos) << expected << "\n" << o.out;
  }
  EXPECT_EQ(o.out.find("share1"), std::string::npos);
  const Outcome plain = RunInProcess(
      {"tolerance", "--Br1", "N42", "--Br2", "N42", "--samples", "20", "--format", "json"});
  EXPECT_EQ(plain.out.find("demagnetisation"), std::string::npos);
  EXPECT_EQ(plain.out.find("margin1"), std::string::npos);
}

// A field point on the rim of magnet 1's hole: the field's corners are undefined (an end of D11
// cannot be calculated), and with the check the margins' too; they have no inputs to write.
TEST(ToleranceDemagnetisation, CornersThatCannotBeDefinedHaveNoInputs) {
  for (const bool demag : {false, true}) {
    std::vector<std::string> args = {"tolerance", "--Br1",     "N42", "--Br2",    "N42", "--x",
                                     "5mm",       "--samples", "30",  "--format", "json"};
    if (demag) {
      args.push_back("--demag");
    }
    const Outcome o = RunInProcess(args);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string undefined =
        "{\"value\": null, \"error\": \"the effect of D11 is unknown: B12x is not a finite "
        "number\", \"inputs\": null}";
    const std::size_t field = o.out.find("\"B12x\": {");
    ASSERT_NE(field, std::string::npos);
    EXPECT_NE(o.out.find("\"lowest\": " + undefined, field), std::string::npos) << o.out;
    const std::size_t margin = o.out.find("\"margin\": {\n");
    EXPECT_EQ(margin != std::string::npos, demag);
    if (demag) {
      EXPECT_NE(o.out.find("\"highest\": " + undefined, margin), std::string::npos);
    }
  }
}

TEST(ToleranceDemagnetisation, RefusesAMagnetWithoutHcj) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"tolerance", "--demag"},
       "--demag: magnet 1 has no Hcj: Br1 is a number: give a grade or a material for Hcj"},
      {{"tolerance", "--demag", "--Br1", "N42"}, "--demag: magnet 2 has no Hcj: Br2 is a number"},
      {{"tolerance", "--demag", "--Br1", "N42", "--material2", "Br=1.2T,aBr=-0.1", "--T-range",
        "20C..60C"},
       "--demag: magnet 2 has no Hcj: "},
  };
  for (const auto& c : cases) {
    const Outcome o = RunInProcess(c.args);
    EXPECT_EQ(o.status, 2) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

}  // namespace
}  // namespace cli_test
