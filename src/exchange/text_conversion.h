// Imported values made card text, in code page 437 (platform/
// cp437_conversion), with every fault of the input noted rather than the
// first alone, so that a user sees each value to mend in one run: up to
// twenty of them by their place, then how many there are. Values given
// nearest forms are noted too, for the summary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/code_page.h"
#include "exchange/table.h"
#include "platform/cp437_conversion.h"

namespace exchange {

// A line break kept in card text: NUL, which no card line can hold, so a
// value that keeps one is either split into lines or refused.
constexpr char LineBreak = '\0';

enum class LineBreaks { Refused, Kept };

// A value and what was noted of it, by its place in the input.
struct ValueNote {
  std::size_t offset;
  std::string text;
};

// The first few notes of a kind and how many there are in all.
struct ValueNotes {
  std::vector<ValueNote> first;
  std::size_t count = 0;
  void add(std::size_t limit, ValueNote note);
};

class TextConversion {
 public:
  static constexpr std::size_t ListedFaults = 20;
  static constexpr std::size_t ListedChanges = 5;

  explicit TextConversion(platform::LackedCharacters lacked) : lacked_(lacked) {}

  // The cell's text in code page 437, in place; new text goes into
  // `store`. A fault is noted at the place `inputOffset(index)` gives for
  // the byte `index` of the cell's text, and the cell is left as it was.
  template <typename InputOffset>
  void convert(Cell& cell, TextStore& store, LineBreaks lineBreaks, InputOffset&& inputOffset) {
    if (isPlainText(cell.text)) return;
    if (const std::optional<Fault> fault = convertText(cell, store, lineBreaks)) {
      note(inputOffset(fault->index), fault->message, fault->lacking);
    }
  }

  // Every cell of the table and its column names, by the table's own
  // places; line breaks are refused.
  void convertTable(Table& table, std::string_view input, const std::vector<bool>& skippedColumns);

  // Throws InputFaults when any fault was noted.
  void throwFaults() const;
  const ValueNotes& changed() const { return changed_; }

 private:
  struct Fault {
    std::size_t index;
    std::string message;
    bool lacking;  // a character the code page lacks, which --transliterate would take
  };
  std::optional<Fault> convertText(Cell& cell, TextStore& store, LineBreaks lineBreaks);
  void note(std::size_t offset, std::string message, bool lacking);

  platform::LackedCharacters lacked_;
  std::string converted_;
  std::string piece_;
  ValueNotes faults_;
  ValueNotes changed_;
  bool lackingSeen_ = false;
  bool invalidSeen_ = false;
};

}  // namespace exchange
