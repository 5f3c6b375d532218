// Import: the rows of a CSV or JSON file, or the vCards of a .vcf, as
// cards, for a new card file of their own or in the layout of an existing
// one. The whole input is read and checked first: every fault throws an
// InputError at its place in the input, or InputFaults for the values
// with characters the cards cannot hold, all of them at once, or an
// ImportRefusal for what the command asked that the input does not have.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardfile/outline.h"
#include "exchange/columns.h"
#include "exchange/new_file.h"
#include "exchange/table.h"
#include "exchange/text_conversion.h"
#include "exchange/vcard_reader.h"
#include "platform/cp437_conversion.h"

namespace exchange {

enum class InputFormat { Csv, Json, VCard };

// --map LINE=COLUMN[+COLUMN...]: the line filled with those columns'
// values, joined by a blank. A column is named, or numbered from 1.
struct LineMap {
  std::string line;
  std::vector<std::string> columns;
};

struct ImportOptions {
  platform::LackedCharacters lacked = platform::LackedCharacters::Refuse;
  std::vector<LineMap> maps;
  enum class UnknownColumns { Refused, Skipped } unknownColumns = UnknownColumns::Refused;
  std::optional<std::uint8_t> fileType;  // --type, for a new file
};

// What the command asked that the input cannot give: a --map of a line
// or a column that is not there.
struct ImportRefusal {
  std::string message;
};

// Where each column's values go on a card (-1: nowhere).
struct CardLayout {
  std::uint8_t fileType;
  int lineCount;
  int lineBytes;  // the line's characters and its NUL
  std::vector<int> lineOfColumn;
};

// The card file that takes the cards, when it exists.
struct ExistingFile {
  const cardfile::CardOutline& outline;
  std::vector<Column> lines;
};

class ImportedCards {
 public:
  // Reads the input whole and makes its cards for `existing`, or for a
  // new file when there is none:
  // - Columns named as the card's lines (columns.h, columnKey) go to those
  //   lines; a new file gets a line for each column, labelled by its name
  //   (cut to 13 characters), as wide as the longest value.
  // - A vCard, and a row of an address book's export, is a contact placed
  //   by what the lines' labels say (contact_placement.h); a new file of
  //   contacts has the outline of a new Name file in the program.
  // - --map fills its lines first; with UnknownColumns::Skipped a column
  //   that goes nowhere is left out instead of refused.
  // - A CSV file whose first row holds data rather than names is refused,
  //   unless --map numbers the columns.
  ImportedCards(InputFormat format, std::string_view input, const ImportOptions& options,
                const ExistingFile* existing);
  ImportedCards(const ImportedCards&) = delete;
  ImportedCards& operator=(const ImportedCards&) = delete;

  std::size_t count() const { return cards_->rows.size(); }
  // A new file's outline; none for an existing file.
  const std::optional<cardfile::HeaderDesign>& newFileDesign() const { return design_; }
  // The records, in the order of the input, for an existing file.
  std::vector<std::uint8_t> records() const;
  // The cards as a new file takes them; they hold on to this import.
  const NewCards& newCards() const { return *newCards_; }
  // A card's first line, in UTF-8.
  std::string firstLineOf(std::size_t card) const;

  const ValueNotes& changedValues() const { return changed_; }
  const ValueNotes& leftOut() const { return leftOut_; }
  const std::vector<std::string>& skippedColumns() const { return skippedColumns_; }

 private:
  void readTableInput(InputFormat format, std::string_view input, const ImportOptions& options,
                      const ExistingFile* existing, TextConversion& conversion);
  void readVCardInput(std::string_view input, const ImportOptions& options, const ExistingFile* existing,
                      TextConversion& conversion);

  Table source_;
  std::vector<VCard> vcards_;
  Table placed_;  // the cards made line by line, where they are not the source's rows as they stand
  const Table* cards_ = &source_;
  CardLayout layout_{};
  std::optional<cardfile::HeaderDesign> design_;
  std::unique_ptr<NewCards> newCards_;
  ValueNotes changed_;
  ValueNotes leftOut_;
  std::vector<std::string> skippedColumns_;

  friend class TablePlan;
};

// The names of a new file's lines: the column names as the design labels
// them, for what a dry run tells.
std::vector<std::string> designLineNames(const cardfile::HeaderDesign& design);

}  // namespace exchange
