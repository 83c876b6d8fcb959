// Units: the command line's inputs with units and grades (read by core/inputs.h), and --units mm
// writing every quantity in mm, mT, N and N/mm in every format.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/output/output_units.h"
#include "numeric/number_text.h"
#include "numeric/unit_number.h"
#include "tests/cli/cli_harness.h"
#include "tests/support/same_bits.h"

namespace cli_test {
namespace {

using cli::OutputUnits;
using cli::Quantity;
using cli::UnitSystem;

// With kMm lengths and inductions gain three in the exponent, stiffnesses lose three, and forces
// and angles stay as they are: 0.03125 m is 3.125e-02 in SI and 3.125e+01 in mm. The digits must
// not change. The rows near 2^16000 need a long double with a wider exponent range than double.
TEST(OutputUnits, MovesTheDecimalPointOfTheFullText) {
  const OutputUnits mm(UnitSystem::kMm);
  struct Row {
    Quantity q;
    // The value in SI units, whatever the quantity.
    long double si;
    const char* full;
  };
  // Binary fractions, so that the SI texts end in zeros.
  const Row rows[] = {
      {Quantity::kLength, 0.03125L, "3.12500000000000000000e+01"},
      {Quantity::kLength, -1.52587890625e-05L, "-1.52587890625000000000e-02"},
      {Quantity::kLength, 1024, "1.02400000000000000000e+06"},
      {Quantity::kInduction, 1.25L, "1.25000000000000000000e+03"},
      {Quantity::kStiffness, -11776, "-1.17760000000000000000e+01"},
      {Quantity::kStiffness, 0.0625L, "6.25000000000000000000e-05"},
      {Quantity::kForce, -150.5L, "-1.50500000000000000000e+02"},
      {Quantity::kAngle, 90, "9.00000000000000000000e+01"},
      {Quantity::kLength, 0, "0.00000000000000000000e+00"},
      {Quantity::kLength, 0x1p400L, "2.58224987808690858966e+123"},
      // Exponents that reach 0, or have four digits, once moved.
      {Quantity::kLength, 0x1p-9L, "1.95312500000000000000e+00"},
      {Quantity::kStiffness, 1024, "1.02400000000000000000e+00"},
      {Quantity::kLength, 0x1p16000L, "3.01946933723922757953e+4819"},
      {Quantity::kInduction, -0x1p-16000L, "-3.31184022194550157139e-4814"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.full);
    EXPECT_EQ(mm.Full(row.q, row.si), row.full);
  }
  // An infinity has no exponent to move, so its text is the same in both systems.
  EXPECT_EQ(mm.Full(Quantity::kInduction, -INFINITY), "-inf");
  // Without an argument the units are SI, and the exponent stays at -02.
  EXPECT_EQ(OutputUnits().Full(Quantity::kLength, 0.03125L), "3.12500000000000000000e-02");
}

// Convert has to give the number that a reader of the written text would get. Multiplying by 1000
// or 0.001 rounds in binary and can differ from it in the last bit, so the comparison is exact and
// the values include some with no finite binary form, such as 0.1 and 1/3.
TEST(OutputUnits, ConvertedValueIsTheFullTextReadBack) {
  const OutputUnits mm(UnitSystem::kMm);
  for (const long double si : {0.02L, 0.1L, 1.0L / 3, -7.25e-3L, 0.0L}) {
    for (const Quantity q : {Quantity::kLength, Quantity::kStiffness}) {
      const std::string text = mm.Full(q, si);
      long double read = 0;
      std::from_chars(text.data(), text.data() + text.size(), read);
      EXPECT_EQ(mm.Convert(q, si), read) << text;
    }
  }
  // Beyond the range once converted: the product's infinity, not the SI value.
  EXPECT_EQ(mm.Convert(Quantity::kLength, 1e4931L), INFINITY);
  EXPECT_EQ(OutputUnits().Convert(Quantity::kLength, 0.02L), 0.02L);
}

TEST(OutputUnits, EveryFormatNamesAndScalesTheUnits) {
  // Returns the standard output. A failed run is reported with its error text, but the test goes
  // on.
  const auto run = [](std::vector<std::string> args, const std::string& input = "") {
    const Outcome o = RunInProcess(args, input);
    EXPECT_EQ(o.status, 0) << o.err;
    return o.out;
  };
  EXPECT_EQ(run({"point", "--units", "mm", "--x", "0.012", "--z", "0.005"}),
            "dZ = 20 mm\nB12x = 24.94 mT\nB12z = 769.2 mT\nB12 = 769.6 mT\nFi12 = 1.857 deg\n"
            "F12 = -149.9 N\nF < 0, dZ > 0: the magnets attract\n");
  const std::string json = run({"point", "--units", "mm", "--format", "json"});
  // JSON carries all 21 digits, with the exponent moved to +01, where the text form above rounds
  // dZ to 20 mm.
  EXPECT_NE(json.find("\"dZ\": {\"value\": 1.99999999999999999996e+01, \"unit\": \"mm\""),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"unit\": \"mT\", \"text\": \"-153.1\""), std::string::npos) << json;

