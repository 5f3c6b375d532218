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
// where they were. The reader follows along: each value starts where the
// one before it ended (past its comma, or past the line ends of its row),
// and ends at its closing quote, or at the first comma or line end when
// unquoted. The input goes to libcsv a line at a time, so that a failure
// is known by the line it is in.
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
    next_ = input_.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (std::size_t at = next_; at < input_.size();) {
      const std::size_t end = lineEnd(at);
      const std::size_t taken = csv_parse(&parser_, input_.data() + at, end - at, onValue, onRowEnd, this);
      rethrowFromCallback();
      if (taken != end - at) fail(at + taken);
      at = end;
    }
    const std::size_t pending = next_;
    const int finished = csv_fini(&parser_, onValue, onRowEnd, this);
    rethrowFromCallback();
    if (finished != 0) throw InputError{pending, "malformed CSV: the quoted value is not closed"};
    if (!headerRead_) throw InputError{0, "the file is empty: its first row must name the columns"};
    return std::move(table_);
  }

 private:
  // Just past the next LF from `at`, or the end of the input.
  std::size_t lineEnd(std::size_t at) const {
    const std::size_t found = input_.find('\n', at);
    return found == std::string_view::npos ? input_.size() : found + 1;
  }

  // Where the value that starts at `at` ends: past its comma, or at the
  // line end (or the end of the input) after it.
  std::size_t valueEnd(std::size_t at) const {
    if (at < input_.size() && input_[at] == '"') {
      for (at = at + 1; at < input_.size(); at += 2) {
        at = input_.find('"', at);
        if (at == std::string_view::npos) return input_.size();
        if (at + 1 >= input_.size() || input_[at + 1] != '"') break;  // not a doubled quote
      }
      ++at;
    }
    std::size_t end = std::min(at, input_.size());
    while (end < input_.size() && input_[end] != ',' && !isLineEnd(input_[end])) ++end;
    return end < input_.size() && input_[end] == ',' ? end + 1 : end;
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
    row_.cells.push_back({table_.texts.keep(text), next_});
    next_ = valueEnd(next_);
  }

  void rowEnd() {
    while (next_ < input_.size() && isLineEnd(input_[next_])) ++next_;  // blank lines are no rows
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
  std::size_t next_ = 0;  // where the next value starts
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
