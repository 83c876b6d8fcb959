// A batch file: one configuration per row, in columns named like the input options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "cli/csv.h"
#include "cli/inputs.h"

namespace cli {

struct BatchRow {
  std::size_t line = 0;                        // where the row starts in the file
  std::optional<Configuration> configuration;  // none when the row cannot be read
  std::string error;                           // why not
};

// Reads a batch file one row at a time. The header names the columns: any of D11, D12, h1, Br1,
// orient1, D21, D22, h2, Br2, s, dZ, x, z, each at most once; a column that is missing, or a cell
// that is empty, takes the initial value. Blank lines are skipped.
class BatchReader {
 public:
  // Reads the header: throws InputError when there is none, or for an unknown or repeated column.
  // `size`: the file's size when it was opened, for a regular file; an input that ends short of
  // it was cut while being read.
  explicit BatchReader(std::istream& in, std::optional<std::uintmax_t> size = std::nullopt);
  // The next row, or nothing at the end of the file; a row's own faults go into its `error`.
  // Throws InputError when the file was cut: a row cut short is never read.
  std::optional<BatchRow> Next();
  std::size_t BytesRead() const { return csv_.BytesRead(); }

 private:
  std::optional<CsvRecord> NextRecord();

  CsvReader csv_;
  std::optional<std::uintmax_t> size_;
  std::vector<Input> columns_;
};

}  // namespace cli
