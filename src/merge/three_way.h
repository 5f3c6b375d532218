// The three-way merge of two versions of a card file that came from one
// base (git's merge driver): a card is known between the versions by its
// first line as the file's order reads it (its sort key; in a Basic file
// the line itself), cards with the same key matched in their order. A card
// whose first line changed is another card: the old one is deleted, a new
// one added.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace merge {

using Record = std::vector<std::uint8_t>;

struct CardLayout {
  int lineBytes;
  std::uint8_t fileType;  // the raw header byte
};

struct ThreeWayResult {
  std::vector<Record> cards;  // in the file's order (a Basic file: the current version's, then the other's additions)
  std::vector<std::string> conflicts;  // the first lines (code page 437) of the cards changed on both sides
};

// Cards added on either side are added; one deleted on one side and not
// changed on the other is deleted; one changed on one side takes the
// change. A card changed differently on both sides, or changed on one and
// deleted on the other, is kept in every version still there (the current
// one first) and named among the conflicts.
ThreeWayResult mergeThreeWay(std::span<const Record> base, std::span<const Record> current,
                             std::span<const Record> other, const CardLayout& layout);

}  // namespace merge
