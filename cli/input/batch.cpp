/*
 * Reads a batch of configurations from CSV text, one row per call, so memory does not grow with
 * the file. The constructor takes the header and sorts its columns into inputs, material or
 * temperature columns, and columns carried through; two parallel vectors, columns_ and
 * materialColumns_, keep that sorting by position. Next() then deals each row's cells out by those
 * vectors and hands the texts to core::ReadConfiguration. Both fetch records through NextRecord(),
 * which refuses input that ends before its known size. Faults of the header or of the file throw,
 * while a row's own faults are stored in the row, so the caller can go on to the next one.
 */
#include "cli/input/batch.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <utility>
#include <variant>

#include "numeric/echo_text.h"
#include "numeric/number_text.h"

namespace cli {
namespace {

// The places of core::kMaterialColumns.
enum MaterialColumn : std::size_t { kMaterial1, kMaterial2, kT1, kT2, kMaterial, kT };

// The match is exact, so the caller passes a trimmed name. The index returned is compared with the
// MaterialColumn values, so the enum must keep the order of core::kMaterialColumns.
std::optional<std::size_t> FindMaterialColumn(std::string_view name) {
  for (std::size_t i = 0; i < core::kMaterialColumns.size(); ++i) {
    if (name == core::kMaterialColumns[i]) {
      return i;
    }
  }
  return std::nullopt;
}

// A row's materials and temperatures from its cells in the material columns (empty: none);
// "material" and "T" set both magnets, and messages name them so.
core::MaterialInputs RowMaterials(std::array<std::string, core::kMaterialColumns.size()>& cells) {
  // The shared columns are applied first and the ones for a single magnet after them, which would
  // override. The header check refuses a shared column beside its single ones, so no row gets
  // both.
  core::MaterialInputs materials;
  // Trimming only decides whether a cell counts as given; the text passed on stays untrimmed.
  const auto given = [&](std::size_t column) {
    return !numeric::TrimFieldText(cells[column]).empty();
  };
  if (given(kMaterial)) {
    // Copied for magnet 1 before the cell is moved to magnet 2: in the other order magnet 1 would
    // get a moved-from string.
    materials.material1 = cells[kMaterial];
    materials.material2 = std::move(cells[kMaterial]);
    materials.material1Name = materials.material2Name = "material";
  }
  if (given(kT)) {
    materials.T1 = cells[kT];
    materials.T2 = std::move(cells[kT]);
    materials.T1Name = materials.T2Name = "T";
  }
  if (given(kMaterial1)) {
    materials.material1 = std::move(cells[kMaterial1]);
  }
  if (given(kMaterial2)) {
    materials.material2 = std::move(cells[kMaterial2]);
  }
  if (given(kT1)) {
    materials.T1 = std::move(cells[kT1]);
  }
  if (given(kT2)) {
    materials.T2 = std::move(cells[kT2]);
  }
  return materials;
}

// A line of separators alone, such as ",,", is blank too. textBeyond stands for text in cells that
// the reader counted but did not keep; without it a row whose only text lies past the kept cells
// would be skipped silently instead of being reported for its cell count.
bool Blank(const CsvRecord& record) {
  return !record.textBeyond &&
         std::all_of(record.fields.begin(), record.fields.end(),
                     [](const std::string& f) { return numeric::TrimFieldText(f).empty(); });
}

}  // namespace

BatchReader::BatchReader(std::istream& in, std::optional<std::uintmax_t> size)
    : csv_(in), size_(size) {
  // A header names each column once; columns past the limit are only counted, then refused.
  csv_.KeepFields(kMaxColumns + 1);
  // Taken through NextRecord(), so a file cut inside its header is reported as cut, not as a bad
  // header.
  std::optional<CsvRecord> header = NextRecord();
  while (header && Blank(*header)) {
    header = NextRecord();
  }
  if (!header) {
    throw core::InputError("no header row naming the columns");
  }
  // `cells` counts every column while `fields` holds at most kMaxColumns + 1 of them, so the
  // message gives the true number although the surplus was never stored.
  if (header->cells > kMaxColumns) {
    throw core::InputError("the header has " + std::to_string(header->cells) +
                           " columns, more than " + std::to_string(kMaxColumns));
  }
  for (const std::string& cell : header->fields) {
    const std::string name = numeric::TrimFieldText(cell);
    const std::optional<std::size_t> material = FindMaterialColumn(name);
    // The test of `material` itself is needed: ordinary columns are stored as nullopt, and two
    // empty optionals compare equal, so a second ordinary column would otherwise pass for a
    // repeated one.
    if (material && std::find(materialColumns_.begin(), materialColumns_.end(), material) !=
                        materialColumns_.end()) {
      throw core::InputError("column " + name + " is given twice");
    }
    // Each header cell adds exactly one entry to materialColumns_ and one to columns_, so an index
    // means the same column in both and columns_.size() is the header's width.
    materialColumns_.push_back(material);
    if (material) {
      // An empty entry in columns_ therefore has two meanings, a material column or one carried
      // through; Next() looks at materialColumns_ first to tell them apart.
      columns_.push_back(std::nullopt);
      continue;
    }
    const std::optional<core::Input> input = core::FindInput(name);
    if (input && std::find(columns_.begin(), columns_.end(), input) != columns_.end()) {
      throw core::InputError("column " + name + " is given twice");
    }
    // An unknown name is no error, and two carried columns may share a name. The order of
    // extraNames_ is the order in which Next() fills `extra`.
    if (!input) {
      extraNames_.push_back(name);
      if (const std::optional<std::string_view> like = core::LikelyColumnTypo(name)) {
        warnings_.push_back("column '" + numeric::EchoText(name) +
                            "' is not an input and is carried through as it is; is it a typo of " +
                            std::string(*like) + "?");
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
  const auto hasMaterial = [&](std::size_t column) {
    return std::find(materialColumns_.begin(), materialColumns_.end(), column) !=
           materialColumns_.end();
  };
  // Each pair is a shared column and one that it would contradict: T beside T2 is refused, while
  // T1 beside T2, or material beside T, passes.
  for (const auto& [both, one] :
       {std::pair{kT, kT1}, std::pair{kT, kT2}, std::pair{kMaterial, kMaterial1},
        std::pair{kMaterial, kMaterial2}}) {
    if (hasMaterial(both) && hasMaterial(one)) {
      const std::string name = core::kMaterialColumns[both];
      throw core::InputError("columns " + name + " and " + core::kMaterialColumns[one] +
                             " exclude each other: " + name + " sets both magnets");
    }
  }
  // Rows keep the header's cells; cells beyond them are only counted.
  csv_.KeepFields(columns_.size());
}

// Without a size (a pipe, say) the check is off. With one, a last line lacking its line break is
// still accepted when all bytes were read: 100 of 100 passes, 60 of 100 throws. A file that has
// grown since it was opened passes as well.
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
  // Skipped lines still count in the record's line number, so messages point at the right place in
  // the file.
  while (record && Blank(*record)) {
    record = NextRecord();
  }
  if (!record) {
    return std::nullopt;
  }
  BatchRow row{.line = record->line, .configuration = std::nullopt, .error = {}, .extra = {}};
  row.extra.reserve(extraNames_.size());
  // Compared with the count of cells, not with the stored fields, which stop at the header's
  // width: under 4 columns a row of 6 cells stores 4, yet is recognised as too long.
  const bool whole = record->cells == columns_.size();
  core::InputTexts texts;
  // Untrimmed: the reading trims them, after looking for a NUL byte.
  const auto cellOf = [&](std::size_t i) {
    return i < record->fields.size() ? record->fields[i] : std::string();
  };
  std::array<std::string, core::kMaterialColumns.size()> materialCells;
  // A pass of its own before the inputs, because a Br1 column may stand to the left of material1
  // and its empty cell can be judged only once the row's materials are known.
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (materialColumns_[i]) {
      materialCells[*materialColumns_[i]] = cellOf(i);
    }
  }
  const core::MaterialInputs materials = RowMaterials(materialCells);
  // A magnet with a material takes its remanence from it: its empty Br cell gives none.
  const auto fromMaterial = [&](core::Input input) {
    // Only a material excuses an empty remanence cell; a temperature alone does not.
    return (input == core::Input::kBr1 &&
            !std::holds_alternative<std::monostate>(materials.material1)) ||
           (input == core::Input::kBr2 &&
            !std::holds_alternative<std::monostate>(materials.material2));
  };
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    std::string cell = cellOf(i);
    if (materialColumns_[i]) {
      continue;
    }
    if (!columns_[i]) {
      // Filled for faulty rows too, with empty texts where a short row has no cell, so `extra`
      // matches ExtraColumns() in length for every row returned.
      row.extra.push_back(std::move(cell));
    } else if (numeric::TrimFieldText(cell).empty() && fromMaterial(*columns_[i])) {
      continue;
    } else if (whole && numeric::TrimFieldText(cell).empty() && row.error.empty()) {
      // Only the first empty cell is named. In a row of the wrong width none is, since the cells
      // may have shifted against the header and the count is the better message.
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
  try {
    // Assigned only when the reading succeeds, so a row has either a configuration or an error.
    // Exceptions other than InputError pass through to the caller.
    row.configuration = core::ReadConfiguration(texts, "", materials);
  } catch (const core::InputError& error) {
    row.error = error.what();
  }
  return row;
}

}  // namespace cli
