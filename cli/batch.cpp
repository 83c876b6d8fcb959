/*
 * Turns CSV records into configurations, one row at a time. The constructor consumes the header
 * and sorts its columns into inputs, materials or temperatures, and extras carried through, held
 * in two vectors indexed by column. Next uses them to route each cell by its position. A bad
 * header or a shortened file throws, while a row that cannot be read comes back with its error, so
 * the caller can go on to the next.
 */
#include "cli/batch.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/echo_text.h"
#include "core/number_text.h"

namespace cli {
namespace {

// The columns of each row's materials and temperatures, beside the inputs.
constexpr const char* kMaterialColumns[] = {"material1", "material2", "T1", "T2"};

// The index returned is what Next switches on: 0 and 1 are the materials, 2 and 3 the
// temperatures. Reordering the array means changing Next as well.
std::optional<std::size_t> FindMaterialColumn(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kMaterialColumns); ++i) {
    if (name == kMaterialColumns[i]) {
      return i;
    }
  }
  return std::nullopt;
}

// A record of nothing but separators and spaces, such as ", ,", counts as blank too.
bool Blank(const CsvRecord& record) {
  return !record.textBeyond &&
         std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& f) { return TrimFieldText(f).empty(); });
}

}  // namespace

BatchReader::BatchReader(std::istream& in, std::optional<std::uintmax_t> size)
    : csv_(in), size_(size) {
  // A header names each column once; columns past the limit are only counted, then refused.
  csv_.KeepFields(kMaxColumns + 1);
  std::optional<CsvRecord> header = NextRecord();
  while (header && Blank(*header)) {
    header = NextRecord();
  }
  if (!header) {
    throw core::InputError("no header row naming the columns");
  }
  if (header->cells > kMaxColumns) {
    throw core::InputError("the header has " + std::to_string(header->cells) +
                           " columns, more than " + std::to_string(kMaxColumns));
  }
  for (const std::string& cell : header->fields) {
    const std::string name = TrimFieldText(cell);
    const std::optional<std::size_t> material = FindMaterialColumn(name);
    // The test for a value comes first because columns that are not materials are stored as empty
    // optionals, which compare equal: without it, a second input column would look like a repeat.
    if (material && std::find(materialColumns_.begin(), materialColumns_.end(), material) !=
                        materialColumns_.end()) {
      throw core::InputError("column " + name + " is given twice");
    }
    materialColumns_.push_back(material);
    if (material) {
      // The placeholder keeps both vectors the same length, so index i means the same column in
      // each.
      columns_.push_back(std::nullopt);
      continue;
    }
    const std::optional<core::Input> input = core::FindInput(name);
    // Only recognised inputs are checked here, so two extra columns may share a name.
    if (input && std::find(columns_.begin(), columns_.end(), input) != columns_.end()) {
      throw core::InputError("column " + name + " is given twice");
    }
    if (!input) {
      extraNames_.push_back(name);
      if (const std::optional<core::Input> like = core::LikelyTypo(name)) {
        warnings_.push_back("column '" + core::EchoText(name) +
                            "' is not an input and is carried through as it is; is it a typo of " +
                            core::InputName(*like) + "?");
      }
    }
    columns_.push_back(input);
  }
  const auto has = [&](core::Input input) {
    return std::find(columns_.begin(), columns_.end(), input) != columns_.end();
  };
  if (has(core::Input::kS) && has(core::Input::kDZ)) {
    throw core::InputError("columns s and dZ exclude each other: give one of them");
  }
  // Rows keep the header's cells; cells beyond them are only counted.
  csv_.KeepFields(columns_.size());
}

std::optional<CsvRecord> BatchReader::NextRecord() {
  std::optional<CsvRecord> record = csv_.Next();
  // A file that ends before its size when opened has shrunk under the reader: its last record
  // may be a piece of a row.
  if ((!record || !record->ended) && size_ && csv_.BytesRead() < *size_) {
    throw core::InputError("the file was cut while being read: it ended after " +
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
  BatchRow row{.line = record->line, .configuration = std::nullopt, .error = {}, .extra = {}};
  row.extra.reserve(extraNames_.size());
  // A wrong cell count is reported only after the loop, so that the extra cells are still
  // collected. With five columns and three cells, the last two read as empty and extra still gets
  // one entry per extra column.
  const bool whole = record->cells == columns_.size();
  core::InputTexts texts;
  core::MaterialInputs materials;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // Untrimmed: the reading trims it, after looking for a NUL byte.
    std::string cell = i < record->fields.size() ? record->fields[i] : std::string();
    if (materialColumns_[i]) {
      // A blank material or temperature cell is left unset, as if its column were absent, whereas
      // a blank input cell is an error.
      if (!TrimFieldText(cell).empty()) {
        const std::size_t which = *materialColumns_[i];
        if (which < 2) {
          (which == 0 ? materials.material1 : materials.material2) = std::move(cell);
        } else {
          (which == 2 ? materials.T1 : materials.T2) = std::move(cell);
        }
      }
    } else if (!columns_[i]) {
      row.extra.push_back(std::move(cell));
    } else if (whole && TrimFieldText(cell).empty() && row.error.empty()) {
      row.error = std::string(core::InputName(*columns_[i])) + " is empty on line " +
                  std::to_string(record->line);
    } else {
      texts[static_cast<std::size_t>(*columns_[i])] = std::move(cell);
    }
  }
  if (!whole) {
    row.error = "the row has " + std::to_string(record->cells) + " cells, the header " +
                std::to_string(columns_.size());
    return row;
  }
  if (!row.error.empty()) {
    return row;
  }
  // Only an InputError becomes the row's error; other exceptions leave Next.
  try {
    row.configuration = core::ReadConfiguration(texts, "", materials);
  } catch (const core::InputError& error) {
    row.error = error.what();
  }
  return row;
}

}  // namespace cli
