// Tags mark cards by card number; only cards 1 to 1709 can carry one.
#pragma once

#include <array>
#include <cstdint>

namespace cardfile {

constexpr int TagTableSize = 1710;

struct TagTable {
  std::array<std::uint8_t, TagTableSize> flags{};
};

extern TagTable tagTable;

bool isTagged(int cardNumber);
void setTag(int cardNumber, bool tagged);  // numbers outside 1 to 1709 are left alone
// The current card's tag; false when that card cannot carry one.
bool toggleTag();
void clearTags();

}  // namespace cardfile
