/*
 * Reads the card's text back from the screen and rewrites the card file through one memory block.
 * copyCards streams the cards for both insertCard and deleteCard; their lambdas edit the chunk
 * where the change falls and return its new length. startUtilityFile has to come before copyCards,
 * which reads on from behind the header, and commitUtilityFile after the last write.
 * file.currentOffset says which card is meant: insertCard sets it, deleteCard looks for it, and
 * readCard(0) with showCard then puts that card on the form.
 */
#include "cardfile/saving.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

#include "cardfile/collation.h"
#include "cardfile/commit.h"
#include "cardfile/current_file.h"
#include "cardform/form.h"
#include "console/notices.h"
#include "console/screen.h"
#include "platform/video.h"

namespace cardfile {

namespace {

namespace dos = platform::dos;
using console::screen;

using Record = std::array<std::uint8_t, MaxRecordSize>;

constexpr std::string_view SavingMessage = "                          ...Saving...";
constexpr std::string_view DeletingMessage = "                         ...Deleting...";

void showProgress(std::string_view message) {
  console::writeMessage(screen.promptRow, screen.scheme.statusFg, screen.scheme.statusBg, message);
}

// The card on the form, row by row through the sub-sections: each row's
// text cells and a NUL.
Record gatherCard() {
  const CardOutline& o = cardFile.outline;
  Record record{};
  std::size_t at = 0;
  for (int i = 0; i < o.subSectionCount(); ++i) {
    for (int row = o.subStart[i]; row <= o.subEnd[i]; ++row) {
      for (int column = o.leftColumn; column <= o.rightColumn; ++column) {
        record[at++] = platform::charAt(column, row);
      }
      // In the default outline 50 columns and this NUL make a line of 51 bytes, and sixteen lines
      // a record of 816; the rest of the buffer stays zero.
      record[at++] = 0;
    }
  }
  return record;
}

// A chunk leaves the block room for one card more, so a card can be
// inserted into a full chunk.
int chunkBytes() {
  const int recordSize = cardFile.outline.recordSize;
  // Where a block holds 80 cards, a chunk is 79 of them; being whole cards, it never splits one
  // between two chunks.
  return (dos::BlockSize / recordSize - 1) * recordSize;
}

// Copies the cards, which follow the header just read, into the utility
// file a chunk at a time; `change` may alter each chunk in the block and
// gives the length to write.
template <typename Change>
void copyCards(std::uint8_t* block, dos::Handle utility, Change change) {
  const int chunk = chunkBytes();
  std::int32_t remaining = cardFile.endOffset - cardFile.firstCardOffset;
  while (remaining > 0) {
    const int length = std::min<std::int32_t>(chunk, remaining);
    readOrFail(cardFile.handle, block, length);
    writeUtilityOrFail(utility, block, change(block, length));
    remaining -= length;
  }
}

}  // namespace

int saveCard() {
  CardFile& file = cardFile;
  if (!file.cardChanged) return 0;
  file.cardChanged = false;
  const Record record = gatherCard();
  showProgress(SavingMessage);
  const int result = insertCard({record.data(), static_cast<std::size_t>(file.outline.recordSize)});
  readCard(0);
  showCard();
  return result;
}

int insertCard(std::span<const std::uint8_t> record) {
  CardFile& file = cardFile;
  const CardOutline& o = file.outline;
  const int size = o.recordSize;
  const auto key = buildSortKey(firstLine(record, o.lineBytes), o.fileType);
  if (!key) return -1;

  TransferBlock block = allocateTransferBlock();
  const dos::Handle utility = startUtilityFile();
  const bool sorted = o.fileType != static_cast<std::uint8_t>(FileType::Basic);
  bool placed = false;
  file.currentOffset = file.firstCardOffset;
  copyCards(block.get(), utility, [&](std::uint8_t* chunk, int length) {
    if (!sorted || placed) return length;
    for (int at = 0; at < length; at += size) {
      const std::span<const std::uint8_t> stored(chunk + at, size);
      const int order = compareCardKeys(key, buildSortKey(firstLine(stored, o.lineBytes), o.fileType));
      if (order > 0) {
        // With the first card at 816 and cards of 816 bytes, passing two smaller cards brings the
        // offset to 2448, across chunks too.
        file.currentOffset += size;
        continue;
      }
      placed = true;
      // A card going in at 816 of a 2448-byte chunk shifts 1632 bytes up by one card, and 3264 are
      // written; an equal card is overwritten and the length stays.
      if (order < 0) std::memmove(chunk + at + size, chunk + at, length - at);
      std::memcpy(chunk + at, record.data(), size);
      return order < 0 ? length + size : length;
    }
    return length;
  });
  // Reached for a Basic file, an empty one or a card greater than all others; the old end is where
  // the added card begins.
  if (!placed) {
    writeUtilityOrFail(utility, record.data(), size);
    file.currentOffset = file.endOffset;
  }
  block.reset();
  commitUtilityFile(utility);
  return 0;
}

int deleteCard() {
  CardFile& file = cardFile;
  const CardOutline& o = file.outline;
  if (file.cardChanged) {
    cardform::clearCardText();
    readCard(0);
    showCard();
    return 0;
  }
  if (!hasCards()) return -2;

  const int size = o.recordSize;
  TransferBlock block = allocateTransferBlock();
  showProgress(DeletingMessage);
  const dos::Handle utility = startUtilityFile();
  std::int32_t offset = file.firstCardOffset;
  bool found = false;
  copyCards(block.get(), utility, [&](std::uint8_t* chunk, int length) {
    if (found) return length;
    for (int at = 0; at < length; at += size, offset += size) {
      if (offset != file.currentOffset) continue;
      found = true;
      std::memmove(chunk + at, chunk + at + size, length - at - size);
      return length - size;
    }
    return length;
  });
  block.reset();
  commitUtilityFile(utility);

  if (!hasCards()) {
    cardform::clearCardText();
    file.currentOffset = file.firstCardOffset;
    return 0;
  }
  // When the last card went, the offset now equals the new end, so the card before it becomes
  // current: 2448 steps back to 1632.
  if (file.currentOffset >= file.endOffset) file.currentOffset -= size;
  readCard(0);
  showCard();
  console::setCursor(o.leftColumn, o.subStart[0]);
  return 0;
}

}  // namespace cardfile
