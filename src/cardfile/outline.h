// The card-file format: a header holding the outline, then fixed-size card
// records. The outline says how every card of the file looks on screen.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <span>
#include <string>
#include <vector>
#include <string_view>

namespace cardfile {

enum class FileType : std::uint8_t {
  Subject = 's',
  ModifiedSubject = 'S',
  Name = 'n',
  Basic = 'b',
};

constexpr int MaxRecordSize = 969;
constexpr int MinHeaderSize = 510;
constexpr int MaxCardRows = 19;
constexpr int MaxDividers = 9;
constexpr int LabelSlot = 14;  // 13 characters and a NUL
constexpr int LabelWidth = 13;
constexpr int DesignFirstRow = 3;
constexpr int DesignLastRow = 21;
constexpr int DesignLeftColumn = 25;
constexpr int DesignRightColumn = 74;

struct CardOutline {
  std::uint8_t fileType = static_cast<std::uint8_t>(FileType::Name);  // raw type byte
  std::int16_t recordSize = 816;
  int dividerCount = 3;
  std::array<int, MaxCardRows> dividerRows{4, 10, 13};  // screen rows, after centring
  std::array<int, MaxCardRows + 1> subStart{3, 5, 11, 14};
  std::array<int, MaxCardRows + 1> subEnd{3, 9, 12, 21};
  // The card's text area on the screen, after centring.
  int leftColumn = DesignLeftColumn;
  int rightColumn = DesignRightColumn;
  int firstRow = DesignFirstRow;
  int lastRow = DesignLastRow;
  int lineCount = 16;
  int lineBytes = 51;

  int subSectionCount() const { return dividerCount + 1; }
  bool isDividerRow(int row) const;
  // The index of the card line shown on a text row (divider rows do not count).
  int lineIndexOfRow(int row) const;
  // The next text row up (step -1) or down (+1); the same row at either end.
  int neighbourTextRow(int row, int step) const;
};

// H: one record when the record is 510 bytes or more, 510 otherwise.
constexpr int headerSize(int recordSize) { return recordSize < MinHeaderSize ? MinHeaderSize : recordSize; }

// The outline before any file is loaded: a Name file of sixteen lines.
CardOutline defaultOutline();
// The default outline's sixteen label slots, 14 bytes each.
std::span<const std::uint8_t> defaultLabels();

}  // namespace cardfile

namespace cardfile {

// The first four header bytes, enough to know the header's length.
struct HeaderPrefix {
  std::uint8_t fileType;
  int recordSize;
  int dividerCount;
};
HeaderPrefix readHeaderPrefix(std::span<const std::uint8_t, 4> bytes);

// Derives the on-screen outline from a whole header (headerSize bytes),
// centring the card in rows 3 to 21 and columns 25 to 74. Empty when the
// header describes a card the form cannot hold: a record size that does not
// match the rows and columns, more than 9 dividers, a card or divider
// outside the card area, or dividers out of order or next to each other or
// to a border.
std::optional<CardOutline> outlineFromHeader(std::span<const std::uint8_t> header);

// True when `bytes` begin with a whole header that outlineFromHeader takes:
// the start of a card file.
bool startsWithCardFileHeader(std::span<const std::uint8_t> bytes);

// The label slots of a header, 14 bytes per text line.
std::span<const std::uint8_t> headerLabels(std::span<const std::uint8_t> header,
                                           const CardOutline& outline);

// A label up to its NUL, without the blanks around it.
std::string_view labelText(std::string_view label);
// Slot `line` of consecutive label slots as labelText gives it; empty
// past the last slot.
std::string_view slotLabel(std::span<const std::uint8_t> slots, int line);

}  // namespace cardfile

namespace cardfile {

// An outline in design position (the card starts at row 3, column 25), as
// the designer writes it into a new file's header.
struct HeaderDesign {
  std::uint8_t fileType = static_cast<std::uint8_t>(FileType::Name);
  int lastRow = DesignLastRow;
  int rightColumn = DesignRightColumn;
  std::vector<int> dividerRows;     // design rows, top to bottom
  std::vector<std::string> labels;  // one per text line, up to 13 characters
};

// The default outline in design position, with its sixteen labels.
HeaderDesign defaultDesign(std::uint8_t fileType = static_cast<std::uint8_t>(FileType::Name));

// The header bytes: record size, dividers, labels, zero padding and the
// four position bytes, headerSize(recordSize) bytes in all.
std::vector<std::uint8_t> buildHeader(const HeaderDesign& design);

}  // namespace cardfile

namespace cardfile {

// One card record: each line blank-padded to lineBytes - 1 characters and
// ended by a NUL; lines not given are blank.
std::vector<std::uint8_t> buildRecord(int lineCount, int lineBytes, const std::vector<std::string>& lines);

// Line `line` of a record of `lineBytes`-byte lines as stored: its text up
// to its NUL, never past the card's width (lineBytes - 1 characters) nor
// the record's end.
std::string_view storedLine(std::span<const std::uint8_t> record, int line, int lineBytes);

}  // namespace cardfile
