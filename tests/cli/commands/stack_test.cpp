// stack: a two-magnet stack gives the bits of point --exact in every orientation and listing
// order, Newton's third law pair by pair; the file's refusals reach the command line with their
// line and key.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/cli/cli_harness.h"

namespace {

using cli_test::kFloatingStack;
using cli_test::Outcome;
using cli_test::RunInProcess;

// Every length a binary fraction, so that the gap the stack derives from the heights is the gap
// point is given: 0.0234375 - 0.015625 = 0.0078125 exactly.
std::string TwoMagnets(const char* lower, const char* upper, bool upperFirst) {
  // The lower magnet has no "D_in"; the point run it is compared with gives --D11 0, so the test
  // also pins that a missing bore means a solid magnet. These texts repeat the arguments of that
  // point run and must change together with them.
  const std::string a = std::string(
                            "{\"D_out\": \"0.03125\", \"h\": \"0.015625\", \"Br\": \"1.25\", "
                            "\"z\": \"0\", \"orient\": \"") +
                        lower + "\"}";
  const std::string b = std::string(
                            "{\"D_in\": \"0.0078125\", \"D_out\": \"0.03125\", \"h\": "
                            "\"0.0078125\", \"Br\": \"0.9\", \"z\": \"0.0234375\", "
                            "\"orient\": \"") +
                        upper + "\"}";
  // upperFirst swaps only the places in the list; the heights stay, so the physical system is the
  // same and a caller must pick its results by listing order.
  return "{\"magnets\": [" + (upperFirst ? b + ", " + a : a + ", " + b) + "]}";
}

// Returns the first capture group of every match, in text order, and an empty vector when nothing
// matches. A pattern without a group would give empty strings, so callers check the count before
// they index.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  // The iterators keep a pointer to the expression, so it must be a named object that outlives the
  // loop.
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

// Flips the sign in the text itself, so no digit passes through parsing and rounding: "-1.5e+00"
// becomes "1.5e+00" and back. A zero would gain a sign and no longer match an unsigned zero.
std::string Negated(const std::string& full) {
  return full[0] == '-' ? full.substr(1) : "-" + full;
}

TEST(Stack, TwoMagnetsGiveTheBitsOfPointExact) {
  for (const char* lower : {"up", "down"}) {
    for (const char* upper : {"up", "down"}) {
      // The force on the upper magnet is bilinear in the magnetisations: turning both over
      // leaves it, so it is the model's with Orient1 the product of the orientations.
      const char* orient1 = std::string(lower) == upper ? "up" : "down";
      const Outcome point =
          RunInProcess({"point",     "--exact",   "--format", "json",      "--D11", "0",
                        "--D12",     "0.03125",   "--h1",     "0.015625",  "--Br1", "1.25",
                        "--orient1", orient1,     "--D21",    "0.0078125", "--D22", "0.03125",
                        "--h2",      "0.0078125", "--Br2",    "0.9",       "--s",   "0.0078125"});
      ASSERT_EQ(point.status, 0) << point.err;
      // [^}]* cannot cross a closing brace, which keeps the match inside the F12 object; the
      // "exact" value of another result is not picked up.
      const std::vector<std::string> exact =
          Matches(point.out, "\"F12\": \\{[^}]*\"exact\": ([-+.e0-9]+)");
      ASSERT_EQ(exact.size(), 1u) << point.out;
      for (const bool upperFirst : {false, true}) {
        const Outcome stack =
            RunInProcess({"stack", "-", "--format", "json"}, TwoMagnets(lower, upper, upperFirst));
        ASSERT_EQ(stack.status, 0) << stack.err;
        const std::vector<std::string> Fz = Matches(stack.out, "\"Fz\": ([-+.e0-9]+)");
        ASSERT_EQ(Fz.size(), 2u) << stack.out;
        // Results follow the listing order, not the heights: with upperFirst the upper magnet's
        // force is Fz[0], otherwise Fz[1].
        const std::string& onUpper = Fz[upperFirst ? 0 : 1];
        const std::string& onLower = Fz[upperFirst ? 1 : 0];
        // The numbers are compared as printed text, without a tolerance, so a difference in the
        // last written digit fails.
        EXPECT_EQ(onUpper, exact[0]) << lower << " " << upper;
        EXPECT_EQ(onLower, Negated(exact[0])) << lower << " " << upper;
        const std::vector<std::string> k = Matches(stack.out, "\"k\": ([-+.e0-9]+)");
        ASSERT_EQ(k.size(), 2u);
        EXPECT_EQ(k[0], k[1]);  // the gap is the pair's only variable
      }
    }
  }
}

TEST(Stack, TextGivesEachMagnetAndTheFieldAtAPoint) {
  const Outcome o =
      RunInProcess({"stack", "-", "--x", "0", "--z", "40mm", "--units", "mm"},
                   "{\"magnets\": [{\"D_out\": \"20mm\", \"h\": \"10mm\", \"Br\": \"N42\", \"z\": "
                   "\"0\", \"name\": \"base\"},\n {\"D_out\": \"20mm\", \"h\": \"10mm\", \"Br\": "
                   "\"N42\", \"z\": \"15mm\", \"orient\": \"down\"}]}");
  ASSERT_EQ(o.status, 0) << o.err;
  // Equality, not a search: any further note on standard error fails. It also pins numbering from
  // 1 and that an unnamed magnet gets no parentheses.
  EXPECT_EQ(o.err,
            "tovirel-cli: magnet 1 (base) Br N42: typical remanence 1.30 T\n"
            "tovirel-cli: magnet 2 Br N42: typical remanence 1.30 T\n");
  // The pattern takes only lines ended by a newline, so a last line without one would be missing
  // from the count: two magnets and the field point.
  const std::vector<std::string> lines = Matches(o.out, "([^\n]*)\n");
  ASSERT_EQ(lines.size(), 3u) << o.out;
  // regex_match must cover the whole line. The mass follows from the disc: pi * (10 mm)^2 * 10 mm
  // = 3.14e-6 m^3, which at about 7500 kg/m^3 gives 0.02356 kg.
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex("magnet 1 \\(base\\): z = 0 mm, Fz = -[0-9.]+ N, k = [0-9.]+ N/mm, "
                           "m = 0.0235[0-9]* kg")))
      << lines[0];  // like poles 5 mm apart push the base down, the harder the closer: k > 0
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("magnet 2: z = 15 mm, Fz = [0-9.]+ N, .*")))
      << lines[1];
  // On the axis Bx is zero, and above the downward magnet Bz is negative, so the angle is half a
  // turn; its sign may come out either way, hence -?.
  EXPECT_TRUE(
      std::regex_match(lines[2], std::regex("at x = 0 mm, z = 40 mm: Bx = 0 mT, Bz = -[0-9.]+ mT, "
                                            "B = [0-9.]+ mT, Fi = -?180 deg")))
      << lines[2];
}

