#include "cardfile/current_file.h"

#include <algorithm>
#include <string>

#include "cardfile/tags.h"
#include "console/notices.h"
#include "console/screen.h"

namespace cardfile {

CardFile cardFile;

using console::screen;
namespace dos = platform::dos;

bool reopenCardFile() {
  if (cardFile.handle != 0) dos::closeFile(cardFile.handle);
  cardFile.handle = dos::openRead(cardFile.fileName);
  return cardFile.handle != 0;
}

bool hasCards() { return cardFile.endOffset > cardFile.firstCardOffset; }

std::int16_t cardNumber() {
  const std::int32_t index =
      (cardFile.currentOffset - cardFile.firstCardOffset) / cardFile.outline.recordSize;
  return static_cast<std::int16_t>(index + 1);
}

void readCard(int move) {
  CardFile& file = cardFile;
  file.cardChanged = false;
  if (!hasCards()) return;
  const int recordSize = file.outline.recordSize;
  file.currentOffset += move * recordSize;
  if (file.currentOffset < file.firstCardOffset) file.currentOffset = file.endOffset - recordSize;
  if (file.currentOffset >= file.endOffset) file.currentOffset = file.firstCardOffset;
  if (!dos::seekTo(file.handle, file.currentOffset) ||
      dos::readBytes(file.handle, file.cardBuffer.data(), recordSize) != recordSize) {
    console::fatalError(console::CannotReadDataFile);
  }
}

void firstCard() {
  cardFile.currentOffset = cardFile.firstCardOffset;
  readCard(0);
}

void lastCard() {
  cardFile.currentOffset = cardFile.endOffset - cardFile.outline.recordSize;
  readCard(0);
}

namespace {

void showLines() {
  const CardOutline& o = cardFile.outline;
  const auto* buffer = reinterpret_cast<const char*>(cardFile.cardBuffer.data());
  int line = 0;
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    if (o.isDividerRow(row)) continue;
    // A stored line ends at its NUL, and never runs past the card's width.
    const std::string_view text(buffer + line * o.lineBytes, o.lineBytes - 1);
    console::putText(o.leftColumn, row, screen.scheme.textFg, screen.scheme.textBg, text);
    ++line;
  }
}

}  // namespace

void showTagIndicator() {
  const CardOutline& o = cardFile.outline;
  const char* text = isTagged(cardNumber()) ? "Tagged" : "      ";
  console::putText(o.leftColumn - 22, o.firstRow - 1, screen.scheme.statusFg, screen.scheme.statusBg,
                   text);
}

void showCardNumber() {
  const int fg = screen.scheme.statusFg;
  const int bg = screen.scheme.statusBg;
  console::putText(56, screen.statusRow, fg, bg, "       ");
  console::putText(56, screen.statusRow, fg, bg, std::to_string(cardNumber()));
}

void showCard() {
  if (!hasCards()) return;
  showLines();
  showTagIndicator();
  showCardNumber();
}

}  // namespace cardfile
