// Saving and deleting the card on the form. A card file is never changed in
// place: the file is copied into the utility file with the one change, and
// the utility file then takes the card file's place.
#pragma once

#include <cstdint>
#include <span>

namespace cardfile {

// F2 in the editor: 0 when saved (or nothing to save), -1 when the first
// line is blank and nothing was saved. The saved card is current afterwards.
int saveCard();
// F10 in the editor: 0 when the card was deleted or the unsaved changes
// dropped, -2 when the file holds no card.
int deleteCard();

// Writes the file anew with `record` (recordSize bytes) in its place in the
// file's order: in front of the first greater card, over the first equal
// one, or at the end (always at the end in a Basic file). The new card's
// offset becomes currentOffset. -1, with the file untouched, when the
// record's first line is blank; 0 otherwise.
int insertCard(std::span<const std::uint8_t> record);

}  // namespace cardfile
