// A batch file read as it was when opened: one that shrinks under the reader is refused, and no
// piece of a row is ever calculated; a line's length is bounded. CSV rows written and read back.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/batch.h"
#include "cli/csv.h"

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
