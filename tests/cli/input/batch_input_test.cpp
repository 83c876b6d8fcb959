// A batch file read as it was when opened: one that shrinks under the reader is refused, and no
// piece of a row is ever calculated; a line's length is bounded. CSV rows written and read back.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/input/batch.h"
#include "cli/input/csv.h"

namespace cli_test {
namespace {

// The rows read (their lines), and the error that ended the reading, if any.
struct Read {
  std::vector<std::size_t> lines;
  std::string error;
};

Read ReadAll(const std::string& text, std::optional<std::uintmax_t> size) {
  std::istringstream in(text);
  Read read;
  try {
    cli::BatchReader reader(in, size);
    while (std::optional<cli::BatchRow> row = reader.Next()) {
      EXPECT_TRUE(row->configuration) << row->error;
      read.lines.push_back(row->line);
    }
  } catch (const core::InputError& error) {
    read.error = error.what();
  }
  return read;
}

TEST(BatchInput, AFileThatShrankIsCutAndItsLastPieceUnused) {
  const std::string whole = "s,x\n0.01,0\n0.04,0.005\n";
  const std::string cut = "s,x\n0.01,0\n0.04,0.";  // the row cut inside its last number
  const std::string cutAtRow = "s,x\n0.01,0\n";
  const struct {
    std::string text;
    std::uintmax_t size;
    std::vector<std::size_t> lines;
    std::string error;
  } cases[] = {
      {whole, whole.size(), {2, 3}, ""},
      {cut, cut.size(), {2, 3}, ""},  // unchanged: a last line without its end stays valid
      {cut,
       whole.size(),
       {2},
       "the file was cut while being read: it ended after 18 of its 22 bytes"},
      {cutAtRow,
       whole.size(),
       {2},
       "the file was cut while being read: it ended after 11 of its 22 bytes"},
      {whole, whole.size() - 5, {2, 3}, ""},  // grown: what is there is whole
  };
  for (const auto& c : cases) {
    const Read read = ReadAll(c.text, c.size);
    EXPECT_EQ(read.lines, c.lines) << c.text << " of " << c.size;
    EXPECT_EQ(read.error, c.error) << c.text << " of " << c.size;
  }
}

TEST(BatchInput, CellsPastTheHeaderAreCountedNotKept) {
  std::istringstream in("a,b\n" + std::string(100'000, ',') + "\n1,2\n");
  cli::CsvReader reader(in);
  reader.KeepFields(2);
  ASSERT_TRUE(reader.Next());
  const std::optional<cli::CsvRecord> wide = reader.Next();
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->cells, 100'001u);
  EXPECT_EQ(wide->fields.size(), 2u);
  EXPECT_FALSE(wide->textBeyond);
  // A wide line of commas is blank; one with text past the header is a row with too many cells.
  EXPECT_EQ(ReadAll("s,x\n" + std::string(100'000, ',') + "\n0.01,0\n", std::nullopt).lines,
            std::vector<std::size_t>{3});
  std::istringstream text("s,x\n0.01,0" + std::string(1000, ',') + "x\n");
  cli::BatchReader batch(text);
  const std::optional<cli::BatchRow> row = batch.Next();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->error, "the row has 1002 cells, the header 2");
}

TEST(BatchInput, ALineLongerThanTheBoundIsRefusedByItsNumber) {
  const Read read =
      ReadAll("s,x\n0.01,0\n" + std::string(cli::CsvReader::kMaxRecordBytes + 10, '0') + "\n",
              std::nullopt);
  EXPECT_EQ(read.lines, std::vector<std::size_t>{2});
  EXPECT_EQ(read.error, "line 3 is longer than 1048576 bytes");
}

// The first row of a batch file: its configuration's temperatures, remanences and grades, or
// its error, or the header's; and the header's warnings.
struct FirstRow {
  std::string read;  // "T1 T2 Br1 Br2 grade1 grade2", or the error
  std::vector<std::string> warnings;
};

FirstRow ReadFirstRow(const std::string& text) {
  std::istringstream in(text);
  try {
    cli::BatchReader reader(in);
    const std::optional<cli::BatchRow> row = reader.Next();
    if (!row || !row->configuration) {
      return {row ? row->error : "no row", reader.Warnings()};
    }
    const core::Configuration& c = *row->configuration;
    std::ostringstream read;
    read << static_cast<double>(c.T1) << " " << static_cast<double>(c.T2) << " "
         << static_cast<double>(c.m.Br1) << " " << static_cast<double>(c.m.Br2) << " " << c.grade1
         << " " << c.grade2;
    return {read.str(), reader.Warnings()};
  } catch (const core::InputError& error) {
    return {error.what(), {}};
  }
}

// Columns T and material give both magnets theirs, as the options --T and --material do, and
// are refused beside a magnet's own column as the options are. A row's empty Br cell beside its
// magnet's material gives no remanence: the material gives it.
TEST(BatchInput, ColumnsForBothMagnetsAndEmptyRemanencesBesideAMaterial) {
  const std::pair<const char*, const char*> cases[] = {
      {"material1,material2,T\nN42SH,N42SH,120C\n", "120 120 1.144 1.144 N42SH N42SH"},
      {"material,T,s\nN42,80C,1mm\n", "80 80 1.2064 1.2064 N42 N42"},
      {"Br1,Br2,T\nN42,N35,80C\n", "80 80 1.2064 1.10896 N42 N35"},
      {"material,T\nN42,\n", "20 20 1.3 1.3 N42 N42"},  // an empty T cell: none
      {"material1,Br1\nN42,\n", "20 20 1.3 0.9 N42 "},
      {"Br1,material1,Br2,material2\n,N42, ,N35\n", "20 20 1.3 1.195 N42 N35"},
      {"material,Br2\nN42,\n", "20 20 1.3 1.3 N42 N42"},
      {"material1,Br1\nN42,1.2T\n",
       "Br1 and material1 exclude each other: the material gives the remanence"},
      {"id,material1,Br1\na,,\n", "Br1 is empty on line 2"},  // no material: the cell is missing
      {"Br1,T,T1\nN42,80C,\n", "columns T and T1 exclude each other: T sets both magnets"},
      {"T2,T\n80C,80C\n", "columns T and T2 exclude each other: T sets both magnets"},
      {"material,material1\nN42,N42\n",
       "columns material and material1 exclude each other: material sets both magnets"},
      {"material2,material\nN42,N42\n",
       "columns material and material2 exclude each other: material sets both magnets"},
      {"T,Br1,Br2\n200C,N42,N42\n",
       "T: at 200 C the linear temperature coefficient takes N42's coercivity Hcj to -76.4 "
       "kA/m: no magnet keeps its magnetisation there"},
      {"T,T\n80C,80C\n", "column T is given twice"},
  };
  for (const auto& [text, read] : cases) {
    EXPECT_EQ(ReadFirstRow(text).read, read) << text;
  }
}

// A column that is not an input but one edit from an input's or a material column's name is
// carried through with a warning naming what it resembles.
TEST(BatchInput, ColumnsOneEditFromAnInputOrMaterialColumnAreWarnedAbout) {
  const FirstRow row = ReadFirstRow("id,Br,t1,T3,materal,note\na,1,2,3,4,5\n");
  const auto warning = [](const char* name, const char* like) {
    return std::string("column '") + name +
           "' is not an input and is carried through as it is; is it a typo of " + like + "?";
  };
  EXPECT_EQ(row.warnings,
            (std::vector<std::string>{warning("Br", "Br1"), warning("t1", "T1"),
                                      warning("T3", "T1"), warning("materal", "material")}));
  EXPECT_EQ(row.read, "20 20 0.9 0.9  ");  // carried through, not read
}

// Rows written one after another through one reused buffer: quoted where needed, each with
// nothing of the row before, and read back field for field.
TEST(CsvRowBuffer, RowsReadBackAsWritten) {
  const std::vector<std::vector<std::string>> rows = {
      {"line", "a, b", "q\"uote\"", "two\r\nlines", "", "-1.5e+02"},
      {"", "x"},
      {"1"},
      {"", ""},
  };
  cli::CsvRowBuffer buffer;
  std::ostringstream out;
  for (const std::vector<std::string>& row : rows) {
    for (const std::string& field : row) {
      buffer.Add(field);
    }
    buffer.WriteTo(out);
  }
  EXPECT_EQ(out.str(),
            "line,\"a, b\",\"q\"\"uote\"\"\",\"two\r\nlines\",,-1.5e+02\n"
            ",x\n"
            "1\n"
            ",\n");
  std::istringstream in(out.str());
  const std::vector<cli::CsvRecord> records = cli::ReadCsv(in);
  ASSERT_EQ(records.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(records[i].fields, rows[i]) << "row " << i;
  }
}

}  // namespace
}  // namespace cli_test
