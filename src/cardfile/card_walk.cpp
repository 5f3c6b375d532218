/*
 * Hands out records from a block held in memory and goes to the file only when the wanted record
 * is not wholly inside it. RecordReader keeps the block and the file offsets it covers; CardWalk
 * puts a position of its own on top and asks the reader for the record there. The layout is fixed
 * when either is made, so a file rewritten later needs a new one. A walk may step off either end,
 * so atCard must hold before card or makeCurrent.
 */
#include "cardfile/card_walk.h"

#include <algorithm>
#include <cstring>

#include "cardfile/current_file.h"
#include "cardfile/owned_file.h"
#include "console/fatal_errors.h"

namespace cardfile {

namespace dos = platform::dos;

namespace {

// The longest read of a walk: long enough that a walk over a large file
// costs little more than the copying, short enough to stay in the cache.
constexpr int ReadAheadBytes = 128 * 1024;

}  // namespace

std::int32_t wholeRecordEnd(std::int32_t length, std::int32_t first, int recordSize) {
  // With length 1000, first 100 and records of 128 bytes, 7 records fit and the end is 996; a
  // length below first gives an end equal to first, so no records.
  const std::int32_t records = (length - first) / recordSize;
  return first + std::max<std::int32_t>(records, 0) * recordSize;
}

RecordLayout wholeRecordsOf(dos::Handle handle, std::int32_t first, int recordSize) {
  return {first, wholeRecordEnd(dos::fileLength(handle), first, recordSize), recordSize};
}

RecordReader::RecordReader(dos::Handle handle, RecordLayout layout, console::FatalCode readFailure, WalkDirection direction,
                           int blockRecords)
    : handle_(handle),
      layout_(layout),
      readFailure_(readFailure),
      direction_(direction),
      blockRecords_(std::max(blockRecords, 1)),
      growing_(blockRecords <= 0),
      nextOffset_(layout.first) {}

std::span<const std::uint8_t> RecordReader::recordAt(std::int32_t offset) {
  const int size = layout_.recordSize;
  if (offset < blockStart_ || offset + size > blockEnd_) readBlockFor(offset);
  return {block_.data() + (offset - blockStart_), static_cast<std::size_t>(size)};
}

std::span<const std::uint8_t> RecordReader::next() {
  // The position is separate from recordAt, so calls to that in between do not upset the order.
  if (!layout_.holds(nextOffset_)) return {};
  const std::span<const std::uint8_t> record = recordAt(nextOffset_);
  nextOffset_ += layout_.recordSize;
  return record;
}

// A block of whole records that holds `offset` and goes on from it in the
// walk's direction, never past the layout's records. Bytes the file no
// longer has leave the block short: the record asked for must be complete.
void RecordReader::readBlockFor(std::int32_t offset) {
  const int size = layout_.recordSize;
  const int limit = std::max(ReadAheadBytes / size, 1);
  const std::int32_t records = std::min(blockRecords_, limit);
  std::int32_t start = offset;
  std::int32_t stop = std::min(offset + records * size, layout_.end);
  if (direction_ == WalkDirection::Backward) {
    // With 4 records of 128 bytes and offset 1000, the block runs from 616 to 1128: the record
    // asked for comes last.
    start = std::max(offset - (records - 1) * size, layout_.first);
    stop = offset + size;
  }
  if (growing_) blockRecords_ = std::min(records * 2, limit);
  const int count = static_cast<int>(stop - start);
  if (block_.size() < static_cast<std::size_t>(count)) block_.resize(static_cast<std::size_t>(count));
  // The block counts as empty until the read has delivered bytes.
  blockStart_ = start;
  blockEnd_ = start;
  const int got = dos::seekTo(handle_, start) ? dos::readBytes(handle_, block_.data(), count) : -1;
  if (got > 0) blockEnd_ = start + got;
  if (offset + size > blockEnd_) console::fatalError(readFailure_);
}

RecordReader cardRecords(WalkDirection direction, int blockRecords) {
  return {cardFile.handle,
          {cardFile.firstCardOffset, cardFile.endOffset, cardFile.outline.recordSize},
          console::CannotReadDataFile,
          direction,
          blockRecords};
}

CardWalk::CardWalk(WalkDirection direction)
    : cards_(cardRecords(direction)), direction_(direction), offset_(cardFile.currentOffset) {}

bool CardWalk::atCard() const { return cards_.layout().holds(offset_); }

void CardWalk::step() {
  const int size = cards_.layout().recordSize;
  offset_ += direction_ == WalkDirection::Backward ? -size : size;
}

void CardWalk::toDirectionStart() {
  const RecordLayout& layout = cards_.layout();
  // Without cards the backward start lies one record before the first, where atCard is false.
  offset_ = direction_ == WalkDirection::Backward ? layout.end - layout.recordSize : layout.first;
}

std::int32_t CardWalk::cardNumber() const {
  const RecordLayout& layout = cards_.layout();
  return (offset_ - layout.first) / layout.recordSize + 1;
}

std::span<const std::uint8_t> CardWalk::card() { return cards_.recordAt(offset_); }

void CardWalk::makeCurrent() {
  const std::span<const std::uint8_t> record = card();
  CardFile& file = ownedCardFile;
  file.currentOffset = offset_;
  std::memcpy(file.cardBuffer.data(), record.data(), record.size());
  // The copy has replaced whatever was edited in the buffer, so no change is pending.
  file.cardChanged = false;
}

}  // namespace cardfile
