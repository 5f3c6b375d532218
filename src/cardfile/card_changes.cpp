#include "cardfile/card_changes.h"

#include <algorithm>
#include <cstring>

#include "cardfile/collation.h"
#include "cardfile/commit.h"
#include "cardfile/current_file.h"
#include "cardfile/owned_file.h"
#include "cardfile/tags.h"

namespace cardfile {

namespace {

namespace dos = platform::dos;

// The rewrites copy through several blocks at once: fewer, larger reads
// and writes, which is most of a save's cost beyond the disk's own.
constexpr int CopyBlocks = 16;

TransferBlock allocateCopyBuffer() { return allocateTransferBlock(CopyBlocks); }

// A chunk leaves the buffer room for one card more, so a card can be
// inserted into a full chunk.
int chunkBytes() {
  const int recordSize = cardFile.outline.recordSize;
  return (CopyBlocks * dos::BlockSize / recordSize - 1) * recordSize;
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

InsertResult insertCard(std::span<const std::uint8_t> record) {
  CardFile& file = ownedCardFile;
  const CardOutline& o = file.outline;
  const int size = o.recordSize;
  const auto key = buildSortKey(firstLine(record, o.lineBytes), o.fileType);
  if (!key) return InsertResult::BlankFirstLine;

  TransferBlock block = allocateCopyBuffer();
  const dos::NewUtilityFile utility = startUtilityFile();
  const bool sorted = o.fileType != static_cast<std::uint8_t>(FileType::Basic);
  bool placed = false;
  file.currentOffset = file.firstCardOffset;
  copyCards(block.get(), utility.handle, [&](std::uint8_t* chunk, int length) {
    if (!sorted || placed) return length;
    for (int at = 0; at < length; at += size) {
      const std::span<const std::uint8_t> stored(chunk + at, size);
      const int order = compareCardKeys(key, buildSortKey(firstLine(stored, o.lineBytes), o.fileType));
      if (order > 0) {
        file.currentOffset += size;
        continue;
      }
      placed = true;
      if (order < 0) std::memmove(chunk + at + size, chunk + at, length - at);
      std::memcpy(chunk + at, record.data(), size);
      return order < 0 ? length + size : length;
    }
    return length;
  });
  if (!placed) {
    writeUtilityOrFail(utility.handle, record.data(), size);
    file.currentOffset = file.endOffset;
  }
  block.reset();
  commitUtilityFile(utility);
  return InsertResult::Inserted;
}

void removeCurrentCard() {
  CardFile& file = ownedCardFile;
  const int size = file.outline.recordSize;
  TransferBlock block = allocateCopyBuffer();
  const dos::NewUtilityFile utility = startUtilityFile();
  std::int32_t offset = file.firstCardOffset;
  bool found = false;
  copyCards(block.get(), utility.handle, [&](std::uint8_t* chunk, int length) {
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
    file.currentOffset = file.firstCardOffset;
  } else if (file.currentOffset >= file.endOffset) {
    file.currentOffset -= size;
  }
}

void removeTaggedCards() {
  const int size = cardFile.outline.recordSize;
  TransferBlock block = allocateCopyBuffer();
  const dos::NewUtilityFile utility = startUtilityFile();
  std::int32_t number = 0;
  copyCards(block.get(), utility.handle, [&](std::uint8_t* chunk, int length) {
    int kept = 0;
    for (int at = 0; at < length; at += size) {
      if (isTagged(++number)) continue;
      if (kept != at) std::memmove(chunk + kept, chunk + at, size);
      kept += size;
    }
    return kept;
  });
  block.reset();
  commitUtilityFile(utility);
  clearTags();
}

}  // namespace cardfile
