#include "cli/batch.h"

#include <algorithm>

#include "cli/csv.h"
#include "cli/echo_text.h"
#include "core/number_text.h"

namespace cli {
namespace {

bool Blank(const CsvRecord& record) {
  return std::all_of(record.fields.begin(), record.fields.end(),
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

std::vector<BatchRow> ReadBatch(std::istream& in) {
  const std::vector<CsvRecord> records = ReadCsv(in);
  auto record = std::find_if_not(records.begin(), records.end(), Blank);
  if (record == records.end()) {
    throw InputError("no header row naming the columns");
  }
  const std::vector<Input> columns = ReadHeader(*record);

  std::vector<BatchRow> rows;
  for (++record; record != records.end(); ++record) {
    if (Blank(*record)) {
      continue;
    }
    BatchRow row{.line = record->line, .configuration = std::nullopt, .error = {}};
    if (record->fields.size() != columns.size()) {
      row.error = "the row has " + std::to_string(record->fields.size()) + " cells, the header " +
                  std::to_string(columns.size());
    } else {
      InputTexts texts;
      for (std::size_t i = 0; i < columns.size(); ++i) {
        // Untrimmed: the reading trims it, after looking for a NUL byte.
        std::string cell = record->fields[i];
        if (!TrimFieldText(cell).empty()) {
          texts[static_cast<std::size_t>(columns[i])] = std::move(cell);
        }
      }
      try {
        row.configuration = ReadConfiguration(texts, "");
      } catch (const InputError& error) {
        row.error = error.what();
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace cli
