// F7 on a card file of arbitrary cards, answered as a user would: a card
// file, an Index Card text (with or without labels, card numbers and blank
// lines) or a Fixed Field text, all or searched cards, picked lines and
// re-ordered lines; then F4 merges what was written back into the card
// file. Nothing crashes or reads outside its buffers, and every card file
// left behind holds whole records.
//
// Input: byte 0: the target and layout (bits 0-1: card file, Index Card,
// Fixed Field, Index Card; always a card file when there are no cards),
// pick lines (0x04), re-order (0x08), labels (0x10), card numbers (0x20),
// blank lines (bits 6-7: none typed, 0, 2, -1). Byte 1: the card (bits
// 0-1: sixteen lines with dividers, three lines of ten with labels of odd
// bytes, one line of one character, nineteen lines of fifty), a Basic file
// (0x04), searched cards (0x08), raw records instead of text lines (0x10),
// no cards (0x20), the lines per record given back to the merge (bits 6-7:
// as written, one more, one fewer, byte 9). Bytes 2-4: the lines picked,
// one bit per line. Bytes 5-8: two re-ordering pairs. The rest: the cards,
// as text (lines end at '\n', cards at '\x01') or as raw record bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cardfile/outline.h"
#include "support/card_files.h"
#include "support/scenario.h"
#include "whole_records.h"