TEST(Stack, FreeMagnetsFloatAtTheirBalance) {
  const Outcome o =
      RunInProcess({"stack", "-", "--from", "0", "--to", "0.2", "--units", "mm"}, kFloatingStack);
  ASSERT_EQ(o.status, 0) << o.err;
  // The force equals the load carried, which is the condition of balance. It exceeds the magnet's
  // own weight, 0.002945 kg * 9.80665 m/s^2 = 0.0289 N, so the magnet bears an extra load.
  EXPECT_NE(o.out.find("magnet 2: z = 58.02 mm, Fz = 0.07792 N, k = 0.005423 N/mm, m = "
                       "0.002945 kg, free, carries 0.07792 N\n"),
            std::string::npos)
      << o.out;
  // With one free magnet the matrix has a single entry, so its eigenvalue is the k above; positive
  // means a restoring force. The frequency uses the whole carried mass, 0.07792 / 9.80665 =
  // 0.007946 kg: sqrt(5.423 / 0.007946) / (2 pi) = 4.158 Hz.
  EXPECT_NE(o.out.find("balance: stable along the axis (eigenvalues of the free magnets' "
                       "stiffness matrix: 0.005423 N/mm), frequencies 4.158 Hz"),
            std::string::npos)
      << o.out;
}

TEST(Stack, RefusalsNameTheFileTheLineAndTheKey) {
  const struct {
    std::vector<std::string> args;
    // err is searched for within standard error, so an entry may stop before the message ends; one
    // that closes with a newline also pins the end of its line.
    std::string input, err;
  } kCases[] = {
      {{"stack", "-"},
       "{\"magnets\": [\n{\"D_out\": \"20mm\", \"h\": \"-1mm\", \"Br\": \"1\", \"z\": 0}]}",
       "tovirel-cli: standard input: line 2: magnet 1, \"h\": h must be greater than 0\n"},
      {{"stack", "-"},
       "{\"magnets\": [\n{\"D_out\": \"20mm\",,",
       "tovirel-cli: standard input: line 2: in the value of \"magnets\": expected a key in "
       "quotes"},
      {{"stack", "/nonexistent/s.json"}, "", "tovirel-cli: /nonexistent/s.json: cannot open it"},
      {{"stack", "/"}, "", "tovirel-cli: /: it is a directory, not a stack file\n"},
      {{"stack"}, "", "tovirel-cli: stack needs FILE.json, or - for standard input\n"},
      {{"stack", "-", "--exact"},
       "",
       "tovirel-cli: option --exact does not apply to stack: a stack is always exact\n"},
      {{"stack", "-", "--format", "csv"},
       "",
       "tovirel-cli: option --format: stack writes text or json\n"},
      {{"stack", "-", "--D11", "0"},
       "",
       "tovirel-cli: option --D11 cannot be given with stack: the file gives the magnets\n"},
      {{"stack", "-", "--from", "0"},
       "",
       "tovirel-cli: stack: --from and --to go together, as the range of the free magnets\n"},
      {{"stack", "-"},
       kFloatingStack,
       "tovirel-cli: standard input: free magnets float within a range of heights: give --from "
       "A --to B"},
      {{"stack", "-", "--from", "0", "--to", "12mm"},
       kFloatingStack,
       "tovirel-cli: standard input: no balance: magnet 2 cannot float with its bottom face "
       "between 0.01 and 0.012 m"},
  };
  for (const auto& c : kCases) {
    const Outcome o = RunInProcess(c.args, c.input);
    EXPECT_EQ(o.status, 2) << c.input;
    // A refusal must leave standard output empty, so that a reader of the results never gets a
    // partial one.
    EXPECT_EQ(o.out, "");
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
  }
  // Magnets so large that the exact force overflows: no number is written as a result.
  const Outcome huge =
      RunInProcess({"stack", "-"},
                   "{\"magnets\": [{\"D_out\": \"1e4900\", \"h\": \"1e4900\", \"Br\": 1, "
                   "\"z\": 0}, {\"D_out\": \"1e4900\", \"h\": \"1e4900\", \"Br\": 1, \"z\": "
                   "\"2e4900\"}]}");
  // Status 1, unlike the 2 of the table: the input is accepted, since 1e4900 fits a long double,
  // and the calculation fails. Force grows with the square of size, about 1e9800 here, far past
  // the largest value near 1e4932.
  EXPECT_EQ(huge.status, 1);
  EXPECT_EQ(huge.out, "");
  EXPECT_EQ(huge.err,
            "tovirel-cli: standard input: the exact physics gives no number for the "
            "force of magnet 1 (sizes or distances beyond its range)\n");
}

}  // namespace

