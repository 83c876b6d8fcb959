#include "cli/batch.h"

#include <algorithm>

#include "cli/echo_text.h"
#include "core/number_text.h"

namespace cli {
namespace {

bool Blank(const CsvRecord& record) {
  return !record.textBeyond &&
         std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& f) { return TrimFieldText(f).empty(); });
}

std::vector<Input> ReadHeader(const CsvRecord& header) {
  std::vector<Input> columns;
  for (const std::string& cell : header.fields) {
    const std::string name = TrimFieldText(cell);
    const std::optional<Input> input = FindInput(name);
    if (!input) {
      throw InputError("unknown column '" + EchoText(name) +
                       "': columns are D11, D12, h1, Br1, orient1, "
                       "D21, D22, h2, Br2, s, dZ, x, z");
    }
    if (std::find(columns.begin(), columns.end(), *input) != columns.end()) {
      throw InputError("column " + name + " is given twice");
    }
    columns.push_back(*input);
  }
  return columns;
}

}  // namespace

BatchReader::BatchReader(std::istream& in, std::optional<std::uintmax_t> size)
    : csv_(in), size_(size) {
  // One column past the inputs is already an error: the others are only counted.
  csv_.KeepFields(kInputCount + 1);
  std::optional<CsvRecord> header = NextRecord();
  while (header && Blank(*header)) {
    header = NextRecord();
  }
  if (!header) {
    throw InputError("no header row naming the columns");
  }
  columns_ = ReadHeader(*header);
  csv_.KeepFields(columns_.size());
}

std::optional<CsvRecord> BatchReader::NextRecord() {
  std::optional<CsvRecord> record = csv_.Next();
  // A file that ends before its size when opened has shrunk under the reader: its last record
  // may be a piece of a row.
  if ((!record || !record->ended) && size_ && csv_.BytesRead() < *size_) {
    throw InputError("the file was cut while being read: it ended after " +
                     std::to_string(csv_.BytesRead()) + " of its " + std::to_string(*size_) +
                     " bytes");
  }
  return record;
}

std::optional<BatchRow> BatchReader::Next() {
  std::optional<CsvRecord> record = NextRecord();
  while (record && Blank(*record)) {
    record = NextRecord();
  }
  if (!record) {
    return std::nullopt;
  }
  BatchRow row{.line = record->line, .configuration = std::nullopt, .error = {}};
  if (record->cells != columns_.size()) {
    row.error = "the row has " + std::to_string(record->cells) + " cells, the header " +
                std::to_string(columns_.size());
    return row;
  }
  InputTexts texts;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // Untrimmed: the reading trims it, after looking for a NUL byte.
    std::string cell = record->fields[i];
    if (!TrimFieldText(cell).empty()) {
      texts[static_cast<std::size_t>(columns_[i])] = std::move(cell);
    }
  }
  try {
    row.configuration = ReadConfiguration(texts, "");
  } catch (const InputError& error) {
    row.error = error.what();
  }
  return row;
}

}  // namespace cli