namespace {

constexpr std::size_t SetupBytes = 10;
constexpr std::size_t MaxCards = 6;

enum class Layout { CardFile, IndexCard, FixedField };

struct Choices {
  Layout layout;
  bool pickLines, reorder, labels, numbers;
  int blankLinesChoice;
  int design;
  bool basic, searched, rawRecords, noCards;
  int linesPerRecordChoice;
  std::uint32_t pickedLines;
  std::uint8_t pairs[4];
  std::uint8_t linesPerRecordByte;
};

// A file without cards is always written as a card file.
Choices readChoices(const std::uint8_t* bytes) {
  constexpr Layout layouts[] = {Layout::CardFile, Layout::IndexCard, Layout::FixedField, Layout::IndexCard};
  const bool noCards = (bytes[1] & 0x20) != 0;
  return {noCards ? Layout::CardFile : layouts[bytes[0] & 3],
          (bytes[0] & 0x04) != 0,
          (bytes[0] & 0x08) != 0,
          (bytes[0] & 0x10) != 0,
          (bytes[0] & 0x20) != 0,
          bytes[0] >> 6,
          bytes[1] & 3,
          (bytes[1] & 0x04) != 0,
          (bytes[1] & 0x08) != 0,
          (bytes[1] & 0x10) != 0,
          noCards,
          bytes[1] >> 6,
          std::uint32_t(bytes[2]) | std::uint32_t(bytes[3]) << 8 | std::uint32_t(bytes[4]) << 16,
          {bytes[5], bytes[6], bytes[7], bytes[8]},
          bytes[9]};
}

cardfile::HeaderDesign cardDesign(const Choices& c) {
  const std::uint8_t type = c.basic ? 'b' : 'n';
  switch (c.design) {
    case 1:
      return {type, 6, 34, {4}, {"    Name", "\xFF\x01odd\x7F", ""}};
    case 2:
      return {type, 3, 25, {}, {}};
    case 3:
      return {type, 21, 74, {}, {"Line 1"}};
    default:
      return cardfile::defaultDesign(type);
  }
}

int lineCountOf(const cardfile::HeaderDesign& design) {
  return design.lastRow - cardfile::DesignFirstRow + 1 - static_cast<int>(design.dividerRows.size());
}

std::vector<support::CardLines> textCards(std::span<const std::uint8_t> text) {
  std::vector<support::CardLines> cards(1, support::CardLines(1));
  for (const std::uint8_t byte : text) {
    if (byte == '\x01') {
      if (cards.size() == MaxCards) break;
      cards.emplace_back(1);
    } else if (byte == '\n') {
      cards.back().emplace_back();
    } else {
      cards.back().back() += static_cast<char>(byte);
    }
  }
  return cards;
}

// The header, then the bytes as they come: whole records and perhaps part
// of one more.
fuzz::Bytes cardFile(const Choices& c, std::span<const std::uint8_t> cards) {
  const cardfile::HeaderDesign design = cardDesign(c);
  if (c.noCards) return support::cardFileBytes(design, {});
  if (!c.rawRecords) return support::cardFileBytes(design, textCards(cards));
  fuzz::Bytes bytes = cardfile::buildHeader(design);
  const std::size_t recordSize = lineCountOf(design) * (design.rightColumn - cardfile::DesignLeftColumn + 2);
  bytes.insert(bytes.end(), cards.begin(), cards.begin() + std::min(cards.size(), MaxCards * recordSize + 7));
  return bytes;
}

std::string number(int value) { return std::to_string(value) + "{Enter}"; }

// F9 on every picked line on the way down the card.
std::string pickedLineKeys(const Choices& c, int lineCount) {
  std::string keys = "y";
  for (int line = 0; line < lineCount; ++line) keys += std::string(c.pickedLines >> line & 1 ? "{F9}" : "") + "{Down}";
  return keys + "{Enter}";
}

std::string reorderKeys(const Choices& c) {
  std::string keys = "y";
  for (const std::uint8_t pair : c.pairs) keys += number(pair % 22);
  return keys + number(0);
}

int pickedCount(const Choices& c, int lineCount) {
  if (!c.pickLines) return lineCount;
  int count = 0;
  for (int line = 0; line < lineCount; ++line) count += c.pickedLines >> line & 1;
  return count;
}

constexpr const char* BlankLineAnswers[] = {"{Enter}", "0{Enter}", "2{Enter}", "-1{Enter}"};
constexpr int BlankLines[] = {1, 0, 2, 0};

std::string outputKeys(const Choices& c, int lineCount) {
  std::string keys = "{F7}";
  if (!c.noCards) keys += c.layout == Layout::CardFile ? "1" : "2";
  keys += "out{Enter}";
  if (c.layout != Layout::CardFile) keys += c.layout == Layout::IndexCard ? "1" : "2";
  if (!c.noCards) keys += c.searched ? "2a{Enter}t{Enter}" : "1";
  keys += c.pickLines ? pickedLineKeys(c, lineCount) : "n";
  keys += c.reorder ? reorderKeys(c) : "n";
  if (c.layout == Layout::IndexCard) {
    keys += BlankLineAnswers[c.blankLinesChoice];
    keys += c.labels ? "y" : "n";
    keys += c.numbers ? "y" : "n";
  }
  return keys;
}

// The lines of one card in the text written, as the merge is told.
int linesPerRecord(const Choices& c, int lineCount) {
  if (c.linesPerRecordChoice == 3) return 1 + c.linesPerRecordByte % 20;
  const int written = c.layout == Layout::FixedField
                          ? 1
                          : pickedCount(c, lineCount) + (c.numbers ? 1 : 0) + BlankLines[c.blankLinesChoice];
  const int adjusted = written + (c.linesPerRecordChoice == 1 ? 1 : c.linesPerRecordChoice == 2 ? -1 : 0);
  return adjusted > 0 ? adjusted : 1;
}

std::string mergeBackKeys(const Choices& c, int lineCount) {
  if (c.layout == Layout::CardFile) return "{F4}out.edk{Enter}n";
  return "{F4}out.prn{Enter}" + number(linesPerRecord(c, lineCount)) + "n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < SetupBytes) return 0;
  const Choices c = readChoices(data);
  const int lineCount = lineCountOf(cardDesign(c));
  support::Scenario s;
  const fuzz::Bytes current = cardFile(c, {data + SetupBytes, size - SetupBytes});
  s.writeFile("CARDS.EDK", current);
  // The output polls for Esc before every card: keys that do nothing on
  // the main screen stand between it and the merge.
  const std::string idle(MaxCards + 8, 'x');
  s.run({"cards"}, outputKeys(c, lineCount) + idle + mergeBackKeys(c, lineCount) + "{PgDn}{End}");
  fuzz::checkWrittenCardFiles(s.directory(), {{s.directory() / "CARDS.EDK", current}});
  return 0;
}
