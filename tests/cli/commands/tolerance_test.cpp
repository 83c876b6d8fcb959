// tolerance: the report's statistics in JSON and text, the same bits on any number of threads,
// the histogram picture, the refusals; and --threads on the other parallel commands.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <string>
#include <vector>

#include "cli/output/full_number.h"
#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// The text of a JSON member's value (a number or a word), after `"key": ` from `from` on.
TEST(Tolerance, JsonReportIsTheSameOnOneTwoAndThreeThreads) {
  // A fixed seed makes the draws repeatable, so the outputs can be compared as text. Br1 is given
  // as a grade and Br2 by a deviation, which puts two sources of tolerance into one report; the
  // lengths keep their default.
  const std::vector<std::string> args = {"tolerance", "--samples", "500",   "--seed", "7",
                                         "--x",       "5mm",       "--Br1", "N42",    "--tol-Br2",
                                         "20mT",      "--format",  "json"};
  std::vector<Outcome> runs;
  for (const char* threads : {"1", "2", "3"}) {
    std::vector<std::string> a = args;
    // Works on a fresh copy, because a repeated option is refused: appending to the shared list
    // would give --threads twice on the second run.
    a.insert(a.end(), {"--threads", threads});
    runs.push_back(RunInProcess(a));
    // Stops the test at a failed run, since the comparisons below index three finished outcomes.
    ASSERT_EQ(runs.back().status, 0) << runs.back().err;
  }
  // Compares the whole text, so even a last digit changed by adding the samples in another order
  // would fail.
  EXPECT_EQ(runs[1].out, runs[0].out);
  EXPECT_EQ(runs[2].out, runs[0].out);
  const std::string& json = runs[0].out;
  EXPECT_EQ(Member(json, "physics"), "\"exact\"");
  EXPECT_EQ(Member(json, "samples"), "500");
  // The offset where the block of F12 starts. It is passed to the lookups below so that they read
  // the statistics of F12 and not like-named members earlier in the report.
  const std::size_t force = json.find("\"F12\": {");
  ASSERT_NE(force, std::string::npos);
  ASSERT_NE(json.find("\"B12z\": {"), std::string::npos);
  for (const char* key :
       {"mean", "std", "p0.135", "p5", "p50", "p95", "p99.865", "min", "max", "sensitivities"}) {
    EXPECT_NE(Member(json, key, force), "") << key;
  }
  // The values are compared as numbers, not as text. The strict order min < p5 < p50 < p95 < max
  // also fails if the samples collapse to a single value.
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
  // Exact equality is meant: 20mT must come back as precisely 0.02 T, and the default 0.1 mm as
  // 0.0001 m, so neither the unit conversion nor the printing may lose digits.
  EXPECT_EQ(Full(Member(json, "minus", br2)), 0.02L);
  EXPECT_EQ(Full(Member(json, "plus", d12)), 0.0001L);
}

TEST(Tolerance, TextSaysThePhysicsAndRanksTheSensitivities) {
  const Outcome exact = RunInProcess({"tolerance", "--samples", "200", "--s", "2mm"});
  ASSERT_EQ(exact.status, 0) << exact.err;
  EXPECT_NE(exact.out.find("physics: the exact physics of the ideal magnets"), std::string::npos);
  // The gap moves the force most; it comes first.
  EXPECT_NE(exact.out.find("the largest first):\n    s +"), std::string::npos) << exact.out;
  // --tol 0 sets the general length deviation to nothing and --tol-h2 overrides it for one length.
  // That is why h2 is listed with +-0.05 mm below while D12 is listed as fixed.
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
  // Samples that cannot be calculated do not fail the command: the report still comes out with
  // status 0, the count in it and a warning on standard error.
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("failed samples: "), std::string::npos) << o.out;
  // One reason for all of them, without the limits that differ from sample to sample.
  EXPECT_NE(o.out.find("): the magnets overlap\n"), std::string::npos) << o.out;
  EXPECT_EQ(o.out.find("for other reasons"), std::string::npos);
  EXPECT_NE(o.err.find("samples could not be calculated"), std::string::npos);
}

