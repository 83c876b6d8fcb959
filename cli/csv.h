// Comma-separated values as spreadsheets and scripts exchange them: fields holding a comma, a
// quote or a line break are quoted, with quotes doubled.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The fields, quoted where needed, joined by commas and ended by a line feed.
std::string CsvRow(const std::vector<std::string>& fields);

// A row built field by field in one buffer that its writer keeps from row to row: once the
// buffer has grown to a row's size, a row costs no allocation.
class CsvRowBuffer {
 public:
  // The next field, quoted where needed.
  void Add(std::string_view text);
  // The next field, one that never needs quotes: a number.
  void AddPlain(std::string_view text) {
    text_ += text;
    text_ += ',';
  }
  // Ends the row with a line feed and writes it to `out`, leaving the buffer empty for the next.
  void WriteTo(std::ostream& out);

 private:
  std::string text_;  // the fields so far, each followed by its comma
};

struct CsvRecord {
  std::size_t line = 0;             // the line of the input where the record starts, from 1
  std::vector<std::string> fields;  // the first ones, as many as the reader keeps
  std::size_t cells = 0;            // how many the record has, kept or not
  bool textBeyond = false;          // whether a cell not kept holds more than spaces
  bool ended = true;                // false when the input ended inside the record
};

// Reads records one at a time, each as soon as its line has arrived, so that a long file or a
// pipe needs no memory beyond one record. Accepts CR LF line ends, a UTF-8 byte order mark and
// quoted fields with line breaks inside; a quote left open runs to the end of the input. A blank
// line is a record with one empty field. A record longer than kMaxRecordBytes is refused, and
// only the first fields are kept, so that one wide line takes no more memory than a short one.
class CsvReader {
 public:
  static constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;

  explicit CsvReader(std::istream& in) : in_(*in.rdbuf()) {}
  // Keeps at most `count` fields of each record from now on; the others are only counted.
  void KeepFields(std::size_t count) { keep_ = count; }
  // The next record, or nothing at the end of the input. Throws InputError, naming the line,
  // for a record longer than kMaxRecordBytes.
  std::optional<CsvRecord> Next();
  // How far the input has been read.
  std::size_t BytesRead() const { return bytesRead_; }

 private:
  int Get();
  int Peek();

  std::streambuf& in_;
  std::string pending_;  // bytes taken for a byte order mark that was none
  std::size_t line_ = 1;
  std::size_t bytesRead_ = 0;
  std::size_t keep_ = static_cast<std::size_t>(-1);
  bool started_ = false;
};

// Every record, as CsvReader reads them.
std::vector<CsvRecord> ReadCsv(std::istream& in);

}  // namespace cli
