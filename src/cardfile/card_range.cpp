/*
 * Serves a run of consecutive cards from one read of the open card file, turning card numbers into
 * byte positions in the file and in the buffer.
 */
#include "cardfile/card_range.h"

#include "cardfile/current_file.h"
#include "console/notices.h"

namespace cardfile {

namespace dos = platform::dos;

std::span<const std::uint8_t> CardRange::record(std::int32_t number) const {
  // With first 11 and records of 128 bytes, card 13 starts at byte 256.
  const auto at = static_cast<std::size_t>(number - first) * static_cast<std::size_t>(recordSize);
  return std::span<const std::uint8_t>(records).subspan(at, static_cast<std::size_t>(recordSize));
}

void readCardRange(std::int32_t first, std::int32_t count, CardRange& range) {
  const int recordSize = cardFile.outline.recordSize;
  const std::int32_t length = count * recordSize;
  range.records.resize(static_cast<std::size_t>(length));
  // A read that comes up short counts as a failure too.
  if (!dos::seekTo(cardFile.handle, cardFile.firstCardOffset + (first - 1) * recordSize) ||
      dos::readBytes(cardFile.handle, range.records.data(), length) != length) {
    console::fatalError(console::CannotReadDataFile);
  }
  range.first = first;
  range.count = count;
  range.recordSize = recordSize;
}

}  // namespace cardfile