TEST(Tolerance, Refusals) {
  const struct {
    // The whole command line, starting with the command.
    std::vector<std::string> args;
    // A fragment of the message, enough to tell which rule refused the line.
    const char* message;
  } cases[] = {
      {{"tolerance", "--dZ", "30mm", "--tol-s", "0.1mm"}, "use --tol-dZ"},
      {{"tolerance", "--s", "-1mm"}, "the magnets overlap: give s >= 0 or s <= -0.04 m"},
      {{"tolerance", "--format", "csv"}, "tolerance and pull write text or json"},
      {{"tolerance", "--samples", "0"}, "--samples: '0' is not a whole number from 1"},
      {{"tolerance", "--threads", "0"}, "--threads: '0' is not a whole number from 1"},
      {{"tolerance", "--seed", "-1"}, "--seed: '-1' is not a whole number"},
      {{"tolerance", "--T-range", "20C..80C"}, "magnet 1 has no material"},
      {{"tolerance", "--T-range", "80C..20C", "--Br1", "N42"}, "give the lower temperature first"},
      {{"tolerance", "--T-range", "80", "--Br1", "N42"}, "--T-range:"},
      {{"tolerance", "--tol-orient1", "1"}, "unknown option --tol-orient1"},
      {{"tolerance", "--tol-D12", "-1mm"}, "--tol-D12"},
      {{"tolerance", "--tol", "-0.1mm"}, "--tol: the deviation must be a finite number, 0 or more"},
      {{"tolerance", "--limit", "50mm"}, "--limit: '50mm'"},
      {{"point", "--limit", "50N"}, "--limit applies to tolerance only"},
      {{"tolerance", "--distribution", "lognormal"}, "is not uniform or normal"},
      {{"tolerance", "--exact", "--fixed-rules"}, "exclude each other"},
      {{"tolerance", "--plot", "h.txt"}, "does not end in .svg or .png"},
      {{"point", "--samples", "10"}, "--samples applies to tolerance only"},
      {{"sweep", "s", "0", "1", "3", "--tol-s", "1mm"}, "--tol-s applies to tolerance only"},
      {{"point", "--threads", "2"}, "--threads applies to the commands that calculate many"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunInProcess(c.args);
    // Status 2 marks a command line that is refused, against 1 for a calculation that fails.
    // Printing args[1] needs at least two arguments in a row of the table, which the rows above
    // have.
    EXPECT_EQ(o.status, 2) << c.args[1] << " " << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_TRUE(o.err.starts_with("tovirel-cli: ")) << o.err;
    // Nothing may reach standard output on a refusal, or a script could take it for a report.
    EXPECT_EQ(o.out, "");
  }
}

TEST(Tolerance, ReportStatesEachMagnetsTemperatureAndItsRemanenceThere) {
  const struct {
    // Only the options that differ; the command and the sample count are put in front of them in
    // the loop.
    std::vector<std::string> args;
    const char* line1;  // of the text
    // The remanence is cut after a few digits on purpose: the full number is printed, and 1.144 T
    // comes out as 1.14399..., so the test fixes the start and leaves the tail open. The expected
    // values follow one linear loss from 1.3 T at 20 C: 0.156 T over 100 degrees gives 1.144 T,
    // and 0.0936 T over 60 degrees gives 1.2064 T.
    const char* json1;  // magnet 1's entry in the JSON, from its start
  } cases[] = {
      {{"--Br1", "N42", "--Br2", "N42", "--T", "120C"},
       "  magnet 1 (N42): 120 C, Br1 1.144 T there\n",
       "{\"magnet\": 1, \"material\": \"N42\", \"T_from\": 1.20000000000000000000e+02, \"T_to\": "
       "1.20000000000000000000e+02, \"Br_from\": 1.14399"},
      {{"--Br1", "N42", "--Br2", "N35", "--T-range", "20C..80C"},
       "  magnet 1 (N42): 20 C to 80 C, Br1 1.3 T to 1.2064 T over it\n",
       "{\"magnet\": 1, \"material\": \"N42\", \"T_from\": 2.00000000000000000000e+01, \"T_to\": "
       "8.00000000000000000000e+01, \"Br_from\": 1.2999"},
      {{"--Br1", "1.1"},
       "  magnet 1: Br1 1.1 T, no material: the same at any temperature\n",
       "{\"magnet\": 1, \"material\": null, \"T_from\": null, \"T_to\": null, \"Br_from\": "
       "1.10000"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"tolerance", "--samples", "20"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome text = RunInProcess(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find(c.line1), std::string::npos) << text.out;
    // Text is the default format, so the same arguments serve for both runs and the JSON one only
    // adds to them.
    args.insert(args.end(), {"--format", "json"});
    const Outcome json = RunInProcess(args);
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find(c.json1), std::string::npos) << json.out;
  }
}

TEST(Tolerance, WarnsWhenTooFewSamplesLieBeyondTheOuterPercentiles) {
  const struct {
    const char* samples;
    // The change lies where ten samples are expected beyond an outer percentile: 0.00135 x 7407 =
    // 9.99945 still warns, 0.00135 x 7408 = 10.0008 does not.
    bool warned;
  } cases[] = {{"1", true}, {"10", true}, {"7407", true}, {"7408", false}};
  for (const auto& c : cases) {
    const Outcome o = RunInProcess({"tolerance", "--samples", c.samples, "--fixed-rules"});
    ASSERT_EQ(o.status, 0) << o.err;
    // Compares presence with the expected flag, so a warning that appears at 7408 fails just as
    // one missing at 7407 does.
    EXPECT_EQ(o.err.find("too few for p0.135 and p99.865") != std::string::npos, c.warned)
        << c.samples << ": " << o.err;
  }
}

TEST(Tolerance, StatisticsBeyondTheLargestNumberAreRefusedNamingTheTolerance) {
  // Each force is finite; their squared deviations are not.
  const Outcome o = RunInProcess({"tolerance", "--samples", "100", "--tol-Br1", "1e3090"});
  // Status 1, not 2: the command line is valid and the failure shows only in the calculation.
  EXPECT_EQ(o.status, 1) << o.err;
  EXPECT_EQ(o.out, "");
  EXPECT_NE(o.err.find("tovirel-cli: tolerance: the std of F12 is beyond the largest number: the "
                       "tolerance of Br1 is too wide for it (give --tol-Br1 a smaller deviation)"),
            std::string::npos)
      << o.err;
}

// The limit counts by its size in the nominal force's direction: a pull (F12 < 0) is weak above
// it, a push below. At the median half the samples lie beyond it.
TEST(Tolerance, LimitGivesTheShareOfSamplesOnItsWeakSide) {
  // Returns the report for the common arguments plus the extra ones. It uses EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  const auto json = [](const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"tolerance", "--samples", "400", "--s",
                                     "1mm",       "--format",  "json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome o = RunInProcess(args);
    EXPECT_EQ(o.status, 0) << o.err;
    return o.out;
  };
  for (const char* orient : {"up", "down"}) {
    SCOPED_TRACE(orient);
    const std::string plain = json({"--orient1", orient});
    // No offset is given here, so the test counts on the first p50 in the report being that of
    // F12.
    const long double p50 = Full(Member(plain, "p50"));
    const bool attract = std::string(orient) == "up";
    // The sign must be settled first, since the weak side and the sign of the limit expected below
    // both follow from it.
    ASSERT_EQ(p50 < 0, attract);
    // Take a pull with a median of -140 N. A size of 70 puts the limit at -70 N and no sample is
    // weaker; 280 puts it at -280 N and all of them are; 140 splits them in half. A share passes
    // up to 0.135 %, so with 400 samples a single one beyond the limit, 0.25 %, already fails.
    const struct {
      long double size;
      const char* pass;
      long double share;
    } cases[] = {{std::fabs(p50) / 2, "true", 0},
                 {2 * std::fabs(p50), "false", 1},
                 {std::fabs(p50), "false", 0.5L}};
    for (const auto& c : cases) {
      // Written with full digits, so that the limit read back can be compared exactly below.
      const std::string out = json({"--orient1", orient, "--limit", cli::FullNumber(c.size) + "N"});
      EXPECT_EQ(Member(out, "weak_side"), attract ? "\"upper\"" : "\"lower\"");
      EXPECT_EQ(Member(out, "attract"), attract ? "true" : "false");
      // The option gives a size without a sign; the report gives the limit the sign of the nominal
      // force.
      EXPECT_EQ(Full(Member(out, "limit")), attract ? -c.size : c.size);
      // One sample of 400 is the margin, as a sample lying at the median may fall on either side
      // of the limit.
      EXPECT_NEAR(Full(Member(out, "share_beyond_limit")), c.share, 1.0L / 400);
      EXPECT_EQ(Member(out, "pass"), c.pass);
    }
  }
  const Outcome text =
      RunInProcess({"tolerance", "--samples", "100", "--s", "1mm", "--limit", "50N"});
  EXPECT_NE(text.out.find("  limit -50 N: the magnets attract (F12 < 0): the weak side is the "
                          "upper percentiles, F12 above the limit\n  beyond the limit: 0 of 100 "
                          "samples (0 %): pass, within 0.135 %\n"),
            std::string::npos)
      << text.out;
}

