// A batch file: one configuration per row, in columns named like the input options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "cli/input/csv.h"
#include "core/inputs.h"

namespace cli {

struct BatchRow {
  std::size_t line = 0;                              // where the row starts in the file
  std::optional<core::Configuration> configuration;  // none when the row cannot be read
  std::string error;                                 // why not
  std::vector<std::string> extra;                    // the cells of the columns that are not inputs
};

// Reads a batch file one row at a time. The header names the columns: any of D11, D12, h1, Br1,
// orient1, D21, D22, h2, Br2, s or dZ, x, z, each at most once; a column that is missing takes the
// initial value, a cell that is empty in a column given is an error of its row. Columns of other
// names (an id, a note) are carried through as they are, in their order; a name one edit from an
// input's or a material column's is warned about as a likely typo. Blank lines are skipped.
// Columns material1, material2, T1 and T2 give each row's materials and temperatures, material
// and T both magnets' (refused beside material1 or material2, T1 or T2, as the options are); an
// empty cell there gives none. A row's empty Br1 or Br2 cell beside its magnet's material is
// no error: the material gives the remanence.
class BatchReader {
 public:
  // The most columns a header may name.
  static constexpr std::size_t kMaxColumns = 1000;

  // Reads the header: throws InputError when there is none, or for an unknown or repeated column.
  // `size`: the file's size when it was opened, for a regular file; an input that ends short of
  // it was cut while being read.
  explicit BatchReader(std::istream& in, std::optional<std::uintmax_t> size = std::nullopt);
  // The next row, or nothing at the end of the file; a row's own faults go into its `error`.
  // Throws InputError when the file was cut: a row cut short is never read.
  std::optional<BatchRow> Next();
  std::size_t BytesRead() const { return csv_.BytesRead(); }
  // The names of the columns that are not inputs, in their order.
  const std::vector<std::string>& ExtraColumns() const { return extraNames_; }
  // What the header makes likely to be a mistake: "column 'D2l' is not an input; did you mean D21?"
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  std::optional<CsvRecord> NextRecord();

  CsvReader csv_;
  std::optional<std::uintmax_t> size_;
  std::vector<std::optional<core::Input>> columns_;  // nothing: a column carried through
  // A material or temperature column (its index in kMaterialColumns), beside columns_.
  std::vector<std::optional<std::size_t>> materialColumns_;
  std::vector<std::string> extraNames_;
  std::vector<std::string> warnings_;
};

}  // namespace cli