  // Each CSV cell in mm is the SI cell with its exponent moved.
  const Table si = ParseCsv(run({"sweep", "s", "0", "0.02", "5", "--exact"}));
  const Table mm = ParseCsv(run({"sweep", "s", "0", "0.02", "5", "--exact", "--units", "mm"}));
  ASSERT_EQ(si.header.size(), mm.header.size());
  // Each pair holds the column's header in SI and in mm. Forces and relative differences keep the
  // same header in both.
  const std::vector<std::pair<std::string, std::string>> columns = {
      {"s [m]", "s [mm]"},
      {"B12z [T]", "B12z [mT]"},
      {"F12 [N]", "F12 [N]"},
      {"grid k [N/m]", "grid k [N/mm]"},
      {"exact B12 [T]", "exact B12 [mT]"},
      {"F12 relative difference", "F12 relative difference"}};
  // The power of ten between the two columns, in the order of the pairs above, so the two lists
  // must be changed together. Stiffness has -3 because 1000 N/m are 1 N/mm.
  const int shift[] = {3, 3, 0, -3, 3, 0};
  for (std::size_t c = 0; c < columns.size(); ++c) {
    for (std::size_t r = 0; r < si.rows.size(); ++r) {
      SCOPED_TRACE(columns[c].second + " row " + std::to_string(r));
      const long double siValue = Full(si.rows[r].at(columns[c].first));
      const long double mmValue = Full(mm.rows[r].at(columns[c].second));
      const long double scale = shift[c] == 3 ? 1000.0L : shift[c] == -3 ? 0.001L : 1.0L;
      // The bound is relative and a few units in the last place of a double, since the product on
      // the SI side is rounded while the mm cell is not made from it. For a cell of 0 the bound is
      // 0 as well, so the mm cell must then be exactly 0.
      EXPECT_NEAR(static_cast<double>(mmValue), static_cast<double>(siValue * scale),
                  1e-15 * std::fabs(static_cast<double>(siValue * scale)));
    }
  }
  const Table batch = ParseCsv(run({"batch", "-", "--units", "mm"}, "s\n0.001\n"));
  // The columns are taken by position, so a column added before B12 would shift these indexes.
  EXPECT_EQ(batch.header[1] + " " + batch.header[2] + " " + batch.header[5],
            "s [mm] dZ [mm] B12 [mT]");
  EXPECT_EQ(batch.rows.at(0).at("s [mm]"), "9.99999999999999999958e-01");  // 0.001 m to the bit
}

// A number with a unit is the decimal text scaled before reading: the bits of the plain SI text.
// The command line: inputs with units and grades give the SI run's bits, and what --units mm
// writes reads back in mm to the SI bits.
TEST(InputUnits, CommandsTakeUnitsAndGrades) {
  // The two runs describe the same magnets: 1in is 0.0254 m, N42 stands for 1.30 T, 13kG is 1.3 T
  // and 100um is 0.0001 m.
  const Outcome si =
      RunInProcess({"point", "--format", "csv", "--D12", "0.03", "--h1", "0.0254", "--Br1", "1.30",
                    "--Br2", "1.3", "--s", "0.0005", "--x", "0.0001"});
  const Outcome units =
      RunInProcess({"point", "--format", "csv", "--D12", "30mm", "--h1", "1in", "--Br1", "N42",
                    "--Br2", "13kG", "--s", "0.5mm", "--x", "100um"});
  ASSERT_EQ(units.status, 0) << units.err;
  // The whole output is compared as text, so the note on the grade must go to the error stream and
  // not into the CSV.
  EXPECT_EQ(units.out, si.out);
  EXPECT_TRUE(units.err.starts_with("tovirel-cli: --Br1 N42: typical remanence 1.30 T\n"))
      << units.err;

  const Outcome sweep = RunInProcess({"sweep", "s", "0", "2cm", "3", "--units", "mm"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const Outcome siSweep = RunInProcess({"sweep", "s", "0", "0.02", "3"});
  const Table mm = ParseCsv(sweep.out), plain = ParseCsv(siSweep.out);
  for (std::size_t r = 0; r < plain.rows.size(); ++r) {
    SCOPED_TRACE(r);
    // The unit is appended because the cell holds a bare number. Reading the two together scales
    // the decimal text and rounds once, which gives back the SI bits; reading the number first and
    // multiplying it afterwards would round twice.
    EXPECT_TRUE(
        SameBits(numeric::ReadNumberWithUnit(mm.rows[r].at("dZ [mm]") + "mm", Quantity::kLength),
                 Full(plain.rows[r].at("dZ [m]"))));
    EXPECT_TRUE(SameBits(
        numeric::ReadNumberWithUnit(mm.rows[r].at("B12z [mT]") + "mT", Quantity::kInduction),
        Full(plain.rows[r].at("B12z [T]"))));
  }

  // "-" takes the rows from standard input. The first two are the same magnet written differently,
  // with the grade in upper and lower case; the third has an unknown grade.
  const Outcome batch = RunInProcess({"batch", "-"},
                                     "D22,Br2,s\n30mm,N42,1mm\n0.03,n42,0.001\n"
                                     "0.03,N99,0\n");
  // The bad third row does not fail the run: its message goes into the row's error column, and the
  // other rows are still calculated.
  ASSERT_EQ(batch.status, 0) << batch.err;
  const Table t = ParseCsv(batch.out);
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0].at("F12 [N]"), t.rows[1].at("F12 [N]"));
  EXPECT_EQ(t.rows[2].at("error"),
            "Br2: 'N99' is neither a number nor a known grade (see --help for the grades)");
  EXPECT_EQ(batch.err.find("tovirel-cli: Br2 N42: typical remanence 1.30 T\n"), 0u) << batch.err;
  // In the first note "typical" starts at position 22, so a search from 30 skips it and finds only
  // a second note. Two rows use the grade, yet it is told once.
  EXPECT_EQ(batch.err.find("typical", 30), std::string::npos) << "once: " << batch.err;
}

// Every command tells the remanence taken for a grade first, once.
TEST(InputUnits, EveryCommandTellsAGradesRemanence) {
  const std::vector<std::vector<std::string>> commands = {
      {"point"},
      {"sweep", "s", "1mm", "2mm", "3"},
      {"map", "0", "30mm", "3", "-35mm", "35mm", "3", "--s", "5mm"},
      {"solve", "s", "--from", "1mm", "--to", "20mm", "--steps", "10", "--F12", "-20"},
  };
  // Each command line is copied, since the list is const and arguments are appended to it.
  for (std::vector<std::string> args : commands) {
    SCOPED_TRACE(args[0]);
    // --quiet is given on purpose: the note on the remanence has to appear in spite of it.
    args.insert(args.end(), {"--Br1", "N42", "--quiet"});
    const Outcome run = RunInProcess(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("tovirel-cli: --Br1 N42: typical remanence 1.30 T\n"), 0u) << run.err;
    // Here "typical" starts at position 24, because the option's dashes come before it, so the
    // search from 30 still passes over the first note.
    EXPECT_EQ(run.err.find("typical", 30), std::string::npos) << "once: " << run.err;
  }
}

}  // namespace
}  // namespace cli_test