TEST(Tolerance, HistogramPictureIsWritten) {
  const std::string file = ScratchDir() + "/hist.png";
  // Both magnets get a grade, because --T-range is refused for a magnet without a material.
  const Outcome o =
      RunProgram({"tolerance", "--samples", "300", "--Br1", "N42", "--Br2", "N42", "--T-range",
                  "80C", "--limit", "150N", "--plot", file, "--size", "640x480"});
  ASSERT_EQ(o.status, 0) << o.err;
  const QImage image(QString::fromStdString(file));
  // QImage is null when the file is missing or cannot be decoded, so this must hold before the
  // size means anything.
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
    // Without --threads the program chooses the number itself; the run with one thread must then
    // print the same text.
    const Outcome all = RunInProcess(command);
    std::vector<std::string> one = command;
    one.insert(one.end(), {"--threads", "1"});
    const Outcome single = RunInProcess(one);
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(single.out, all.out) << command[0];
  }
  // Three threads for two rows: having more threads than work must neither lose nor repeat a row.
  const Outcome batch =
      RunInProcess({"batch", "-", "--threads", "3"}, "D22,s\n0.03,0.001\n0.04,0.002\n");
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(ParseCsv(batch.out).rows.size(), 2u);
}

}  // namespace
}  // namespace cli_test
