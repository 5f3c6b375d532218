// Import: the rows of a CSV or JSON file as cards, for a new card file of
// their own or in the layout of an existing one. Every fault throws an
// InputError at the place in the input it comes from.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "cardfile/outline.h"
#include "exchange/columns.h"
#include "exchange/new_file.h"
#include "exchange/table.h"

namespace exchange {

enum class InputFormat { Csv, Json };

Table readTable(InputFormat format, std::string_view input);

// Where each column's values go on a card.
struct CardLayout {
  std::uint8_t fileType;
  int lineCount;
  int lineBytes;  // the line's characters and its NUL
  std::vector<int> lineOfColumn;
};

// A new file's outline: one line per column, labelled by the column's name
// (cut to 13 characters), all as wide as the longest value (at least 1, at
// most 50 characters), without dividers; at most 19 columns, each named
// once. A column named as a group's next line ("Address 2" after
// "Address") has no label of its own, so that its name comes back the
// same on export. The values must be in code page 437 already
// (convertValues), the names still in UTF-8.
cardfile::HeaderDesign newFileDesign(const Table& table, std::uint8_t fileType);
CardLayout newFileLayout(const cardfile::HeaderDesign& design);

// An existing file's layout: each column goes to the line of the same name
// (columns.h); a line no column names stays blank.
CardLayout existingFileLayout(const Table& table, const cardfile::CardOutline& outline,
                              const std::vector<Column>& lines);

// The values in code page 437, in place.
void convertValues(Table& table);

// One record per row, in the order of the rows. A value longer than its
// line, or a blank first line in a sorted file, throws.
std::vector<std::uint8_t> cardRecords(const Table& table, const CardLayout& layout);

// The rows as the cards of a new file, checked as cardRecords checks them
// but made only as the file is written. The table must outlast them.
class TableCards final : public NewCards {
 public:
  TableCards(const Table& table, const CardLayout& layout);
  std::size_t count() const override { return table_.rows.size(); }
  void record(std::size_t card, std::uint8_t* record) const override;
  void firstLine(std::size_t card, std::uint8_t* line) const override;

 private:
  const Table& table_;
  const CardLayout& layout_;
};

}  // namespace exchange
