/*
 * Turns CSV, JSON or vCard input into fixed-size card records for an existing card file or a new
 * one. The ImportedCards constructor drives it: a reader parses the input, then TablePlan decides
 * for a table which column goes on which line, or whether its rows are contacts; vCards are placed
 * as contacts directly. Either way the outcome is a table of cards, a layout saying which line
 * each column fills and, for a new file only, a design. Text is converted to code page 437 on the
 * way, and lengths are checked after that, when a byte is a character. Records are made last, from
 * checked rows.
 */
#include "exchange/import.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "exchange/address_book_columns.h"
#include "exchange/code_page.h"
#include "exchange/contact_placement.h"
#include "exchange/csv_format.h"
#include "exchange/json_format.h"
#include "exchange/vcard_contacts.h"

namespace exchange {

namespace {

using cardfile::DesignFirstRow;
using cardfile::DesignLeftColumn;
using cardfile::LabelWidth;
using cardfile::MaxCardRows;

// Both columns belong to the line, hence the + 1.
constexpr std::size_t WidestLine = cardfile::DesignRightColumn - DesignLeftColumn + 1;

// The offset is a byte position in the input, the place the message is about.
[[noreturn]] void fail(std::size_t offset, std::string message) { throw InputError{offset, std::move(message)}; }

std::string_view withoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isSorted(std::uint8_t fileType) { return fileType != static_cast<std::uint8_t>(cardfile::FileType::Basic); }

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::uint8_t typeByte(cardfile::FileType type) { return static_cast<std::uint8_t>(type); }

// ---- A new file's outline -------------------------------------------------

// Whether each column is named as the line after a labelled one would be
// named without a label of its own ("Address 2" after "Address"): such a
// column is left unlabelled, so that it joins that label's group and its
// name comes back the same on export. Read from the names in UTF-8.
std::vector<bool> joinsGroupBefore(const std::vector<Cell>& columns) {
  std::vector<bool> joins;
  std::string group;
  int groupLines = 0;
  for (const Cell& column : columns) {
    // Compared by columnKey, not letter by letter. After "Address", groupLines is 1 and "Address
    // 2" joins; then it is 2 and "Address 3" joins. An "Address 4" straight after "Address" starts
    // a group of its own.
    if (!group.empty() && columnKey(column.text) == columnKey(group + " " + std::to_string(groupLines + 1))) {
      ++groupLines;
      joins.push_back(true);
      continue;
    }
    group = withoutBlanksAround(column.text);
    groupLines = 1;
    joins.push_back(false);
  }
  return joins;
}

// The labels of a new file's lines: each column's name (in code page 437
// now) cut to 13 characters and centred as the labels of a new file are,
// but for the columns that join the group before them.
std::vector<std::string> newFileLabels(const std::vector<Cell>& columns, const std::vector<bool>& joins) {
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (joins[i]) {
      labels.emplace_back();
      continue;
    }
    // Trimmed before it is cut, so blanks around a name use up none of the width. "Phone" gets (14
    // - 5) / 2 = 4 blanks before it, a name of 13 characters none.
    const std::string_view label = withoutBlanksAround(columns[i].text).substr(0, LabelWidth);
    labels.push_back(std::string((LabelWidth + 1 - label.size()) / 2, ' ') + std::string(label));
  }
  return labels;
}

void checkColumnsNamedOnce(const std::vector<Cell>& columns) {
  std::unordered_set<std::string_view> seen;
  for (const Cell& column : columns) {
    if (!seen.insert(column.text).second) {
      fail(column.offset, "the column \"" + std::string(column.text) + "\" is named twice");
    }
  }
}

// The longest value of the columns that `skipped` does not mark.
int longestValue(const Table& table, const std::vector<bool>& skipped) {
  // Starts at 1 so that a table without rows, or with empty values only, still gives a line one
  // character wide.
  std::size_t longest = 1;
  for (const Row& row : table.rows) {
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      // `skipped` may be shorter than the row; an empty one skips nothing.
      if (c < skipped.size() && skipped[c]) continue;
      const Cell& cell = row.cells[c];
      if (cell.text.size() > WidestLine) {
        fail(cell.offset, "the value is " + std::to_string(cell.text.size()) + " characters long; a card line holds " +
                              std::to_string(WidestLine));
      }
      longest = std::max(longest, cell.text.size());
    }
  }
  return static_cast<int>(longest);
}

