/*
 * Converts between the stored bytes of a card file and the layout of its cards. buildHeader writes
 * a header from a design; outlineFromHeader checks one and centres the card, so the rows and
 * columns of an outline can differ from the stored ones. A header is a 4-byte prefix, a row byte
 * for each divider, a label slot for each text line, and an end part that starts with the card's
 * edges. buildRecord and storedLine do the same work for records. Nothing is kept between calls,
 * and the views returned point into the bytes passed in or into the default labels.
 */
#include "cardfile/outline.h"

#include <algorithm>

namespace cardfile {

namespace {

// Each slot is 13 characters and a NUL; the one extra byte takes the NUL that ends the whole
// literal, which defaultLabels leaves out.
constexpr std::uint8_t DefaultLabelBytes[16 * LabelSlot + 1] =
    "     Name    \0"
    "   Address   \0"
    "             \0"
    "             \0"
    "             \0"
    "             \0"
    "  Bus. Phone \0"
    "  Home Phone \0"
    "    Notes    \0"
    "             \0"
    "             \0"
    "             \0"
    "             \0"
    "             \0"
    "             \0"
    "             \0";

// A 0 in a stored edge means that the design's own edge applies.
int byteOr(std::uint8_t value, int fallback) { return value == 0 ? fallback : value; }

// Sub-section i runs from the row after divider i - 1 (or the first row) to
// the row before divider i (or the last row).
void deriveSubSections(CardOutline& outline) {
  // With rows 4 to 12 and a divider at 7, the sub-sections are 4 to 6 and 8 to 12: there is always
  // one more sub-section than dividers.
  outline.subStart[0] = outline.firstRow;
  for (int i = 0; i < outline.dividerCount; ++i) {
    outline.subEnd[i] = outline.dividerRows[i] - 1;
    outline.subStart[i + 1] = outline.dividerRows[i] + 1;
  }
  outline.subEnd[outline.dividerCount] = outline.lastRow;
}

// Dividers must ascend with at least one text row before, between and after them, so that no
// sub-section is empty. With firstRow 4, a first divider at 4 is refused and one at 5 passes;
// after 5, row 6 is refused and row 7 passes.
bool dividersFitCard(const CardOutline& outline) {
  int previous = outline.firstRow - 1;
  for (int i = 0; i < outline.dividerCount; ++i) {
    const int row = outline.dividerRows[i];
    if (row <= previous + 1) return false;
    previous = row;
  }
  return outline.dividerCount == 0 || previous < outline.lastRow;
}

bool cardFitsScreen(const CardOutline& outline) {
  return outline.firstRow >= DesignFirstRow && outline.lastRow <= DesignLastRow &&
         outline.leftColumn >= DesignLeftColumn && outline.rightColumn <= DesignRightColumn;
}

}  // namespace

bool CardOutline::isDividerRow(int row) const {
  for (int i = 0; i < dividerCount; ++i) {
    if (dividerRows[i] == row) return true;
  }
  return false;
}

// Counts the text rows above `row`. With firstRow 4 and a divider at 6, row 7 gives 2; the divider
// row itself also gives 2, the index of the line below it.
int CardOutline::lineIndexOfRow(int row) const {
  int index = 0;
  for (int r = firstRow; r < row; ++r) {
    if (!isDividerRow(r)) ++index;
  }
  return index;
}

// Skips dividers in the direction of `step`, and gives back `row` itself when no text row lies
// that way.
int CardOutline::neighbourTextRow(int row, int step) const {
  for (int r = row + step; r >= firstRow && r <= lastRow; r += step) {
    if (!isDividerRow(r)) return r;
  }
  return row;
}

CardOutline defaultOutline() { return CardOutline{}; }

std::span<const std::uint8_t> defaultLabels() {
  return {DefaultLabelBytes, 16 * LabelSlot};
}

HeaderPrefix readHeaderPrefix(std::span<const std::uint8_t, 4> bytes) {
  // The record size is stored low byte first: 0x2C, 0x01 is 300.
  return {bytes[0], bytes[1] | (bytes[2] << 8), bytes[3]};
}

std::optional<CardOutline> outlineFromHeader(std::span<const std::uint8_t> header) {
  if (header.size() < 4) return std::nullopt;
  const HeaderPrefix prefix = readHeaderPrefix(header.first<4>());
  const int size = static_cast<int>(header.size());
  // The size must match before the bytes counted from the header's end are read, and the divider
  // count must be within MaxDividers before dividerRows is filled. The smallest record is one
  // character and its NUL.
  if (prefix.recordSize < 2 || prefix.recordSize > MaxRecordSize ||
      size != headerSize(prefix.recordSize) || prefix.dividerCount > MaxDividers) {
    return std::nullopt;
  }
  CardOutline outline;
  outline.fileType = prefix.fileType;
  outline.recordSize = static_cast<std::int16_t>(prefix.recordSize);
  outline.dividerCount = prefix.dividerCount;
  outline.leftColumn = byteOr(header[size - 16], DesignLeftColumn);
  outline.rightColumn = byteOr(header[size - 15], DesignRightColumn);
  outline.firstRow = byteOr(header[size - 14], DesignFirstRow);
  outline.lastRow = byteOr(header[size - 13], DesignLastRow);
  if (!cardFitsScreen(outline) || outline.firstRow > outline.lastRow ||
      outline.leftColumn > outline.rightColumn) {
    return std::nullopt;
  }
  outline.lineCount = outline.lastRow - outline.firstRow + 1 - outline.dividerCount;
  // The width in columns plus the NUL that ends each line: columns 10 to 59 give 50 characters and
  // 51 bytes.
  outline.lineBytes = outline.rightColumn - outline.leftColumn + 2;
  // The record size is stored and also follows from the edges; a header in which the two disagree
  // is refused.
  if (outline.lineCount < 1 || outline.lineCount * outline.lineBytes != outline.recordSize) {
    return std::nullopt;
  }

  // Moves the card towards the middle: when lastRow is 6 more than firstRow, the shift is (18 - 6)
  // / 2 = 6 rows. The sizes above do not change, as both edges move by the same amount.
  const int verticalShift = (18 - outline.lastRow + outline.firstRow) / 2;
  const int horizontalShift = (74 - outline.rightColumn) / 2;
  outline.firstRow += verticalShift;
  outline.lastRow += verticalShift;
  outline.leftColumn += horizontalShift;
  outline.rightColumn += horizontalShift;
  for (int i = 0; i < outline.dividerCount; ++i) {
    // Divider rows are stored in the unshifted rows of the design, so they need the same shift as
    // the edges.
    outline.dividerRows[i] = header[4 + i] + verticalShift;
  }
  // The shift can carry the card off the screen, so it is checked again. The dividers are checked
  // before deriveSubSections relies on their order.
  if (!cardFitsScreen(outline) || !dividersFitCard(outline)) return std::nullopt;
  deriveSubSections(outline);
  return outline;
}

// `bytes` may run on past the header, as the start of a whole file does. The header's length is
// taken from its own prefix, and too few bytes for it give false.
bool startsWithCardFileHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return false;
  const auto size = static_cast<std::size_t>(headerSize(readHeaderPrefix(bytes.first<4>()).recordSize));
  return bytes.size() >= size && outlineFromHeader(bytes.first(size)).has_value();
}

