// F4: merges another card file or a .PRN text file into the current file.
#pragma once

#include <cstdint>
#include <span>

namespace merge {

// True when the merge began to copy: the current file was then loaded
// again and its first card is shown, but not its status line.
bool mergeFile();

// Adds `cards`, whole records in the current file's layout, to the open
// current file (its header loaded) as mergeFile adds the cards of its
// input, re-ordered already: sorted unless the file is a Basic file (of
// equal cards the last stays), then merged with the file's cards (an
// equal card replaces the file's own; Basic files get them at the end).
// The new version takes the card file's place through the crash-safe
// commit, the old one kept as the backup when it held cards. Esc stops it
// with the card file unchanged.
void mergeCards(std::span<const std::uint8_t> cards);

}  // namespace merge
