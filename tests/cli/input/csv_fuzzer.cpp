// libFuzzer target for the batch file reader: records, cells past the header, the line bound and
// every cell read as an input. Each input is read as a whole file and as one that shrank (its
// size given one byte larger). Any exception other than InputError is reported as a crash, as
// is a record that keeps more fields than asked or counts fewer cells than it kept.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cli/input/batch.h"
#include "cli/input/csv.h"

namespace {

void ReadRecords(const std::string& text) {
  std::istringstream in(text);
  cli::CsvReader reader(in);
  const std::size_t keep = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % 16;
  reader.KeepFields(keep);
  try {
    while (std::optional<cli::CsvRecord> record = reader.Next()) {
      if (record->fields.size() > keep || record->cells < record->fields.size() ||
          record->cells == 0) {
        std::fprintf(stderr, "record of %zu fields and %zu cells, %zu kept\n",
                     record->fields.size(), record->cells, keep);
        std::abort();
      }
    }
  } catch (const core::InputError&) {
  }
}

void ReadBatch(const std::string& text, std::optional<std::uintmax_t> size) {
  std::istringstream in(text);
  try {
    cli::BatchReader reader(in, size);
    while (reader.Next()) {
    }
  } catch (const core::InputError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ReadRecords(text);
  ReadBatch(text, std::nullopt);
  ReadBatch(text, text.size() + 1);
  return 0;
}
