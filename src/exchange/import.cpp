#include "exchange/import.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "exchange/code_page.h"
#include "exchange/csv_format.h"
#include "exchange/json_format.h"

namespace exchange {

namespace {

using cardfile::DesignFirstRow;
using cardfile::DesignLeftColumn;
using cardfile::LabelWidth;
using cardfile::MaxCardRows;

constexpr std::size_t WidestLine = cardfile::DesignRightColumn - DesignLeftColumn + 1;

[[noreturn]] void fail(std::size_t offset, std::string message) { throw InputError{offset, std::move(message)}; }

// The cell's text in code page 437, into `text`.
void convertCell(const Cell& cell, std::string& text) {
  if (const auto fault = convertToCardText(cell.text, text)) fail(cell.offset, *fault);
}

std::string cardText(const Cell& cell) {
  std::string text;
  convertCell(cell, text);
  return text;
}

std::string_view withoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The labels of a new file's lines. A column named as the line after a
// labelled one would be named without a label of its own ("Address 2"
// after "Address") is left unlabelled, so that it joins that label's
// group; every other column's name becomes its line's label, cut to 13
// characters and centred as the labels of a new file are.
std::vector<std::string> newFileLabels(const Table& table) {
  std::vector<std::string> labels;
  std::string group;
  int groupLines = 0;
  for (const Cell& column : table.columns) {
    const std::string name = cardText(column);
    if (!group.empty() && name == group + " " + std::to_string(groupLines + 1)) {
      ++groupLines;
      labels.emplace_back();
      continue;
    }
    const std::string_view label = withoutBlanksAround(name).substr(0, LabelWidth);
    group = withoutBlanksAround(label);
    groupLines = 1;
    labels.push_back(std::string((LabelWidth + 1 - label.size()) / 2, ' ') + std::string(label));
  }
  return labels;
}

void checkColumnsNamedOnce(const Table& table) {
  std::unordered_set<std::string_view> seen;
  for (const Cell& column : table.columns) {
    if (!seen.insert(column.text).second) {
      fail(column.offset, "the column \"" + std::string(column.text) + "\" is named twice");
    }
  }
}

int longestValue(const Table& table) {
  std::size_t longest = 1;
  for (const Row& row : table.rows) {
    for (const Cell& cell : row.cells) {
      if (cell.text.size() > WidestLine) {
        fail(cell.offset, "the value is " + std::to_string(cell.text.size()) + " characters long; a card line holds " +
                              std::to_string(WidestLine));
      }
      longest = std::max(longest, cell.text.size());
    }
  }
  return static_cast<int>(longest);
}

bool isSorted(std::uint8_t fileType) { return fileType != static_cast<std::uint8_t>(cardfile::FileType::Basic); }

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The cell that fills the first line; none when no column does.
const Cell* firstLineCell(const Row& row, const CardLayout& layout) {
  for (std::size_t column = 0; column < layout.lineOfColumn.size(); ++column) {
    if (layout.lineOfColumn[column] == 0) return &row.cells[column];
  }
  return nullptr;
}

std::size_t recordSize(const CardLayout& layout) {
  return static_cast<std::size_t>(layout.lineCount) * layout.lineBytes;
}

// Throws at the first value of the row too long for its line, else at a
// blank first line of a sorted file.
void checkRow(const Row& row, const CardLayout& layout) {
  const std::size_t width = static_cast<std::size_t>(layout.lineBytes - 1);
  for (const Cell& cell : row.cells) {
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
  std::fill(std::copy(text.begin(), text.end(), line), line + layout.lineBytes - 1, ' ');
  line[layout.lineBytes - 1] = 0;
}

// The record of a checked row.
void makeRecord(const Row& row, const CardLayout& layout, std::uint8_t* record) {
  for (int line = 0; line < layout.lineCount; ++line) fillLine(record + line * layout.lineBytes, layout, {});
  for (std::size_t column = 0; column < row.cells.size(); ++column) {
    const std::string_view text = row.cells[column].text;
    std::copy(text.begin(), text.end(), record + layout.lineOfColumn[column] * layout.lineBytes);
  }
}

}  // namespace

Table readTable(InputFormat format, std::string_view input) {
  return format == InputFormat::Json ? readJson(input) : readCsv(input);
}

cardfile::HeaderDesign newFileDesign(const Table& table, std::uint8_t fileType) {
  if (table.columns.empty()) fail(0, "no columns: a card needs at least one line");
  if (table.columns.size() > MaxCardRows) {
    fail(table.columns[MaxCardRows].offset,
         "too many columns: a card has at most " + std::to_string(MaxCardRows) + " lines");
  }
  checkColumnsNamedOnce(table);
  cardfile::HeaderDesign design;
  design.fileType = fileType;
  design.lastRow = DesignFirstRow + static_cast<int>(table.columns.size()) - 1;
  design.rightColumn = DesignLeftColumn + longestValue(table) - 1;
  design.labels = newFileLabels(table);
  return design;
}

CardLayout newFileLayout(const cardfile::HeaderDesign& design) {
  CardLayout layout{design.fileType, static_cast<int>(design.labels.size()),
                    design.rightColumn - DesignLeftColumn + 2, {}};
  for (int line = 0; line < layout.lineCount; ++line) layout.lineOfColumn.push_back(line);
  return layout;
}

CardLayout existingFileLayout(const Table& table, const cardfile::CardOutline& outline,
                              const std::vector<Column>& lines) {
  checkColumnsNamedOnce(table);
  std::unordered_map<std::string_view, int> lineNamed;
  for (std::size_t line = 0; line < lines.size(); ++line) lineNamed.emplace(lines[line].name, static_cast<int>(line));
  CardLayout layout{outline.fileType, outline.lineCount, outline.lineBytes, {}};
  for (const Cell& column : table.columns) {
    const auto line = lineNamed.find(column.text);
    if (line == lineNamed.end()) {
      fail(column.offset, "unknown column \"" + std::string(column.text) + "\": the card file has no such line");
    }
    layout.lineOfColumn.push_back(line->second);
  }
  return layout;
}

// Most values read the same in both: only the others are converted.
void convertValues(Table& table) {
  std::string converted;
  for (Row& row : table.rows) {
    for (Cell& cell : row.cells) {
      if (isPlainText(cell.text)) continue;
      convertCell(cell, converted);
      cell.text = table.texts.keep(converted);
    }
  }
}

std::vector<std::uint8_t> cardRecords(const Table& table, const CardLayout& layout) {
  const std::size_t size = recordSize(layout);
  std::vector<std::uint8_t> records(table.rows.size() * size);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    checkRow(table.rows[r], layout);
    makeRecord(table.rows[r], layout, records.data() + r * size);
  }
  return records;
}

TableCards::TableCards(const Table& table, const CardLayout& layout) : table_(table), layout_(layout) {
  for (const Row& row : table.rows) checkRow(row, layout);
}

void TableCards::record(std::size_t card, std::uint8_t* record) const {
  makeRecord(table_.rows[card], layout_, record);
}

void TableCards::firstLine(std::size_t card, std::uint8_t* line) const {
  const Cell* first = firstLineCell(table_.rows[card], layout_);
  fillLine(line, layout_, first != nullptr ? first->text : std::string_view());
}

}  // namespace exchange
