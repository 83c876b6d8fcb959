// Comma-separated values as spreadsheets and scripts exchange them: fields holding a comma, a
// quote or a line break are quoted, with quotes doubled.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

std::string CsvField(std::string_view text);
// The fields, quoted where needed, joined by commas and ended by a line feed.
std::string CsvRow(const std::vector<std::string>& fields);

struct CsvRecord {
  std::size_t line = 0;  // the line of the input where the record starts, from 1
  std::vector<std::string> fields;
};

// Reads every record. Accepts CR LF line ends, a UTF-8 byte order mark and quoted fields with
// line breaks inside; a quote left open runs to the end of the input. A blank line is a record
// with one empty field.
std::vector<CsvRecord> ReadCsv(std::istream& in);

}  // namespace cli