void checkColumnCount(const std::vector<Cell>& columns) {
  if (columns.empty()) fail(0, "no columns: a card needs at least one line");
  if (columns.size() > MaxCardRows) {
    // Points at the first column past the limit.
    fail(columns[MaxCardRows].offset, "too many columns: a card has at most " + std::to_string(MaxCardRows) + " lines");
  }
}

// One line per column, all as wide as the longest value (at least 1, at
// most 50 characters), without dividers.
cardfile::HeaderDesign designOfColumns(const std::vector<Cell>& columns, int longest, const std::vector<bool>& joins,
                                       std::uint8_t fileType) {
  checkColumnCount(columns);
  checkColumnsNamedOnce(columns);
  cardfile::HeaderDesign design;
  design.fileType = fileType;
  // Last row and right column are inclusive: three columns end two rows below the first, and a
  // longest value of 20 ends 19 columns right of the left one.
  design.lastRow = DesignFirstRow + static_cast<int>(columns.size()) - 1;
  design.rightColumn = DesignLeftColumn + longest - 1;
  design.labels = newFileLabels(columns, joins);
  return design;
}

CardLayout identityLayout(std::uint8_t fileType, int lineCount, int lineBytes) {
  CardLayout layout{fileType, lineCount, lineBytes, {}};
  // Column i goes on line i, for tables whose cells are already in the order of the card's lines.
  for (int line = 0; line < lineCount; ++line) layout.lineOfColumn.push_back(line);
  return layout;
}

CardLayout layoutOfDesign(const cardfile::HeaderDesign& design) {
  // A divider takes a row of the design but is no line of the card.
  const int lines = design.lastRow - DesignFirstRow + 1 - static_cast<int>(design.dividerRows.size());
  // The width is right - left + 1, and one more byte holds the line's NUL: 20 characters make 21
  // bytes.
  return identityLayout(design.fileType, lines, design.rightColumn - DesignLeftColumn + 2);
}

// The lines of a new file of contacts: those of a new Name file.
std::vector<Column> contactFileLines() {
  return cardColumns(cardfile::defaultOutline(), cardfile::defaultLabels());
}

// ---- Records ----------------------------------------------------------------

// The cell that fills the first line; none when no column does.
const Cell* firstLineCell(const Row& row, const CardLayout& layout) {
  for (std::size_t column = 0; column < layout.lineOfColumn.size(); ++column) {
    // Columns that fill no line have -1 here and so never match.
    if (layout.lineOfColumn[column] == 0) return &row.cells[column];
  }
  return nullptr;
}

std::size_t recordSize(const CardLayout& layout) { return static_cast<std::size_t>(layout.lineCount) * layout.lineBytes; }

// Throws at the first value of the row too long for its line, or that
// holds a line break, else at a blank first line of a sorted file.
void checkRow(const Row& row, const CardLayout& layout) {
  // The line's last byte is its NUL, so a value may take one byte less than lineBytes.
  const std::size_t width = static_cast<std::size_t>(layout.lineBytes - 1);
  for (std::size_t column = 0; column < row.cells.size(); ++column) {
    // A column on no line is never written, so its values may be of any length.
    if (layout.lineOfColumn[column] < 0) continue;
    const Cell& cell = row.cells[column];
    if (cell.text.size() > width) {
      fail(cell.offset, "the value is " + std::to_string(cell.text.size()) + " characters long; its line holds " +
                            std::to_string(width));
    }
  }
  const Cell* first = firstLineCell(row, layout);
  if (isSorted(layout.fileType) && (first == nullptr || isBlank(first->text))) {
    fail(first != nullptr ? first->offset : row.offset,
         "the card's first line is blank; a sorted file orders its cards by their first lines");
  }
}

// A card line: the text, blanks to its end and its NUL.
void fillLine(std::uint8_t* line, const CardLayout& layout, std::string_view text) {
  // The text must fit in lineBytes - 1, which checkRow sees to. "Ann" in a line of 6 bytes becomes
  // the three letters, two blanks and the NUL.
  std::fill(std::copy(text.begin(), text.end(), line), line + layout.lineBytes - 1, ' ');
  line[layout.lineBytes - 1] = 0;
}

