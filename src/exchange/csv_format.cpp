#include "exchange/csv_format.h"

#include <csv.h>

#include <algorithm>
#include <exception>
#include <new>

namespace exchange {

namespace {

void appendField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

template <typename Fields>
void appendRecord(std::string& out, const Fields& fields) {
  bool first = true;
  for (const auto& field : fields) {
    if (!first) out += ',';
    first = false;
    appendField(out, field);
  }
  // A row of one empty value would be a blank line, which readers skip.
  if (fields.size() == 1 && std::string_view(fields[0]).empty()) out += "\"\"";
  out += "\r\n";
}

constexpr std::size_t ParserBlockBytes = 1 << 20;

int isNoSpace(unsigned char) { return 0; }  // blanks around a value are part of it

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// libcsv calls back at the end of each value and row, without saying
// where they were. The input goes to it in pieces that end at the first
// comma or line end, so a value ends within the piece that reports it and
// starts in the first piece after the previous value's end.
class CsvReader {
 public:
  explicit CsvReader(std::string_view input) : input_(input) {
    if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI) != 0) throw std::bad_alloc();
    // A long value grows the buffer a block at a time: big blocks keep that linear.
    csv_set_blk_size(&parser_, ParserBlockBytes);
    csv_set_space_func(&parser_, isNoSpace);
    table_.inputOffset = csvInputOffset;
  }
  ~CsvReader() { csv_free(&parser_); }
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  Table read() {
    std::size_t at = input_.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (at < input_.size()) {
      const std::size_t end = pieceEnd(at);
      if (startPending_ && startsValue(at, end)) {
        valueStart_ = at;
        startPending_ = false;
      }
      const std::size_t taken = csv_parse(&parser_, input_.data() + at, end - at, onValue, onRowEnd, this);
      rethrowFromCallback();
      if (taken != end - at) fail(at + taken);
      at = end;
    }
    if (startPending_ && followsComma(input_.size())) valueStart_ = input_.size();  // an empty last value
    const int finished = csv_fini(&parser_, onValue, onRowEnd, this);
    rethrowFromCallback();
    if (finished != 0) throw InputError{valueStart_, "malformed CSV: the quoted value is not closed"};
    if (!headerRead_) throw InputError{0, "the file is empty: its first row must name the columns"};
    return std::move(table_);
  }

 private:
  bool followsComma(std::size_t at) const { return at > 0 && input_[at - 1] == ','; }

  // Whether the piece from `at` holds the start of the next value: a lone
  // line end does only when a comma before it leaves an empty value there.
  bool startsValue(std::size_t at, std::size_t end) const {
    return !(end - at == 1 && isLineEnd(input_[at])) || followsComma(at);
  }

  // Just past the first comma or line end from `at` on, or the end of the
  // input.
  std::size_t pieceEnd(std::size_t at) const {
    while (at < input_.size() && input_[at] != ',' && !isLineEnd(input_[at])) ++at;
    return std::min(at + 1, input_.size());
  }

  // No exception may pass through the C library: a callback keeps it for
  // the caller of csv_parse, and the reader takes nothing after it.
  template <typename Step>
  void guarded(Step step) {
    if (thrown_) return;
    try {
      step();
    } catch (...) {
      thrown_ = std::current_exception();
    }
  }
  void rethrowFromCallback() {
    if (thrown_) std::rethrow_exception(thrown_);
  }

  static void onValue(void* text, std::size_t length, void* self) {
    auto* reader = static_cast<CsvReader*>(self);
    reader->guarded([&] { reader->value({static_cast<const char*>(text), length}); });
  }
  static void onRowEnd(int, void* self) {
    auto* reader = static_cast<CsvReader*>(self);
    reader->guarded([&] { reader->rowEnd(); });
  }

  [[noreturn]] void fail(std::size_t offset) {
    if (csv_error(&parser_) == CSV_ENOMEM) throw std::bad_alloc();
    throw InputError{offset, "malformed CSV: a quote may only enclose a whole value, and a quote inside "
                             "a quoted value is doubled"};
  }

  void value(std::string_view text) {
    row_.cells.push_back({table_.texts.keep(text), valueStart_});
    startPending_ = true;
  }

  void rowEnd() {
    startPending_ = true;
    if (!headerRead_) {
      table_.columns = std::move(row_.cells);
      headerRead_ = true;
    } else {
      checkRowLength();
      row_.offset = row_.cells.front().offset;
      table_.rows.push_back(std::move(row_));
    }
    row_ = {};
    row_.cells.reserve(table_.columns.size());
  }

  void checkRowLength() const {
    const std::size_t expected = table_.columns.size();
    if (row_.cells.size() == expected) return;
    const std::size_t count = row_.cells.size();
    const std::string counts = "the row has " + std::to_string(count) + (count == 1 ? " value" : " values") +
                               ", the header " + std::to_string(expected);
    const std::size_t at = row_.cells.size() > expected ? row_.cells[expected].offset : row_.cells.front().offset;
    throw InputError{at, "malformed CSV: " + counts};
  }

  std::string_view input_;
  csv_parser parser_;
  Table table_;
  Row row_;
  std::size_t valueStart_ = 0;
  bool startPending_ = true;
  bool headerRead_ = false;
  std::exception_ptr thrown_;
};

}  // namespace

void CsvWriter::begin(std::string& out) {
  std::vector<std::string_view> names;
  for (const Column& column : layout_.columns) names.push_back(column.name);
  appendRecord(out, names);
}

void CsvWriter::card(std::string& out, const CardValues& card) { appendRecord(out, card.values); }

Table readCsv(std::string_view input) { return CsvReader(input).read(); }

std::size_t csvInputOffset(std::string_view input, std::size_t valueOffset, std::size_t index) {
  std::size_t at = valueOffset;
  const bool quoted = at < input.size() && input[at] == '"';
  if (quoted) ++at;
  for (std::size_t taken = 0; taken < index && at < input.size(); ++taken) {
    at += quoted && input[at] == '"' ? 2 : 1;  // a doubled quote is one
  }
  return at;
}

}  // namespace exchange
