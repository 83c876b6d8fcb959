/*
 * Writes and reads CSV text. Writing quotes a field only where its characters require it, either
 * for a whole row at once or into a buffer that is reused from row to row. Reading is a small
 * state machine over single bytes: Next() draws them from Get() and Peek(), which serve bytes put
 * back in pending_ before those of the stream. The reader carries its line number and byte count
 * from record to record, for messages and for callers that check how far the input went.
 */
#include "cli/input/csv.h"

#include <algorithm>

#include "core/inputs.h"
#include "numeric/number_text.h"

namespace cli {
namespace {

// A field with a comma, a quote or a line break is wrapped in quotes and its own quotes are
// doubled: a"b becomes "a""b". Leading and trailing spaces do not cause quoting.
void AppendField(std::string& row, std::string_view text) {
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; })) {
    row += text;
    return;
  }
  row += '"';
  for (const char c : text) {
    if (c == '"') {
      row += '"';
    }
    row += c;
  }
  row += '"';
}

}  // namespace

std::string CsvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      row += ',';
    }
    AppendField(row, fields[i]);
  }
  row += '\n';
  return row;
}

void CsvRowBuffer::Add(std::string_view text) {
  AppendField(text_, text);
  text_ += ',';
}

// Add() leaves a comma after every field, so the last one becomes the line break: "a,b," is
// written as "a,b" and a newline. With no field added there is no comma to replace, and an empty
// line is written. Clearing the text readies the buffer for the next row.
void CsvRowBuffer::WriteTo(std::ostream& out) {
  if (text_.empty()) {
    text_ += '\n';
  } else {
    text_.back() = '\n';  // in place of the last field's comma
  }
  out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
}

// Bytes in pending_ were counted when they were taken from the stream, so they are not added to
// bytesRead_ again.
int CsvReader::Get() {
  if (!pending_.empty()) {
    const auto c = static_cast<unsigned char>(pending_.front());
    pending_.erase(0, 1);
    return c;
  }
  const int c = in_.sbumpc();
  bytesRead_ += c != std::streambuf::traits_type::eof();
  return c;
}

int CsvReader::Peek() {
  return pending_.empty() ? in_.sgetc() : static_cast<unsigned char>(pending_.front());
}

std::optional<CsvRecord> CsvReader::Next() {
  using Traits = std::streambuf::traits_type;
  if (!started_) {
    started_ = true;
    // Byte by byte, so that a pipe is never read further than what has arrived.
    for (const char mark : std::string_view("\xEF\xBB\xBF")) {
      // Looks at the byte before taking it, so one that is not part of the UTF-8 byte order mark
      // stays in the stream. If only a part of the mark matched, pending_ keeps those bytes and
      // Get() returns them as ordinary text.
      if (in_.sgetc() != static_cast<unsigned char>(mark)) {
        break;
      }
      pending_ += static_cast<char>(in_.sbumpc());
      ++bytesRead_;
    }
    if (pending_.size() == 3) {
      pending_.clear();
    }
  }
  int c = Get();
  // The end is tested before a record is begun, so a line break at the end of the file does not
  // produce an extra empty record.
  if (c == Traits::eof()) {
    return std::nullopt;
  }
  CsvRecord record{.line = line_, .fields = {}};
  std::string field;
  // Every cell is counted but only the first keep_ are stored; of the rest only whether one held
  // text is remembered, so a very wide row costs little memory.
  const auto endField = [&] {
    ++record.cells;
    if (record.fields.size() < keep_) {
      record.fields.push_back(std::move(field));
    } else if (!record.textBeyond && !numeric::TrimFieldText(field).empty()) {
      record.textBeyond = true;
    }
    field.clear();
  };
  const std::size_t start = bytesRead_;
  bool quoted = false;
  record.ended = false;
  for (; c != Traits::eof(); c = Get()) {
    // Checked before the byte is stored, so input without line breaks, or with a quote left open,
    // cannot grow the field without bound. Cells that are not kept count toward the limit too.
    if (bytesRead_ - start > kMaxRecordBytes) {
      throw core::InputError("line " + std::to_string(record.line) + " is longer than " +
                             std::to_string(kMaxRecordBytes) + " bytes");
    }
    if (quoted) {
      // Two quotes inside a quoted field stand for one, and the second is consumed here; a single
      // one closes the quoted part. In 1.3,"Br=1.2T,mur=1.1",2mm the inner comma is thus text, and
      // the row has 3 cells instead of 4.
      if (c == '"' && Peek() == '"') {
        field += '"';
        Get();
      } else if (c == '"') {
        quoted = false;
      } else {
        // A line break inside quotes is part of the field. record.line was copied at the start, so
        // it still names the line where the record begins.
        line_ += c == '\n';
        field += static_cast<char>(c);
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\n' || c == '\r') {
      // CR LF counts as one line break; without taking the LF here it would be read as an empty
      // record of its own.
      if (c == '\r' && Peek() == '\n') {
        Get();
      }
      ++line_;
      record.ended = true;
      break;
    } else {
      field += static_cast<char>(c);
    }
  }
  // The last field has no comma after it, so it is closed here. An empty line thus gives one empty
  // cell, and input that stops without a line break still gives its last record, with `ended`
  // false.
  endField();
  return record;
}

// Holds all records in memory at once; a record over the length limit throws, and those read
// before it are lost to the caller.
std::vector<CsvRecord> ReadCsv(std::istream& in) {
  CsvReader reader(in);
  std::vector<CsvRecord> records;
  while (std::optional<CsvRecord> record = reader.Next()) {
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace cli