std::span<const std::uint8_t> headerLabels(std::span<const std::uint8_t> header,
                                           const CardOutline& outline) {
  return header.subspan(4 + outline.dividerCount,
                        static_cast<std::size_t>(outline.lineCount) * LabelSlot);
}

// Gives the text between the outer blanks, up to a NUL: "    Notes    " becomes "Notes", and a
// label of blanks becomes empty.
std::string_view labelText(std::string_view label) {
  label = label.substr(0, label.find('\0'));
  const std::size_t first = label.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return label.substr(first, label.find_last_not_of(' ') - first + 1);
}

std::string_view slotLabel(std::span<const std::uint8_t> slots, int line) {
  const std::size_t slot = static_cast<std::size_t>(line) * LabelSlot;
  // A line beyond the last slot has an empty label, so callers need not know how many slots there
  // are.
  if (slot + LabelSlot > slots.size()) return {};
  return labelText({reinterpret_cast<const char*>(slots.data() + slot), LabelWidth});
}

}  // namespace cardfile

namespace cardfile {

HeaderDesign defaultDesign(std::uint8_t fileType) {
  const CardOutline outline = defaultOutline();
  HeaderDesign design;
  design.fileType = fileType;
  design.dividerRows.assign(outline.dividerRows.begin(), outline.dividerRows.begin() + outline.dividerCount);
  const auto labels = defaultLabels();
  for (std::size_t slot = 0; slot < labels.size(); slot += LabelSlot) {
    design.labels.emplace_back(reinterpret_cast<const char*>(labels.data() + slot), LabelWidth);
  }
  return design;
}

// The inverse of outlineFromHeader, in unshifted rows and columns. Divider rows are written as
// given, so they have to be in ascending order to be read back.
std::vector<std::uint8_t> buildHeader(const HeaderDesign& design) {
  const int dividers = static_cast<int>(design.dividerRows.size());
  const int lineCount = design.lastRow - DesignFirstRow + 1 - dividers;
  const int recordSize = lineCount * (design.rightColumn - DesignLeftColumn + 2);
  const int size = headerSize(recordSize);
  // Zero-filled, so bytes not written below stay 0, among them the NUL that ends each label slot.
  std::vector<std::uint8_t> header(size, 0);
  header[0] = design.fileType;
  // 10 lines of 42 bytes make 420, or 0x1A4: 0xA4 goes here and 0x01 in the next byte.
  header[1] = static_cast<std::uint8_t>(recordSize & 0xFF);
  header[2] = static_cast<std::uint8_t>(recordSize >> 8);
  header[3] = static_cast<std::uint8_t>(dividers);
  for (int i = 0; i < dividers; ++i) header[4 + i] = static_cast<std::uint8_t>(design.dividerRows[i]);
  for (int line = 0; line < lineCount; ++line) {
    std::string label = line < static_cast<int>(design.labels.size()) ? design.labels[line] : "";
    // Missing or short labels are filled with blanks and long ones cut, so that each fills its
    // slot up to the NUL.
    label.resize(LabelWidth, ' ');
    std::copy(label.begin(), label.end(), header.begin() + 4 + dividers + line * LabelSlot);
  }
  header[size - 16] = DesignLeftColumn;
  header[size - 15] = static_cast<std::uint8_t>(design.rightColumn);
  header[size - 14] = DesignFirstRow;
  header[size - 13] = static_cast<std::uint8_t>(design.lastRow);
  return header;
}

}  // namespace cardfile

namespace cardfile {

std::vector<std::uint8_t> buildRecord(int lineCount, int lineBytes, const std::vector<std::string>& lines) {
  std::vector<std::uint8_t> record;
  record.reserve(static_cast<std::size_t>(lineCount) * lineBytes);
  for (int line = 0; line < lineCount; ++line) {
    std::string text = line < static_cast<int>(lines.size()) ? lines[line] : "";
    // With 51-byte lines, "Ann" gets 47 blanks and then the NUL. Longer text is cut, and lines
    // beyond lineCount are dropped.
    text.resize(lineBytes - 1, ' ');
    record.insert(record.end(), text.begin(), text.end());
    record.push_back(0);
  }
  return record;
}

std::string_view storedLine(std::span<const std::uint8_t> record, int line, int lineBytes) {
  const std::size_t start = std::min(record.size(), static_cast<std::size_t>(std::max(line, 0)) * lineBytes);
  const std::size_t width = std::min(record.size() - start, static_cast<std::size_t>(std::max(lineBytes - 1, 0)));
  const std::string_view text(reinterpret_cast<const char*>(record.data()) + start, width);
  return text.substr(0, text.find('\0'));
}

}  // namespace cardfile
