#include "merge/input_records.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardfile/collation.h"
#include "cardfile/current_file.h"
#include "console/fatal_errors.h"

namespace merge {

namespace {

namespace dos = platform::dos;
using cardfile::CardOutline;

// Every field of a Fixed Field line is 50 characters wide, whatever the
// width of the card it came from.
constexpr std::size_t FixedFieldWidth = 50;

const CardOutline& currentLayout() { return cardfile::cardFile.outline; }

[[noreturn]] void inputUnreadable() { console::fatalError(console::CannotReadInputFile); }

// Line `line` of a record laid out with `lineBytes` bytes per line, without
// its NUL.
std::string_view lineOf(const std::uint8_t* record, int line, int lineBytes) {
  return {reinterpret_cast<const char*>(record) + static_cast<std::size_t>(line) * lineBytes,
          static_cast<std::size_t>(lineBytes - 1)};
}

// Line `line` of the card becomes `text`, cut at a NUL and at the card's
// width and padded with blanks.
void setLine(Card& card, int line, std::string_view text) {
  const std::size_t lineBytes = static_cast<std::size_t>(currentLayout().lineBytes);
  const std::size_t width = std::max<std::size_t>(lineBytes, 1) - 1;
  text = text.substr(0, std::min(text.find('\0'), width));
  std::uint8_t* at = card.data() + static_cast<std::size_t>(line) * lineBytes;
  std::fill(at, at + width, ' ');
  std::copy(text.begin(), text.end(), at);
  at[width] = 0;
}

Card blankCard() {
  Card card{};
  for (int line = 0; line < currentLayout().lineCount; ++line) setLine(card, line, {});
  return card;
}

// A text line without its line end.
std::string_view textOf(const std::string& line) {
  std::string_view text(line);
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return text;
}

// Puts a text line into card line `next` and gives the next line to fill.
// A line longer than a field (a Fixed Field record) goes on into further
// card lines, one per 50-character field, but only into lines that none of
// the record's `linesToCome` later lines needs: a labelled Index Card line
// is cut to its own card line.
int putTextLine(Card& card, int next, std::string_view text, long linesToCome) {
  const int lineCount = currentLayout().lineCount;
  if (next == lineCount) return next;
  const long spareLines = std::max<long>(lineCount - next - 1 - linesToCome, 0);
  const int lastLine = next + static_cast<int>(spareLines);
  std::size_t at = 0;
  do {
    setLine(card, next++, text.substr(at, FixedFieldWidth));
    at += FixedFieldWidth;
  } while (at < text.size() && next <= lastLine);
  return next;
}

}  // namespace

Card reordered(const Card& card, const cardfile::LineMap& map) {
  const CardOutline& layout = currentLayout();
  Card result = blankCard();
  for (int line = 0; line < layout.lineCount; ++line) {
    if (map[line] < layout.lineCount) setLine(result, line, lineOf(card.data(), map[line], layout.lineBytes));
  }
  return result;
}

bool hasFirstLine(const Card& card) {
  const CardOutline& layout = currentLayout();
  const std::span<const std::uint8_t> record(card.data(), static_cast<std::size_t>(layout.recordSize));
  return cardfile::buildSortKey(cardfile::firstLine(record, layout.lineBytes), layout.fileType).has_value();
}

namespace {

struct InputHeader {
  std::vector<std::uint8_t> bytes;
  CardOutline layout;
};

InputHeader readInputHeader(dos::Handle input) {
  std::array<std::uint8_t, 4> prefix{};
  if (!dos::seekTo(input, 0) || dos::readBytes(input, prefix.data(), 3) != 3) inputUnreadable();
  const int size = cardfile::headerSize(cardfile::readHeaderPrefix(prefix).recordSize);
  std::vector<std::uint8_t> header(static_cast<std::size_t>(size));
  if (!dos::seekTo(input, 0) || dos::readBytes(input, header.data(), size) != size) inputUnreadable();
  const auto layout = cardfile::outlineFromHeader(header);
  if (!layout) inputUnreadable();
  return {std::move(header), *layout};
}

}  // namespace

CardOutline readInputLayout(dos::Handle input) { return readInputHeader(input).layout; }

InputOutline readInputOutline(dos::Handle input) {
  const InputHeader header = readInputHeader(input);
  const std::span<const std::uint8_t> slots = cardfile::headerLabels(header.bytes, header.layout);
  InputOutline outline{header.layout, {}};
  for (int line = 0; line < header.layout.lineCount; ++line) outline.labels.emplace_back(cardfile::slotLabel(slots, line));
  return outline;
}

cardfile::RecordReader inputRecords(dos::Handle input, const CardOutline& layout) {
  const int size = layout.recordSize;
  return {input, cardfile::wholeRecordsOf(input, cardfile::headerSize(size), size), console::CannotReadInputFile};
}

std::optional<Card> readCardRecord(cardfile::RecordReader& input, const CardOutline& layout) {
  const std::span<const std::uint8_t> record = input.next();
  if (record.empty()) return std::nullopt;
  Card card = blankCard();
  const int lines = std::min(layout.lineCount, currentLayout().lineCount);
  for (int line = 0; line < lines; ++line) setLine(card, line, lineOf(record.data(), line, layout.lineBytes));
  return card;
}

std::optional<Card> readTextRecord(dos::TextStream& input, long linesPerRecord) {
  Card card = blankCard();
  int next = 0;
  std::string line;
  for (long read = 0; read < linesPerRecord; ++read) {
    if (!input.readLine(line)) return std::nullopt;
    next = putTextLine(card, next, textOf(line), linesPerRecord - read - 1);
  }
  return card;
}

}  // namespace merge
