// F4: merges another card file or a .PRN text file into the current file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace merge {

// True when the merge began to copy: the current file was then loaded
// again and its first card is shown, but not its status line.
bool mergeFile();

// A card of the current file (numbered from 0 in file order) taken out,
// or replaced in its place by `record` (a whole record that sorts where
// the card stands: the same key, or any in a Basic file).
struct CardEdit {
  std::int32_t card;
  std::vector<std::uint8_t> record;  // empty: the card is taken out
};

// Adds `cards`, whole records in the current file's layout, to the open
// current file (its header loaded) as mergeFile adds the cards of its
// input, re-ordered already: sorted unless the file is a Basic file (of
// equal cards the last stays), then merged with the file's cards (an
// equal card replaces the file's own; Basic files get them at the end).
// The file's cards that `edits` names (in ascending order) are taken out
// or replaced on the way. The new version takes the card file's place
// through the crash-safe commit, the old one kept as the backup when it
// held cards. Esc stops it with the card file unchanged.
void mergeCards(std::span<const std::uint8_t> cards, std::span<const CardEdit> edits = {});

}  // namespace merge
