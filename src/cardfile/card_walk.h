// Card walks: the records of a card file handed out of large blocks read
// ahead in the direction of the walk, instead of one seek and one read per
// card. A record handed out holds exactly the bytes a read of that record
// alone gives.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/fatal_errors.h"
#include "platform/dos.h"

namespace cardfile {

// Where the whole records of a file lie.
struct RecordLayout {
  std::int32_t first = 0;  // the offset of the first record
  std::int32_t end = 0;    // just past the last whole record
  int recordSize = 1;

  bool holds(std::int32_t offset) const { return offset >= first && offset <= end - recordSize; }
};

// The end of the whole records of a file of `length` bytes whose records
// start at `first`: a trailing part of a record is no record.
std::int32_t wholeRecordEnd(std::int32_t length, std::int32_t first, int recordSize);
// The layout of the whole records of an open file (none when its length
// cannot be had).
RecordLayout wholeRecordsOf(platform::dos::Handle handle, std::int32_t first, int recordSize);

enum class WalkDirection { Forward, Backward };

// Reads the records of an open file in blocks. The first block is one
// record, each later one twice as long as the one before, up to a limit:
// a walk that stops at once costs what one read of a record costs, a long
// one reads at the speed of the disk. Any other use of the file's position
// must seek first, as every reader of a card file does.
class RecordReader {
 public:
  // `readFailure` is the fatal error of a record that cannot be read.
  // `blockRecords` above 0 fixes the records of every block instead: a view
  // of that many records reads them with one read.
  RecordReader(platform::dos::Handle handle, RecordLayout layout, console::FatalCode readFailure,
               WalkDirection direction = WalkDirection::Forward, int blockRecords = 0);

  const RecordLayout& layout() const { return layout_; }

  // The record at `offset`, one the layout holds; valid until the next
  // call. When it is not in the block, the block is read from it on (or, on
  // a backward walk, up to it).
  std::span<const std::uint8_t> recordAt(std::int32_t offset);

  // For walks that take every record in order: the record after the one
  // last taken this way (the first to begin with); empty after the last.
  std::span<const std::uint8_t> next();

 private:
  void readBlockFor(std::int32_t offset);

  platform::dos::Handle handle_;
  RecordLayout layout_;
  console::FatalCode readFailure_;
  WalkDirection direction_;
  std::vector<std::uint8_t> block_;
  std::int32_t blockStart_ = 0;  // the file offset of block_[0]
  std::int32_t blockEnd_ = 0;    // just past the bytes read
  int blockRecords_ = 1;         // the records the next read asks for
  bool growing_ = true;          // whether each block doubles the one before
  std::int32_t nextOffset_;
};

// A reader of the cards of the open card file (see RecordReader).
RecordReader cardRecords(WalkDirection direction = WalkDirection::Forward, int blockRecords = 0);

// A walk over the cards of the open card file with a position of its own,
// which starts at the current card. The file's current card moves only
// when the walk makes its own card current.
class CardWalk {
 public:
  explicit CardWalk(WalkDirection direction = WalkDirection::Forward);

  // Whether the walk stands on a card of the file.
  bool atCard() const;
  // One card on in the walk's direction, possibly past either end.
  void step();
  // To the card where the walk's direction begins: the first card, or the
  // last one backward.
  void toDirectionStart();
  std::int32_t cardNumber() const;

  // The walk's card, which must be a card of the file.
  std::span<const std::uint8_t> card();
  // The walk's card becomes the current card, in the card buffer as
  // readCard(0) puts it there.
  void makeCurrent();

 private:
  RecordReader cards_;
  WalkDirection direction_;
  std::int32_t offset_;
};

}  // namespace cardfile
