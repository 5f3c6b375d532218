/*
 * Turns the UTF-8 texts of a table into code page 437 and gathers what went wrong on the way.
 * convertTable goes through the column names and then the rows; convertText replaces a cell's text
 * or gives back a fault. Faults and changes to nearest forms are kept as notes, a limited number
 * of each with the full count. throwFaults comes after the conversion and throws the gathered
 * faults together.
 */
#include "exchange/text_conversion.h"

#include <algorithm>
#include <cstdio>

#include "platform/utf8.h"

namespace exchange {

namespace {

using Kind = platform::Cp437Fault::Kind;

std::string codePointName(char32_t codePoint) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
  return number;
}

std::string shown(char32_t codePoint) {
  std::string text = "\"";
  platform::appendUtf8(text, codePoint);
  return text + "\" (" + codePointName(codePoint) + ")";
}

std::string faultMessage(const platform::Cp437Fault& fault) {
  switch (fault.kind) {
    case Kind::InvalidUtf8:
      return "invalid UTF-8";
    case Kind::ControlCharacter:
      return "the control character " + codePointName(fault.character) + " cannot be on a card";
    case Kind::NotInCodePage:
      return "the character " + shown(fault.character) + " is not in code page 437";
    case Kind::NoNearestForm:
      break;
  }
  return "the character " + shown(fault.character) + " has no nearest form in code page 437";
}

std::string utf8Of(std::string_view cardText) {
  std::string text;
  for (const char c : cardText) {
    if (c == LineBreak) {
      text += "\\n";
    } else {
      appendAsUtf8(text, std::string_view(&c, 1));
    }
  }
  return text;
}

// The length of the line break at the start of `text`, or 0.
std::size_t lineBreakAt(std::string_view text, std::size_t at) {
  // CR LF is one break of two bytes, so it does not become two breaks on the card.
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}


std::string withLineBreaksShown(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t lineBreak = lineBreakAt(text, i);
    if (lineBreak == 0) {
      shown += text[i++];
    } else {
      shown += "\\n";
      i += lineBreak;
    }
  }
  return shown;
}

}  // namespace

void ValueNotes::add(std::size_t limit, ValueNote note) {
  // Counts the dropped notes too. With a limit of 3 and notes at 10, 20 and 30, one at 5 pushes
  // out the one at 30, and the count is 4.
  ++count;
  first.push_back(std::move(note));
  // Kept in the order of the input, the last ones over the limit dropped.
  std::stable_sort(first.begin(), first.end(),
                   [](const ValueNote& a, const ValueNote& b) { return a.offset < b.offset; });
  if (first.size() > limit) first.pop_back();
}

std::optional<TextConversion::Fault> TextConversion::convertText(Cell& cell, TextStore& store,
                                                                LineBreaks lineBreaks) {
  const std::string_view text = cell.text;
  converted_.clear();
  bool nearest = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    // With LineBreaks::Refused the piece is the whole text, so a line break reaches toCp437 like
    // any other character. Otherwise each piece stops before a break, which is then written as
    // LineBreak.
    std::size_t end = start;
    while (end < text.size() && (lineBreaks == LineBreaks::Refused || lineBreakAt(text, end) == 0)) ++end;
    const platform::Cp437Text piece = platform::toCp437(text.substr(start, end - start), lacked_, piece_);
    if (piece.fault) {
      // The fault's place is counted from its piece, so the start of the piece is added: in
      // "ab\r\ncd" a fault at 1 in the second piece is at 4 + 1 = 5. The cell keeps its old text.
      return Fault{start + piece.fault->at, faultMessage(*piece.fault), piece.fault->kind == Kind::NotInCodePage};
    }
    nearest = nearest || piece.nearestForms;
    converted_ += piece_;
    if (end == text.size()) break;
    converted_ += LineBreak;
    start = end + lineBreakAt(text, end);
  }
  if (nearest) changed_.add(ListedChanges, {cell.offset, "\"" + withLineBreaksShown(text) + "\" is \"" + utf8Of(converted_) + "\""});
  // converted_ is cleared for the next cell, so the cell needs a copy that the store holds.
  cell.text = store.keep(converted_);
  return std::nullopt;
}

void TextConversion::note(std::size_t offset, std::string message, bool lacking) {
  lackingSeen_ = lackingSeen_ || lacking;
  // Must match the words faultMessage gives for InvalidUtf8, or the advice on iconv is lost. Both
  // flags are set here, before add may drop the note, so the advice also covers faults that are
  // not listed.
  invalidSeen_ = invalidSeen_ || message == "invalid UTF-8";
  faults_.add(ListedFaults, {offset, std::move(message)});
}

void TextConversion::convertTable(Table& table, std::string_view input, const std::vector<bool>& skippedColumns) {
  const auto placeOf = [&](const Cell& cell) {
    return [&](std::size_t index) {
      // Without an offset function a fault is placed at the start of its value.
      return table.inputOffset != nullptr ? table.inputOffset(input, cell.offset, index) : cell.offset;
    };
  };
  // Columns beyond the end of the list are not skipped, so an empty list converts them all. A
  // skipped column keeps its text as it was read.
  const auto skipped = [&](std::size_t column) { return column < skippedColumns.size() && skippedColumns[column]; };
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (!skipped(c)) convert(table.columns[c], table.texts, LineBreaks::Refused, placeOf(table.columns[c]));
  }
  for (Row& row : table.rows) {
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
      if (!skipped(c)) convert(row.cells[c], table.texts, LineBreaks::Refused, placeOf(row.cells[c]));
    }
  }
}

void TextConversion::throwFaults() const {
  if (faults_.count == 0) return;
  InputFaults faults;
  for (const ValueNote& fault : faults_.first) faults.listed.push_back({fault.offset, fault.text});
  faults.count = faults_.count;
  // Each piece of advice is given once, however many faults call for it.
  if (lackingSeen_) faults.advice.push_back("--transliterate gives each such character its nearest form");
  if (invalidSeen_) {
    faults.advice.push_back("the file is not all UTF-8: convert it first (for one, iconv -f WINDOWS-1252 -t UTF-8)");
  }
  throw faults;
}

}  // namespace exchange
