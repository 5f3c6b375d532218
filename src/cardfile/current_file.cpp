#include "cardfile/current_file.h"

#include "cardfile/card_walk.h"
#include "console/notices.h"

namespace cardfile {

CardFile cardFile;

namespace dos = platform::dos;

bool reopenCardFile() {
  if (cardFile.handle != 0) dos::closeFile(cardFile.handle);
  cardFile.handle = dos::openRead(cardFile.fileName);
  return cardFile.handle != 0;
}

namespace {

[[noreturn]] void unreadable() { console::fatalError(console::CannotReadDataFile); }

}  // namespace

void loadHeader() {
  CardFile& file = cardFile;
  std::uint8_t prefixBytes[4];
  if (dos::readBytes(file.handle, prefixBytes, 4) != 4) unreadable();
  const auto prefix = readHeaderPrefix(std::span<const std::uint8_t, 4>(prefixBytes));
  const int size = headerSize(prefix.recordSize);
  // A header longer than the buffer cannot be one this program wrote.
  if (size > MaxRecordSize) unreadable();
  if (!dos::seekTo(file.handle, 0) || dos::readBytes(file.handle, file.cardBuffer.data(), size) != size) {
    unreadable();
  }
  const auto outline = outlineFromHeader(std::span<const std::uint8_t>(file.cardBuffer.data(), size));
  if (!outline) unreadable();

  file.outline = *outline;
  file.firstCardOffset = size;
  // Cards are whole records: a trailing partial record is never read.
  file.endOffset = wholeRecordEnd(dos::fileLength(file.handle), file.firstCardOffset, file.outline.recordSize);
  file.currentOffset = file.firstCardOffset;
  ++file.loadCount;
}

std::span<const std::uint8_t> loadedLabels() {
  const std::span<const std::uint8_t> header(cardFile.cardBuffer.data(),
                                             static_cast<std::size_t>(cardFile.firstCardOffset));
  return headerLabels(header, cardFile.outline);
}

bool hasCards() { return cardFile.endOffset > cardFile.firstCardOffset; }

std::int32_t cardNumber() {
  return (cardFile.currentOffset - cardFile.firstCardOffset) / cardFile.outline.recordSize + 1;
}

std::int32_t cardCount() {
  return (cardFile.endOffset - cardFile.firstCardOffset) / cardFile.outline.recordSize;
}

std::int32_t cardOffset(std::int32_t number) {
  return cardFile.firstCardOffset + (number - 1) * cardFile.outline.recordSize;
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
    unreadable();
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

}  // namespace cardfile
