// The merge's input, a card file or a text file, read one record at a time;
// every record is reshaped into a card of the current file's layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cardfile/card_walk.h"
#include "cardfile/line_map.h"
#include "cardfile/outline.h"
#include "platform/dos.h"

namespace merge {

// A card of the current layout: its first recordSize bytes count.
using Card = std::array<std::uint8_t, cardfile::MaxRecordSize>;

// Entry t names the line (counted from 0) of the reshaped input card that
// becomes line t of the merged card.

// Every new card's line t takes the line that entry t names, all from the
// card as it was; a line the card does not have gives a blank line.
Card reordered(const Card& card, const cardfile::LineMap& map);

// False when the first line is blank: such a card has no sort key.
bool hasFirstLine(const Card& card);

// Reads the header of a card-file input (its first 3 bytes, then all of it)
// and gives the input's own layout. A header too short, or one that no card
// form can hold, ends the program ("Cannot read input file").
cardfile::CardOutline readInputLayout(platform::dos::Handle input);

// The input's layout and its labels, one per card line, without the
// blanks around them; read as readInputLayout reads.
struct InputOutline {
  cardfile::CardOutline layout;
  std::vector<std::string> labels;
};
InputOutline readInputOutline(platform::dos::Handle input);

// The records of a card-file input laid out as `layout`, after its header:
// a trailing part of a record counts as the end, as when a card file is
// loaded. A record that cannot be read ends the program ("Cannot read input
// file").
cardfile::RecordReader inputRecords(platform::dos::Handle input, const cardfile::CardOutline& layout);

// The next record of a card-file input, cut or padded to the current
// layout; nothing at the end of the input.
std::optional<Card> readCardRecord(cardfile::RecordReader& input, const cardfile::CardOutline& layout);

// The next `linesPerRecord` lines of a text input as one card; nothing when
// the text ends before the record is complete. A text line fills one card
// line, cut to the card's width; a line longer than a 50-character field
// (a Fixed Field record) fills one card line per field, as long as the
// card keeps a line for each of the record's lines still to come. Lines
// past the card's last line are read and dropped; card lines not filled
// stay blank.
std::optional<Card> readTextRecord(platform::dos::TextStream& input, long linesPerRecord);

}  // namespace merge
