// tolerance: the report's statistics in JSON and text, the same bits on any number of threads,
// the histogram picture, the refusals; and --threads on the other parallel commands.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "cli_harness.h"

namespace cli_test {
namespace {

// The text of a JSON member's value (a number or a word), after `"key": ` from `from` on.
std::string Member(const std::string& json, const std::string& key, std::size_t from = 0) {
  const std::size_t at = json.find("\"" + key + "\": ", from);
  if (at == std::string::npos) {
    return "";
  }
  const std::size_t begin = at + key.size() + 4;
  return json.substr(begin, json.find_first_of(",\n}", begin) - begin);
}

TEST(Tolerance, JsonReportIsTheSameOnOneTwoAndThreeThreads) {
  const std::vector<std::string> args = {"tolerance", "--samples", "500",   "--seed", "7",
                                         "--x",       "5mm",       "--Br1", "N42",    "--tol-Br2",
                                         "20mT",      "--format",  "json"};
  std::vector<Outcome> runs;
  for (const char* threads : {"1", "2", "3"}) {
    std::vector<std::string> a = args;
    a.insert(a.end(), {"--threads", threads});
    runs.push_back(RunInProcess(a));
    ASSERT_EQ(runs.back().status, 0) << runs.back().err;
  }
  EXPECT_EQ(runs[1].out, runs[0].out);
  EXPECT_EQ(runs[2].out, runs[0].out);
  const std::string& json = runs[0].out;
  EXPECT_EQ(Member(json, "physics"), "\"exact\"");
  EXPECT_EQ(Member(json, "samples"), "500");
  const std::size_t force = json.find("\"F12\": {");
  ASSERT_NE(force, std::string::npos);
  ASSERT_NE(json.find("\"B12z\": {"), std::string::npos);
  for (const char* key :
       {"mean", "std", "p0.135", "p5", "p50", "p95", "p99.865", "min", "max", "sensitivities"}) {
    EXPECT_NE(Member(json, key, force), "") << key;
  }
  const long double p5 = Full(Member(json, "p5", force)), p95 = Full(Member(json, "p95", force));
  EXPECT_LT(Full(Member(json, "min", force)), p5);
  EXPECT_LT(p5, Full(Member(json, "p50", force)));
  EXPECT_LT(Full(Member(json, "p50", force)), p95);
  EXPECT_LT(p95, Full(Member(json, "max", force)));
  // The grade's range for Br1, the +- given for Br2, the default +-0.1 mm on the lengths.
  const std::size_t br2 = json.find("{\"name\": \"Br2\"");
  const std::size_t d12 = json.find("{\"name\": \"D12\"");
  ASSERT_NE(br2, std::string::npos);
  ASSERT_NE(d12, std::string::npos);
  EXPECT_EQ(Full(Member(json, "minus", br2)), 0.02L);
  EXPECT_EQ(Full(Member(json, "plus", d12)), 0.0001L);
}

TEST(Tolerance, TextSaysThePhysicsAndRanksTheSensitivities) {
  const Outcome exact = RunInProcess({"tolerance", "--samples", "200", "--s", "2mm"});
  ASSERT_EQ(exact.status, 0) << exact.err;
  EXPECT_NE(exact.out.find("physics: the exact physics of the ideal magnets"), std::string::npos);
  // The gap moves the force most; it comes first.
  EXPECT_NE(exact.out.find("the largest first):\n    s +"), std::string::npos) << exact.out;
  const Outcome fixed =
      RunInProcess({"tolerance", "--samples", "200", "--s", "2mm", "--fixed-rules", "--tol", "0",
                    "--tol-h2", "0.05mm", "--distribution", "normal", "--units", "mm"});
  ASSERT_EQ(fixed.status, 0) << fixed.err;
  EXPECT_NE(fixed.out.find("physics: the fixed rules"), std::string::npos);
  EXPECT_NE(fixed.out.find("normal, the limits at 3 sigma"), std::string::npos);
  EXPECT_NE(fixed.out.find("  h2 20 mm +-0.05 mm\n"), std::string::npos) << fixed.out;
  EXPECT_NE(fixed.out.find("  D12 30 mm fixed\n"), std::string::npos);
}

TEST(Tolerance, SamplesThatOverlapAreCountedAndNamed) {
  // A centre distance of 20 mm varied by +-0.1 mm: about half the samples overlap.
  const Outcome o = RunInProcess({"tolerance", "--samples", "400", "--dZ", "20mm"});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("failed samples: "), std::string::npos) << o.out;
  // One reason for all of them, without the limits that differ from sample to sample.
  EXPECT_NE(o.out.find("): the magnets overlap\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("for other reasons"), std::string::npos);
  EXPECT_NE(o.err.find("samples could not be calculated"), std::string::npos);
}

TEST(Tolerance, Refusals) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"tolerance", "--dZ", "30mm", "--tol-s", "0.1mm"}, "use --tol-dZ"},
      {{"tolerance", "--s", "-1mm"}, "the magnets overlap: give s >= 0 or s <= -0.04 m"},
      {{"tolerance", "--format", "csv"}, "tolerance writes text or json"},
      {{"tolerance", "--samples", "0"}, "--samples: '0' is not a whole number from 1"},
      {{"tolerance", "--threads", "0"}, "--threads: '0' is not a whole number from 1"},
      {{"tolerance", "--seed", "-1"}, "--seed: '-1' is not a whole number"},
      {{"tolerance", "--T-range", "20C..80C"}, "magnet 1 has no material"},
      {{"tolerance", "--T-range", "80C..20C", "--Br1", "N42"}, "give the lower temperature first"},
      {{"tolerance", "--T-range", "80", "--Br1", "N42"}, "--T-range:"},
      {{"tolerance", "--tol-orient1", "1"}, "unknown option --tol-orient1"},
      {{"tolerance", "--tol-D12", "-1mm"}, "--tol-D12"},
      {{"tolerance", "--distribution", "lognormal"}, "is not uniform or normal"},
      {{"tolerance", "--exact", "--fixed-rules"}, "exclude each other"},
      {{"tolerance", "--plot", "h.txt"}, "does not end in .svg or .png"},
      {{"point", "--samples", "10"}, "--samples applies to tolerance only"},
      {{"sweep", "s", "0", "1", "3", "--tol-s", "1mm"}, "--tol-s applies to tolerance only"},
      {{"point", "--threads", "2"}, "--threads applies to the commands that calculate many"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunInProcess(c.args);
    EXPECT_EQ(o.status, 2) << c.args[1] << " " << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_TRUE(o.err.starts_with("tovirel-cli: ")) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

TEST(Tolerance, HistogramPictureIsWritten) {
  const std::string file = ScratchDir() + "/hist.png";
  const Outcome o = RunProgram({"tolerance", "--samples", "300", "--Br1", "N42", "--Br2", "N42",
                                "--T-range", "80C", "--plot", file, "--size", "640x480"});
  ASSERT_EQ(o.status, 0) << o.err;
  const QImage image(QString::fromStdString(file));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 640);
  EXPECT_EQ(image.height(), 480);
}

TEST(Threads, ParallelCommandsGiveTheSameRowsOnAnyNumberOfThreads) {
  const std::vector<std::vector<std::string>> commands = {
      {"sweep", "s", "0", "20mm", "41", "--exact"},
      {"map", "0", "20mm", "5", "-20mm", "20mm", "9"},
      {"solve", "s", "--F12", "-50", "--from", "0", "--to", "20mm", "--steps", "50"},
  };
  for (const std::vector<std::string>& command : commands) {
    const Outcome all = RunInProcess(command);
    std::vector<std::string> one = command;
    one.insert(one.end(), {"--threads", "1"});
    const Outcome single = RunInProcess(one);
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(single.out, all.out) << command[0];
  }
  const Outcome batch =
      RunInProcess({"batch", "-", "--threads", "3"}, "D22,s\n0.03,0.001\n0.04,0.002\n");
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(ParseCsv(batch.out).rows.size(), 2u);
}

}  // namespace
}  // namespace cli_test
