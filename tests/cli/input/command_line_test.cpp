// The program as a script sees it: command lines, their output or message, and exit status.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_harness.h"

namespace cli_test {
namespace {

// One command line with the answer it must give. The texts are fragments rather than whole
// outputs, so a row fixes what it is about and leaves the rest open. When the status is not 0, the
// test is stricter: err must then be the start of the message and standard output must be empty.
struct Case {
  // The arguments after the program's name. An empty list is a valid case and must be answered
  // with the missing command message.
  std::vector<std::string> args;
  // 0 for a result, 1 for a fault in the arithmetic, 2 for a refused command line or input. A
  // batch row that is bad does not change the status: its message goes into the error column of
  // the output and the status stays 0.
  int status;
  std::string out;  // must appear on standard output ("" for none when status != 0)
  // With status 0 this is a note or warning, such as the one about slice heights; an empty text
  // then matches whatever is printed.
  std::string err;  // must appear on standard error
  // Fed to standard input, which batch reads when its file is given as "-". The default lets the
  // other rows leave it out.
  std::string input = "";
};

// What the default magnets give when they touch, with s = 0 and dZ = 0.02 m. Several rows share
// it: they spell out a default value in another form, such as --D11=0.01 or --h1 with blanks
// around the number, and must not change the result. On the axis B12x is 0, so B12 is the size of
// B12z and the angle is -180 degrees. It must stay defined above the table, which copies it while
// the program starts; objects in one file are initialised in the order they are written.
const std::string kDefaultPoint =
    "dZ = 0.02 m\n"
    "B12x = 0 T\n"
    "B12z = -0.1531 T\n"
    "B12 = 0.1531 T\n"
    "Fi12 = -180 deg\n"
    "F12 = -149.9 N\n"
    "F < 0, dZ > 0: the magnets attract\n";

// Rows are independent, so their order is free. Some expected numbers are derived: two heights of
// 20 mm give the lower limit s <= -40 mm, and 2001 x 2001 points make 4004001, just over the
// 4000000 allowed. The input with a NUL byte gives its length, 15, because a string built from the
// literal alone would end at the NUL. A number like 1e5000 is refused as text with status 2, while
// 1e4932 can be read and overflows later, with status 1.
const std::vector<Case> kCases = {
    // Good command lines.
    {{"point"}, 0, kDefaultPoint, "16 slice heights"},
    {{"point", "--D11=0.01", "--s", "0", "--x", "0", "--orient1", "up"}, 0, kDefaultPoint, ""},
    {{"point", "--dZ", "0.03", "--orient1", "down"}, 0, "s = 0.01 m\n", ""},
    {{"point", "--Br1", "0"}, 0, "F = 0: the magnets do not interact\n", ""},
    // Limits in the output's units; --lang ru: the window's own texts, in SI.
    {{"point", "--D22", "5mm", "--units", "mm"},
     2,
     "",
     "tovirel-cli: D22 must be greater than D21 = 10 mm\n"},
    {{"point", "--s", "-1mm", "--units", "mm"},
     2,
     "",
     "tovirel-cli: the magnets overlap: give s >= 0 or s <= -40 mm, or D11 >= 30 mm, or D21 >= 30 "
     "mm\n"},
    {{"point", "--Br1", "0", "--lang", "ru"}, 0, "F = 0, магниты не взаимодействуют\n", ""},
    {{"point", "--D11", "0.03", "--units", "mm", "--lang=ru"},
     2,
     "",
     "tovirel-cli: Введите D12 > 0.03\n"},
    {{"point", "--lang", "de"}, 2, "", "tovirel-cli: option --lang: 'de' is not en or ru"},
    {{"point", "--h1", " 0.02\t"}, 0, kDefaultPoint, ""},
    {{"--help"}, 0, "Examples:\n  tovirel-cli point\n", ""},
    {{"point", "--version"}, 0, "tovirel-cli 1.", ""},
    // A NUL byte is no end of the text; echoed bad texts are short and on one line.
    {{"batch", "-"},
     0,
     "2,,,,,,,,,D22: '0.03\\x00' holds a NUL byte\n",
     "",
     std::string("D22\n0.03\0\n0.03\n", 15)},
    {{"point", "--orient1", "sideways\nand a very long text after the line break"},
     2,
     "",
     "tovirel-cli: --orient1: 'sideways\\x0Aand a very long text after t...' is neither up nor "
     "down\n"},
    {{"point", "--D11", "abc", "-h"}, 0, "Usage:", ""},
    {{"sweep", "s", "0", "0.01", "3"},
     0,
     "s [m],dZ [m],B12x [T],B12z [T],B12 [T],Fi12 [deg],F12 [N],grid k "
     "[N/m],error\n0.00000000000000000000e+00,",
     ""},
    {{"sweep", "s", "-0.03", "0", "2"},
     0,
     "\"the magnets overlap: give s >= 0 or s <= -0.04 m, or D11 >= 0.03 m, or D21 >= 0.03 m\"\n",
     ""},
    {{"batch", "-"},
     0,
     "2,,,,,,,,,\"s: '1,5' is not a valid floating point value\"\n",
     "",
     "s\n\"1,5\"\n0\n"},
    // Unknown, repeated or valueless options, texts that are not numbers.
    {{},
     2,
     "",
     "tovirel-cli: missing command: point, sweep, map, solve, batch, tolerance, pull or stack (see "
     "--help)"},
    {{"--D11", "0"}, 2, "", "tovirel-cli: missing command"},
    {{"pointe"}, 2, "", "tovirel-cli: unknown command 'pointe'"},
    {{"point", "--d11", "0"}, 2, "", "tovirel-cli: unknown option --d11"},
    {{"point", "--D11", "0", "--D11=0"}, 2, "", "tovirel-cli: option --D11 is given twice"},
    {{"point", "--exact", "--exact"}, 2, "", "tovirel-cli: option --exact is given twice"},
    {{"point", "--Br2"}, 2, "", "tovirel-cli: option --Br2 needs a value"},
    {{"point", "--D11", "--D12", "0.04"}, 2, "", "tovirel-cli: option --D11 needs a value"},
    {{"point", "--h1", "1,5"},
     2,
     "",
     "tovirel-cli: --h1: '1,5' is not a valid floating point value"},
    {{"point", "--z="}, 2, "", "tovirel-cli: --z: '' is not a valid floating point value"},
    {{"point", "--x", "1e5000"},
     2,
     "",
     "tovirel-cli: --x: '1e5000' is not a valid floating point value"},
    {{"point", "--orient1", "north"},
     2,
     "",
     "tovirel-cli: --orient1: 'north' is neither up nor down"},
    {{"point", "--s", "0", "--dZ", "0.02"}, 2, "", "tovirel-cli: --s and --dZ exclude each other"},
    {{"point", "--exact=yes"}, 2, "", "tovirel-cli: option --exact takes no value"},
    {{"point", "0.02"}, 2, "", "tovirel-cli: unexpected argument '0.02'"},
    {{"point", "--format", "xml"},
     2,
     "",
     "tovirel-cli: option --format: 'xml' is not text, json or csv"},
    {{"point", "--plot", "f.svg"},
     2,
     "",
     "tovirel-cli: option --plot applies to sweep, map, tolerance and stack --sweep only"},
    {{"point", "--units", "inch"},
     2,
     "",
     "tovirel-cli: option --units: 'inch' is not si, mm or in"},
    {{"sweep", "s", "0", "0.01"}, 2, "", "tovirel-cli: sweep needs VAR FROM TO N"},
    {{"sweep", "h1", "0", "0.01", "3"},
     2,
     "",
     "tovirel-cli: sweep VAR: 'h1' is not one of s, dZ, x, z"},
    {{"sweep", "s", "0", "0,01", "3"},
     2,
     "",
     "tovirel-cli: sweep TO: '0,01' is not a valid floating point value"},
    {{"sweep", "s", "0", "0.01", "0"},
     2,
     "",
     "tovirel-cli: sweep N: '0' is not a whole number from 1 to 100000"},
    {{"sweep", "s", "0", "0.01", "3.5"}, 2, "", "tovirel-cli: sweep N: '3.5'"},
    {{"sweep", "s", "0", "0.01", "3", "--dZ", "0.02"},
     2,
     "",
     "tovirel-cli: option --dZ cannot be given with sweep s"},
    {{"sweep", "z", "0", "0.01", "3", "--z", "0"},
     2,
     "",
     "tovirel-cli: option --z cannot be given with sweep z"},
    {{"sweep", "x", "0", "0.01", "3", "--plot", "f.jpg"},
     2,
     "",
     "tovirel-cli: option --plot: 'f.jpg' does not end in .svg or .png"},
    {{"sweep", "x", "0", "0.01", "3", "--format", "csv"},
     2,
     "",
     "tovirel-cli: option --format applies to point, pull, tolerance and stack only"},
    {{"sweep", "x", "0", "0.01", "3", "--Br1", "x"},
     2,
     "",
     "tovirel-cli: --Br1: 'x' is not a valid floating point value"},
    {{"solve"}, 2, "", "tovirel-cli: solve needs VAR"},
    {{"solve", "x", "--F12", "0", "--from", "0", "--to", "1"},
     2,
     "",
     "tovirel-cli: solve VAR: 'x' is not s or dZ"},
    {{"solve", "s", "--from", "0", "--to", "0.02"},
     2,
     "",
     "tovirel-cli: solve needs one of --F12 TARGET, --peak and --float"},
    {{"solve", "s", "--F12", "1", "--peak", "--from", "0", "--to", "0.02"},
     2,
     "",
     "tovirel-cli: options --F12 and --peak exclude each other"},
    {{"solve", "s", "--float", "--peak", "--from", "0", "--to", "0.02"},
     2,
     "",
     "tovirel-cli: options --peak and --float exclude each other"},
    {{"solve", "s", "--F12", "1", "--load", "5g", "--from", "0", "--to", "0.02"},
     2,
     "",
     "tovirel-cli: option --load applies to solve --float only"},
    {{"solve", "s", "--float", "--load", "5", "--from", "0", "--to", "0.02"},
     2,
     "",
     "tovirel-cli: option --load: '5' is not a mass (g, kg) or a force (N, kN) with its unit"},
    {{"solve", "s", "--float", "--load", "5mg", "--from", "0", "--to", "0.02"},
     2,
     "",
     "tovirel-cli: option --load: '5mg': unknown unit 'mg', use g, kg"},
    {{"point", "--float"}, 2, "", "tovirel-cli: option --float applies to solve only"},
    {{"solve", "s", "--F12", "1", "--from", "0"},
     2,
     "",
     "tovirel-cli: solve needs the range --from A --to B"},
    {{"solve", "s", "--F12", "1", "--from", "2cm", "--to", "0.02"},
     2,
     "",
     "tovirel-cli: solve: --from must be below --to"},
    {{"solve", "s", "--F12", "1", "--from", "0", "--to", "0.02", "--s", "0"},
     2,
     "",
     "tovirel-cli: option --s cannot be given with solve s"},
    {{"solve", "dZ", "--F12", "1xN", "--from", "0", "--to", "0.02"},
     2,
     "",
     "tovirel-cli: option --F12: '1xN': unknown unit 'xN', use N, kN"},
    {{"solve", "s", "--F12", "1", "--from", "0", "--to", "0.02", "--steps", "0"},
     2,
     "",
     "tovirel-cli: option --steps: '0' is not a whole number from 1 to 100000"},
    {{"point", "--peak"}, 2, "", "tovirel-cli: option --peak applies to solve only"},
    {{"map", "0", "0.01", "2", "-0.01", "0.01"}, 2, "", "tovirel-cli: map needs XFROM XTO NX"},
    {{"map", "0", "0.01", "1", "-0.01", "0.01", "3"},
     2,
     "",
     "tovirel-cli: map NX: '1' is not a whole number from 2 to 100000"},
    {{"map", "-0.01", "0.01", "3", "-0.01", "0.01", "3"},
     2,
     "",
     "tovirel-cli: map XFROM, XTO: radii from the axis, not negative"},
    {{"map", "0", "0.01", "3", "0.01", "0.01", "3"},
     2,
     "",
     "tovirel-cli: map ZFROM, ZTO: the same value, so the map has no area"},
    {{"map", "0", "0.01", "2001", "-0.01", "0.01", "2001"},
     2,
     "",
     "tovirel-cli: map NX x NZ: 4004001 points, more than 4000000"},
    {{"map", "0", "0.01", "3", "-0.01", "0.01", "3", "--x", "0"},
     2,
     "",
     "tovirel-cli: option --x cannot be given with map"},
    {{"map", "0", "0.01", "3", "-0.01", "0.01", "3", "--s", "-0.01"},
     2,
     "",
     "tovirel-cli: the magnets overlap: give s >= 0 or s <= -0.04 m, or D11 >= 0.03 m, or D21 >= "
     "0.03 m"},
    {{"batch"}, 2, "", "tovirel-cli: batch needs FILE.csv"},
    {{"batch", "/nonexistent/in.csv"}, 2, "", "tovirel-cli: /nonexistent/in.csv: cannot open it"},
    {{"batch", "/"}, 2, "", "tovirel-cli: /: it is a directory, not a CSV file\n"},
    {{"batch", "-", "--Br1", "1"}, 2, "", "tovirel-cli: option --Br1 cannot be given with batch"},
    {{"batch", "-"},
     2,
     "",
     "tovirel-cli: standard input: columns s and dZ exclude each other",
     "dZ,Br1,s\n1,1,1\n"},
    {{"batch", "-"}, 2, "", "tovirel-cli: standard input: column s is given twice", "s, s\n"},
    {{"batch", "-"}, 2, "", "tovirel-cli: standard input: no header row", "\n\n"},
    // Failed checks: the window's message, status 2.
    {{"point", "--D11", "-0.001"}, 2, "", "tovirel-cli: D11 must be 0 or more"},
    {{"point", "--D11", "0.03"}, 2, "", "tovirel-cli: D12 must be greater than D11 = 0.03 m"},
    {{"point", "--h2", "0"}, 2, "", "tovirel-cli: h2 must be greater than 0"},
    {{"point", "--s", "-0.01"},
     2,
     "",
     "tovirel-cli: the magnets overlap: give s >= 0 or s <= -0.04 m, or D11 >= 0.03 m, or D21 >= "
     "0.03 m"},
    {{"point", "--dZ", "0.01"},
     2,
     "",
     "tovirel-cli: the magnets overlap: give dZ >= 0.02 m or dZ <= -0.02 m, or D11 >= 0.03 m, or "
     "D21 >= 0.03 m"},
    {{"point", "--x", "-1e-9"}, 2, "", "tovirel-cli: x must be 0 or more"},
    // Floating-point faults: status 1.
    // Unmagnetised magnets: a field of 0 and no force are results; the angle has no direction.
    {{"point", "--Br1", "0", "--Br2", "0"},
     0,
     "B12 = 0 T\nFi12 = none (no field)\nF12 = 0 N\nF = 0: the magnets do not interact\n",
     ""},
    {{"point", "--h1", "1e4932", "--h2", "1e4932"}, 1, "", "tovirel-cli: Floating point overflow"},
};

// Names the failing case in the test's output, for instance tovirel-cli 'point' '--z='. The quotes
// show where an argument begins and ends, so one that is empty or holds blanks can be seen. Quotes
// and line breaks inside an argument are not escaped: the text is for reading, not for pasting
// into a shell.
std::string Describe(const Case& c) {
  std::string text = "tovirel-cli";
  for (const std::string& a : c.args) {
    text += " '" + a + "'";
  }
  return text;
}

// Each case runs as a program and through the library behind it, which must answer alike: the
// in-process tests then speak for the program too.
TEST(CommandLine, EachLineGivesItsOutputMessageAndStatus) {
  for (const Case& c : kCases) {
    // The loop uses EXPECT throughout, so a failed case does not stop the later ones. The trace
    // tells which command line a failure belongs to.
    SCOPED_TRACE(Describe(c));
    const Outcome o = RunProgram(c.args, c.input);
    EXPECT_EQ(o.status, c.status);
    // An empty expected text is found at position 0 and so passes with any output; for a refusal
    // the block below adds the stricter check.
    EXPECT_NE(o.out.find(c.out), std::string::npos) << o.out;
    EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    if (c.status != 0) {
      // A refusal is one line on standard error and nothing else.
      EXPECT_EQ(o.out, "");
      // Exactly one line break means that text echoed from the user must have its own breaks
      // escaped. The --orient1 case with a line break inside its value depends on this: it must
      // come out as \x0A.
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
      // Stricter than the search above: the message must begin with the expected text, so nothing
      // may be printed before it.
      EXPECT_TRUE(o.err.starts_with(c.err)) << o.err;
    }
    // The same arguments and input go in again, this time without starting the program.
    const Outcome library = RunInProcess(c.args, c.input);
    EXPECT_EQ(library.status, o.status);
    // Compared with what the program printed and not with the fragments in the table, so the two
    // must agree to the last character, including the parts a case leaves open.
    EXPECT_EQ(library.out, o.out);
    EXPECT_EQ(library.err, o.err);
  }
}

// TOVIREL_LANG chooses the messages' language when --lang does not.
TEST(CommandLine, LanguageFromTheEnvironment) {
  // One value of the variable together with a command line. Most rows give a height of 0, because
  // its refusal is worded in the chosen language and so shows which one was taken.
  struct Row {
    const char* environment;
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // The rows fix the order of precedence. --lang en wins over ru in the variable, and an empty
  // variable gives English. An unknown language is refused when the variable decides, but with
  // --lang ru the value xx is not complained about.
  const Row rows[] = {
      {"ru", {"point", "--h1", "0"}, 2, "tovirel-cli: Введите h1 > 0\n"},
      {"ru", {"point", "--h1", "0", "--lang", "en"}, 2, "tovirel-cli: h1 must be greater than 0\n"},
      {"", {"point", "--h1", "0"}, 2, "tovirel-cli: h1 must be greater than 0\n"},
      {"xx", {"point"}, 2, "tovirel-cli: TOVIREL_LANG: unknown language 'xx', use en or ru\n"},
      {"xx", {"point", "--lang", "ru", "--h1", "0"}, 2, "tovirel-cli: Введите h1 > 0\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.environment);
    // The last argument makes setenv replace an existing value; with 0 the value of the first row
    // would stay for the rest. The variable is set in the test's own process, which is where
    // RunInProcess runs the command.
    setenv("TOVIREL_LANG", row.environment, 1);
    const Outcome o = RunInProcess(row.args);
    EXPECT_EQ(o.status, row.status);
    // The whole of standard error is compared here, not a fragment, so a further warning about the
    // variable would fail the row.
    EXPECT_EQ(o.err, row.err);
  }
  // The environment belongs to the whole process. Left at xx from the last row, it would make
  // later in-process runs without --lang end with status 2. The loop has no ASSERT that could
  // return before this line.
  unsetenv("TOVIREL_LANG");
}

}  // namespace
}  // namespace cli_test