// The record of a checked row.
void makeRecord(const Row& row, const CardLayout& layout, std::uint8_t* record) {
  // Every line is laid out blank first, since some may get no column. The values copied over them
  // then need no padding and leave the NULs alone.
  for (int line = 0; line < layout.lineCount; ++line) fillLine(record + line * layout.lineBytes, layout, {});
  for (std::size_t column = 0; column < row.cells.size(); ++column) {
    const int line = layout.lineOfColumn[column];
    if (line < 0) continue;
    const std::string_view text = row.cells[column].text;
    std::copy(text.begin(), text.end(), record + line * layout.lineBytes);
  }
}

// The rows as the cards of a new file, checked first, made only as the
// file is written.
class TableCards final : public NewCards {
 public:
  // Checks every row at once, so that a bad one throws before any record is asked for. Table and
  // layout are kept by reference and must outlive this object.
  TableCards(const Table& table, const CardLayout& layout) : table_(table), layout_(layout) {
    for (const Row& row : table.rows) checkRow(row, layout);
  }
  std::size_t count() const override { return table_.rows.size(); }
  void record(std::size_t card, std::uint8_t* record) const override { makeRecord(table_.rows[card], layout_, record); }
  void firstLine(std::size_t card, std::uint8_t* line) const override {
    const Cell* first = firstLineCell(table_.rows[card], layout_);
    fillLine(line, layout_, first != nullptr ? first->text : std::string_view());
  }

 private:
  const Table& table_;
  const CardLayout& layout_;
};

// ---- Reading the columns ----------------------------------------------------

