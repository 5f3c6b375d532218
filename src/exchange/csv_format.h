// CSV as RFC 4180 gives it and spreadsheet programs read it: a header row
// of column names, then one row per card; a value holding a comma, a quote
// or a line break is quoted, with its quotes doubled; rows end in CR LF.
#pragma once

#include <string_view>

#include "exchange/card_writer.h"
#include "exchange/table.h"

namespace exchange {

class CsvWriter final : public CardWriter {
 public:
  explicit CsvWriter(const ExportLayout& layout) : layout_(layout) {}
  void begin(std::string& out) override;
  void card(std::string& out, const CardValues& card) override;
  void end(std::string&) override {}

 private:
  const ExportLayout& layout_;
};

// Reads CSV (LF or CR alone also end a row; a UTF-8 byte order mark is
// passed over; blank rows are skipped) into a table whose first row names
// the columns. Every row must have a value for each column. Throws
// InputError.
Table readCsv(std::string_view input);

// The place in the input of the byte `index` of the value that starts at
// `valueOffset` (its opening quote, if quoted).
std::size_t csvInputOffset(std::string_view input, std::size_t valueOffset, std::size_t index);

}  // namespace exchange