namespace {

TEST(Stack, DemagnetisationOfEachMagnetAmongTheOthers) {
  // The object is left open so that each use can add its own height and orientation. The rings are
  // 20 mm high and 20.5 mm apart from base to base, which leaves gaps of 0.5 mm.
  const std::string ring =
      "{\"D_in\": \"10mm\", \"D_out\": \"30mm\", \"h\": \"20mm\", \"Br\": "
      "\"N42\", \"T\": \"80C\", ";
  const Outcome o =
      RunInProcess({"stack", "-", "--demag", "--format", "json"},
                   "{\"magnets\": [" + ring + "\"z\": \"-20.5mm\", \"orient\": \"down\"}, " + ring +
                       "\"z\": \"0\"}, " + ring + "\"z\": \"20.5mm\", \"orient\": \"down\"}]}");
  ASSERT_EQ(o.status, 0) << o.err;
  // The middle ring is repelled from both sides and loses more than either end.
  const std::vector<std::string> shares = Matches(o.out, "\"share_past_Hcj\": ([-+.e0-9]+)");
  ASSERT_EQ(shares.size(), 3u) << o.out;
  // A tolerance instead of equality, because the two ends sit at different heights and their sums
  // may round differently.
  EXPECT_NEAR(std::stold(shares[0]), std::stold(shares[2]), 1e-15L);  // mirrored ends
  // Shares are not negative, so this also shows that the middle ring has volume past Hcj, in line
  // with the note on magnet 2 expected below.
  EXPECT_GT(std::stold(shares[1]), std::stold(shares[0]));
  EXPECT_NE(o.err.find("tovirel-cli: magnet 2: "), std::string::npos) << o.err;
}

}  // namespace