bool isNumber(std::string_view text) {
  // At most four digits, so the std::stoul in columnNamed cannot overflow; a longer run of digits
  // counts as a name.
  return !text.empty() && text.size() <= 4 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A header cell that reads as data: an e-mail address, or a number (a
// phone number, a postcode, a date).
bool looksLikeData(std::string_view text) {
  if (text.find('@') != std::string_view::npos) return true;
  const auto digits = std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  // "555-1234" has seven digits and only characters of numbers, so it is data. "Address 2" has
  // letters and "12" too few digits, so both pass as names.
  return digits >= 3 && text.find_first_not_of("0123456789 +-()./") == std::string_view::npos;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string mapText(const LineMap& map) {
  // Gives the option back in the form it is typed, such as --map Name=First+Last, for use in
  // messages.
  std::string text = "--map " + map.line + "=";
  for (std::size_t i = 0; i < map.columns.size(); ++i) text += (i > 0 ? "+" : "") + map.columns[i];
  return text;
}

}  // namespace

// The cards of a CSV or JSON table: the columns' lines, the --map lines,
// or the rows as contacts.
class TablePlan {
 public:
  TablePlan(ImportedCards& cards, InputFormat format, std::string_view input, const ImportOptions& options,
            const ExistingFile* existing, TextConversion& conversion)
      : cards_(cards), source_(cards.source_), format_(format), input_(input), options_(options),
        existing_(existing), conversion_(conversion) {}

  // The order matters. Taking the first row as data renames the columns and adds a row, so it
  // comes first; skipped_ must have its size before blank columns and maps set marks in it; and
  // the marks of the maps must be there before the remaining columns are matched or given lines.
  void run() {
    if (numbersColumns()) takeFirstRowAsData();
    skipped_.assign(source_.columns.size(), false);
    skipBlankUnnamedColumns();
    resolveMaps();
    if (existing_ != nullptr) {
      intoExistingFile();
    } else {
      intoNewFile();
    }
  }

 private:
  // A --map option with its names looked up: the card line's index and the indexes of the source
  // columns, in the order given.
  struct ResolvedMap {
    int line;
    std::vector<std::size_t> columns;
  };

  // --map numbers the columns: the file has no header row (CSV only; in
  // JSON a number counts the "columns").
  bool numbersColumns() const {
    if (format_ != InputFormat::Csv || options_.maps.empty()) return false;
    std::size_t numbered = 0, named = 0;
    for (const LineMap& map : options_.maps) {
      // Counted over all maps together, so Name=1 in one option and Phone=Tel in another are
      // refused as a mix.
      for (const std::string& column : map.columns) (isNumber(column) ? numbered : named) += 1;
    }
    if (numbered > 0 && named > 0) {
      throw ImportRefusal{"--map names the columns either all by number (a file without a header row) or all by name"};
    }
    return numbered > 0;
  }

  void takeFirstRowAsData() {
    // Copies the cells before the loop below overwrites the column names with "Column 1", "Column
    // 2" and so on.
    Row first{source_.columns.empty() ? 0 : source_.columns.front().offset, source_.columns};
    for (std::size_t c = 0; c < source_.columns.size(); ++c) {
      source_.columns[c].text = source_.texts.keep("Column " + std::to_string(c + 1));
    }
    // Put in front, so that the cards keep the order of the input.
    source_.rows.insert(source_.rows.begin(), std::move(first));
    headerless_ = true;
  }

  // A column without a name or a value (Thunderbird ends each row with a
  // comma) is no column.
  void skipBlankUnnamedColumns() {
    for (std::size_t c = 0; c < source_.columns.size(); ++c) {
      if (!isBlank(source_.columns[c].text)) continue;
      // Relies on every row having a cell for each column. Without rows an unnamed column counts
      // as empty; with even one value it stays and is treated like any other column.
      const bool empty = std::all_of(source_.rows.begin(), source_.rows.end(),
                                     [&](const Row& row) { return isBlank(row.cells[c].text); });
      if (empty) skipped_[c] = true;
    }
  }

  std::optional<std::size_t> columnNamed(const std::string& name) const {
    if (isNumber(name)) {
      const std::size_t number = std::stoul(name);
      // Numbers count from 1: "3" gives index 2, while 0 or a number past the last column gives
      // nothing.
      if (number >= 1 && number <= source_.columns.size()) return number - 1;
      return std::nullopt;
    }
    const std::string key = columnKey(name);
    for (std::size_t c = 0; c < source_.columns.size(); ++c) {
      if (columnKey(source_.columns[c].text) == key) return c;
    }
    return std::nullopt;
  }

  int lineNamed(const std::string& name) const {
    const std::string key = columnKey(name);
    for (std::size_t line = 0; line < existing_->lines.size(); ++line) {
      if (columnKey(existing_->lines[line].name) == key) return static_cast<int>(line);
    }
    // -1 stands for no line, as it does in lineOf_ and CardLayout::lineOfColumn.
    return -1;
  }

  void resolveMaps() {
    for (std::size_t m = 0; m < options_.maps.size(); ++m) {
      const LineMap& map = options_.maps[m];
      // In an existing file the line is found by its name. In a new one the maps make the first
      // lines themselves, so map m is line m.
      ResolvedMap resolved{existing_ != nullptr ? lineNamed(map.line) : static_cast<int>(m), {}};
      if (resolved.line < 0) throw ImportRefusal{mapText(map) + ": the card file has no line " + quoted(map.line)};
      for (const ResolvedMap& earlier : maps_) {
        if (earlier.line == resolved.line) throw ImportRefusal{mapText(map) + ": the line is mapped twice"};
      }
      for (const std::string& name : map.columns) {
        const std::optional<std::size_t> column = columnNamed(name);
        if (!column) throw ImportRefusal{mapText(map) + ": the file has no column " + quoted(name)};
        resolved.columns.push_back(*column);
        // Marks the column as dealt with, so that it gets no line of its own. It is not added to
        // skippedColumns_, since its values are used. Several maps may name the same column.
        skipped_[*column] = true;
      }
      maps_.push_back(std::move(resolved));
    }
  }

  bool isMappedLine(int line) const {
    return std::any_of(maps_.begin(), maps_.end(), [&](const ResolvedMap& map) { return map.line == line; });
  }

  // Each column not mapped to the line of its name; the ones that have
  // none, in order.
  std::vector<std::size_t> matchLines() {
    lineOf_.assign(source_.columns.size(), -1);
    std::vector<std::size_t> unmatched;
    for (std::size_t c = 0; c < source_.columns.size(); ++c) {
      if (skipped_[c]) continue;
      // Without a header row the names are made up, and "Column 1" must not match a line that
      // happens to be called so.
      const int line = headerless_ ? -1 : lineNamed(std::string(source_.columns[c].text));
      if (line < 0) {
        unmatched.push_back(c);
      } else if (isMappedLine(line)) {
        skip(c);  // --map gives the line other columns
      } else {
        lineOf_[c] = line;
      }
    }
    // Only the columns still in use are checked: a name repeated among mapped or skipped ones puts
    // no two columns on one line.
    checkColumnsNamedOnce(keptColumns());
    return unmatched;
  }

  std::vector<Cell> keptColumns() const {
    std::vector<Cell> kept;
    for (std::size_t c = 0; c < source_.columns.size(); ++c) {
      if (!skipped_[c]) kept.push_back(source_.columns[c]);
    }
    return kept;
  }

  // For columns whose values are lost: besides being marked, the name goes into skippedColumns_.
  // Mapped and blank columns are marked without this.
  void skip(std::size_t column) {
    skipped_[column] = true;
    cards_.skippedColumns_.emplace_back(source_.columns[column].text);
  }

  [[noreturn]] void refuseUnknown(std::size_t column) const {
    const Cell& cell = source_.columns[column];
    if (headerless_) {
      throw ImportRefusal{"column " + std::to_string(column + 1) + " has no line: --map puts it on one, "
                          "--ignore-unknown leaves it out"};
    }
    fail(cell.offset, "unknown column \"" + std::string(cell.text) + "\": the card file has no such line");
  }

  [[noreturn]] void refuseHeaderless(const Cell& data) const {
    fail(data.offset, "the first row holds data, not column names (" + quoted(data.text) +
                          "): --map LINE=NUMBER reads a file without a header row (--map Name=1)");
  }

  const Cell* dataInHeader() const {
    // With maps the columns have been named or numbered on purpose, so the header is not
    // questioned.
    if (headerless_ || !options_.maps.empty()) return nullptr;
    for (const Cell& column : source_.columns) {
      if (looksLikeData(column.text)) return &column;
    }
    return nullptr;
  }

  // Columns that match a line by name go there. If some are left over, the table is first tried as
  // an address book, then its header is tested for being data, and only then are the leftovers
  // refused or skipped.
  void intoExistingFile() {
    const std::vector<std::size_t> unmatched = matchLines();
    if (!unmatched.empty()) {
      const AddressBookColumns book(source_, input_, conversion_, AddressBookColumns::Header::Read);
      // One known column may be chance, so it takes two, or parts of a name, to read the rows as
      // contacts.
      const bool contacts = !headerless_ && (book.hasNameParts() || book.knownColumns() >= 2);
      if (contacts) return asContacts(existing_->lines, existing_->outline.lineBytes - 1);
      // True when no column found its line: of five columns, one blank and four unmatched, say. If
      // even one matched, the first row is taken for a real header.
      const bool noneMatched = unmatched.size() + countSkipped() == source_.columns.size();
      if (noneMatched && maps_.empty()) {
        if (const Cell* data = dataInHeader()) refuseHeaderless(*data);
      }
      if (options_.unknownColumns == ImportOptions::UnknownColumns::Refused) refuseUnknown(unmatched.front());
      for (const std::size_t column : unmatched) skip(column);
    }
    const cardfile::CardOutline& outline = existing_->outline;
    // Without maps each line comes from a single column and the table can be used in place. With
    // maps, values may have to be joined, so new rows are built.
    if (maps_.empty()) return asTheyStand(identityOf(outline));
    asLines(outline.fileType, outline.lineCount, outline.lineBytes);
  }

  std::size_t countSkipped() const { return static_cast<std::size_t>(std::count(skipped_.begin(), skipped_.end(), true)); }

  CardLayout identityOf(const cardfile::CardOutline& outline) const {
    return {outline.fileType, outline.lineCount, outline.lineBytes, lineOf_};
  }

  void intoNewFile() {
    // Maps decide before all else. Then parts of a name make the rows contacts; known columns
    // alone do not, unlike for an existing file. The header is tested for data only once it is
    // clear that it would give the labels.
    if (!maps_.empty()) return newFileOfMaps();
    const AddressBookColumns book(source_, input_, conversion_, AddressBookColumns::Header::Read);
    if (!headerless_ && book.hasNameParts()) {
      return asContacts(contactFileLines(), static_cast<int>(WidestLine));
    }
    if (const Cell* data = dataInHeader()) refuseHeaderless(*data);
    newFileOfColumns();
  }

  std::uint8_t newFileType(cardfile::FileType byDefault) const {
    // The option wins over the type named in the input, and that over the default.
    if (options_.fileType) return *options_.fileType;
    if (!source_.fileType) return typeByte(byDefault);
    const std::optional<std::uint8_t> named = fileTypeNamed(source_.fileType->text);
    if (!named) {
      fail(source_.fileType->offset,
           "unknown file type \"" + std::string(source_.fileType->text) + "\" (subject, modified, name or basic)");
    }
    return *named;
  }

  // A line for each column, the rows as they stand.
  void newFileOfColumns() {
    const std::uint8_t fileType = newFileType(cardfile::FileType::Subject);
    // Must come before convertTable, as the names are compared in UTF-8. It runs over the kept
    // columns, so its entries line up with `kept` below.
    const std::vector<bool> joins = joinsGroupBefore(keptColumns());
    conversion_.convertTable(source_, input_, skipped_);
    conversion_.throwFaults();
    lineOf_.assign(source_.columns.size(), -1);
    int line = 0;
    for (std::size_t c = 0; c < source_.columns.size(); ++c) {
      // Kept columns are numbered without gaps: if the second of three is skipped, they get 0, -1
      // and 1.
      if (!skipped_[c]) lineOf_[c] = line++;
    }
    const std::vector<Cell> kept = keptColumns();
    checkColumnCount(kept);
    checkColumnsNamedOnce(kept);
    // Measured after conversion, when sizes count characters; throws at a value wider than a card
    // line can be.
    cardfile::HeaderDesign design = designOfColumns(kept, longestValue(source_, skipped_), joins, fileType);
    cards_.layout_ = {fileType, line, design.rightColumn - DesignLeftColumn + 2, lineOf_};
    cards_.design_ = std::move(design);
  }

  // The --map lines first, then a line for each other column.
  void newFileOfMaps() {
    Table& placed = cards_.placed_;
    for (const LineMap& map : options_.maps) {
      // The line's name comes from the option, not the input, so it has no place there and gets
      // offset 0.
      placed.columns.push_back(converted({placed.texts.keep(map.line), 0}));
    }
    for (std::size_t c = 0; c < source_.columns.size(); ++c) {
      if (skipped_[c]) continue;
      // Columns known only by number have no name to label a line with, so they are refused or
      // left out.
      if (headerless_) {
        if (options_.unknownColumns == ImportOptions::UnknownColumns::Refused) refuseUnknown(c);
        skip(c);
        continue;
      }
      lineOf_.resize(source_.columns.size(), -1);
      lineOf_[c] = static_cast<int>(placed.columns.size());
      placed.columns.push_back(converted(source_.columns[c]));
    }
    // Gives lineOf_ its full size also when the loop added no column, since fillLines indexes it
    // by column.
    lineOf_.resize(source_.columns.size(), -1);
    checkColumnCount(placed.columns);
    checkColumnsNamedOnce(placed.columns);
    const int lineCount = static_cast<int>(placed.columns.size());
    // Fills the rows before throwFaults, so that faults in names and values come out together, and
    // before the width is measured below.
    fillLines(lineCount);
    conversion_.throwFaults();
    const std::uint8_t fileType = newFileType(cardfile::FileType::Subject);
    cardfile::HeaderDesign design =
        designOfColumns(placed.columns, longestValue(placed, {}), std::vector<bool>(placed.columns.size(), false), fileType);
    cards_.layout_ = layoutOfDesign(design);
    cards_.design_ = std::move(design);
    cards_.cards_ = &placed;
  }

  Cell converted(Cell cell, LineBreaks lineBreaks = LineBreaks::Refused) {
    // Works on a copy of the cell and keeps the new text with placed_, so source_ stays unchanged.
    // The callback turns an index within the value into a place in the input; a reader that gives
    // no inputOffset gets the start of the value instead.
    conversion_.convert(cell, cards_.placed_.texts, lineBreaks, [&](std::size_t index) {
      return source_.inputOffset != nullptr ? source_.inputOffset(input_, cell.offset, index) : cell.offset;
    });
    return cell;
  }

  // The --map lines of a row: its columns' values joined by a blank.
  void mapLines(const Row& row, std::vector<Cell>& lines, std::vector<bool>& taken) {
    for (const ResolvedMap& map : maps_) {
      std::string text;
      std::size_t offset = row.offset;
      bool first = true;
      for (const std::size_t column : map.columns) {
        const Cell value = converted(row.cells[column]);
        // Blank values add no separator: "Ann", a blank and "Lee" give "Ann Lee". The line's
        // offset is that of the first value used, or the row's if all are blank.
        if (isBlank(value.text)) continue;
        if (first) offset = value.offset;
        text += (first ? "" : " ") + std::string(withoutBlanksAround(value.text));
        first = false;
      }
      lines[map.line] = {cards_.placed_.texts.keep(text), offset};
      // Set even when the text came out empty: the line belongs to the map either way.
      taken[map.line] = true;
    }
  }

  // Each row made line by line: the --map lines, then each column on the
  // line of its name.
  void fillLines(int lineCount) {
    Table& placed = cards_.placed_;
    for (const Row& row : source_.rows) {
      // Lines that nothing fills stay empty and carry the row's offset, so an error about one
      // still points into the input.
      std::vector<Cell> lines(static_cast<std::size_t>(lineCount), Cell{{}, row.offset});
      std::vector<bool> taken(static_cast<std::size_t>(lineCount), false);
      mapLines(row, lines, taken);
      for (std::size_t c = 0; c < row.cells.size(); ++c) {
        // Mapped columns are marked in skipped_, so they cannot overwrite what mapLines put on a
        // line.
        if (!skipped_[c] && lineOf_[c] >= 0) lines[lineOf_[c]] = converted(row.cells[c]);
      }
      placed.rows.push_back({row.offset, std::move(lines)});
    }
  }

  void asLines(std::uint8_t fileType, int lineCount, int lineBytes) {
    fillLines(lineCount);
    cards_.layout_ = identityLayout(fileType, lineCount, lineBytes);
    cards_.cards_ = &cards_.placed_;
  }

  // The rows as they stand, each column on its line: the fast way, which
  // copies no value.
  void asTheyStand(const CardLayout& layout) {
    conversion_.convertTable(source_, input_, skipped_);
    CardLayout kept = layout;
    for (std::size_t c = 0; c < skipped_.size(); ++c) {
      // -1 makes checkRow and makeRecord pass over the column; its cells stay in the rows.
      if (skipped_[c]) kept.lineOfColumn[c] = -1;
    }
    cards_.layout_ = std::move(kept);
  }

  // Each row as a contact placed on the lines.
  void asContacts(const std::vector<Column>& lines, int width) {
    const AddressBookColumns book(source_, input_, conversion_, AddressBookColumns::Header::Converted);
    Table& placed = cards_.placed_;
    const ContactPlacement placement(lines, width, placed.texts);
    const int lineCount = static_cast<int>(lines.size());
    for (const Row& row : source_.rows) {
      std::vector<Cell> card(static_cast<std::size_t>(lineCount), Cell{{}, row.offset});
      std::vector<bool> taken(static_cast<std::size_t>(lineCount), false);
      // Mapped lines are filled before the contact is placed, and `taken` tells the placement
      // which those are. contactOf gets skipped_, which marks the mapped columns.
      mapLines(row, card, taken);
      placement.place(book.contactOf(row, skipped_), card, std::move(taken), cards_.leftOut_);
      placed.rows.push_back({row.offset, std::move(card)});
    }
    cards_.cards_ = &placed;
    if (existing_ != nullptr) {
      const cardfile::CardOutline& outline = existing_->outline;
      // The existing file's shape stands, and design_ stays unset, which tells the constructor
      // that there is no new file to make cards for.
      cards_.layout_ = identityLayout(outline.fileType, outline.lineCount, outline.lineBytes);
      return;
    }
    // The rows were placed on the lines of contactFileLines(), so this design must have the same
    // number of lines, whatever the file type.
    cards_.design_ = cardfile::defaultDesign(newFileType(cardfile::FileType::Name));
    cards_.layout_ = layoutOfDesign(*cards_.design_);
  }

  ImportedCards& cards_;
  // Refers to the table inside cards_: renaming, adding a row or converting here changes what the
  // cards are made from.
  Table& source_;
  InputFormat format_;
  std::string_view input_;
  const ImportOptions& options_;
  const ExistingFile* existing_;
  TextConversion& conversion_;
  // One mark per source column that gets no line of its own: blank and unnamed, used by a map, or
  // left out.
  std::vector<bool> skipped_;
  // The card line of each source column, -1 for none.
  std::vector<int> lineOf_;
  std::vector<ResolvedMap> maps_;
  bool headerless_ = false;
};

ImportedCards::ImportedCards(InputFormat format, std::string_view input, const ImportOptions& options,
                             const ExistingFile* existing) {
  TextConversion conversion(options.lacked);
  if (format == InputFormat::VCard) {
    readVCardInput(input, options, existing, conversion);
  } else {
    readTableInput(format, input, options, existing, conversion);
  }
  // Faults are thrown before TableCards checks the rows, so no length is judged on text that
  // failed to convert. cards_ can point at placed_ and TableCards refers to layout_, both inside
  // this object, so it must stay where it was built.
  conversion.throwFaults();
  changed_ = conversion.changed();
  if (design_) newCards_ = std::make_unique<TableCards>(*cards_, layout_);
}

void ImportedCards::readTableInput(InputFormat format, std::string_view input, const ImportOptions& options,
                                   const ExistingFile* existing, TextConversion& conversion) {
  source_ = format == InputFormat::Json ? readJson(input) : readCsv(input);
  // The plan lives for this call only; what it decides is left in the members of this object.
  TablePlan(*this, format, input, options, existing, conversion).run();
}

void ImportedCards::readVCardInput(std::string_view input, const ImportOptions& options, const ExistingFile* existing,
                                   TextConversion& conversion) {
  vcards_ = readVCards(input);
  const std::vector<Contact> contacts = vcardContacts(vcards_, input, conversion, placed_.texts);
  const std::vector<Column> lines = existing != nullptr ? existing->lines : contactFileLines();
  // An existing file's lines give up a byte to the NUL; a new file may use the widest line there
  // is.
  const int width = existing != nullptr ? existing->outline.lineBytes - 1 : static_cast<int>(WidestLine);
  const ContactPlacement placement(lines, width, placed_.texts);
  for (const Contact& contact : contacts) {
    std::vector<Cell> card(lines.size(), Cell{{}, contact.offset});
    // vCards take no --map lines, so every line starts free.
    placement.place(contact, card, std::vector<bool>(lines.size(), false), leftOut_);
    placed_.rows.push_back({contact.offset, std::move(card)});
  }
  cards_ = &placed_;
  if (existing != nullptr) {
    const cardfile::CardOutline& outline = existing->outline;
    layout_ = identityLayout(outline.fileType, outline.lineCount, outline.lineBytes);
    return;
  }
  design_ = cardfile::defaultDesign(options.fileType.value_or(typeByte(cardfile::FileType::Name)));
  layout_ = layoutOfDesign(*design_);
}

std::vector<std::uint8_t> ImportedCards::records() const {
  const std::size_t size = recordSize(layout_);
  std::vector<std::uint8_t> records(cards_->rows.size() * size);
  for (std::size_t r = 0; r < cards_->rows.size(); ++r) {
    // Rows are checked one by one as they are made; the first bad one throws, and the caller gets
    // no records at all.
    checkRow(cards_->rows[r], layout_);
    makeRecord(cards_->rows[r], layout_, records.data() + r * size);
  }
  return records;
}

std::string ImportedCards::firstLineOf(std::size_t card) const {
  std::string text;
  // The cell is in code page 437 by now, so it is turned back into UTF-8. When no column fills the
  // first line the result is empty.
  if (const Cell* first = firstLineCell(cards_->rows[card], layout_)) appendAsUtf8(text, first->text);
  return text;
}

std::vector<std::string> designLineNames(const cardfile::HeaderDesign& design) {
  // Builds the header and reads it back, so the names are those the finished file would show, with
  // labels cut and groups numbered. Relies on buildHeader making a header that outlineFromHeader
  // accepts.
  const std::vector<std::uint8_t> header = cardfile::buildHeader(design);
  const std::optional<cardfile::CardOutline> outline = cardfile::outlineFromHeader(header);
  std::vector<std::string> names;
  for (const Column& column : cardColumns(*outline, cardfile::headerLabels(header, *outline))) names.push_back(column.name);
  return names;
}

}  // namespace exchange
