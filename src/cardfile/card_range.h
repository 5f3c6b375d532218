// Consecutive cards read at once, beside the current card: a view that
// shows many cards (the card list) reads a screen of them with one seek and
// one read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace cardfile {

struct CardRange {
  std::int32_t first = 0;  // the number of the first card read; 0 before any read
  std::int32_t count = 0;
  int recordSize = 0;
  std::vector<std::uint8_t> records;  // count records, one after the other

  // The record of card `number`, one of those read.
  std::span<const std::uint8_t> record(std::int32_t number) const;
};

// Reads `count` cards from card `first` on (numbers from 1, every one of
// them in the file) into `range`. The current card and the card buffer stay
// as they are. A read that fails ends the program ("Cannot read data
// file").
void readCardRange(std::int32_t first, std::int32_t count, CardRange& range);

}  // namespace cardfile
