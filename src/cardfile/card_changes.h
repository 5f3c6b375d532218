// Changing the cards of the file. A card file is never changed in place:
// the file is copied into the utility file with the one change, and the
// utility file then takes the card file's place.
#pragma once

#include <cstdint>
#include <span>

namespace cardfile {

// Writes the file anew with `record` (recordSize bytes) in its place in the
// file's order: in front of the first greater card, over the first equal
// one, or at the end (always at the end in a Basic file). The new card's
// offset becomes currentOffset. A record whose first line is blank leaves
// the file untouched.
enum class InsertResult { Inserted, BlankFirstLine };
InsertResult insertCard(std::span<const std::uint8_t> record);

// Writes the file anew without the current card (the file must hold one).
// The card that took its place, or the new last card, is current
// afterwards; card 1's place when no card is left.
void removeCurrentCard();

// Writes the file anew without the tagged cards and clears the tags.
void removeTaggedCards();

}  // namespace cardfile
