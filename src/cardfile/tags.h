// Tags mark cards by card number; every card of a file, whatever its size,
// can carry one.
#pragma once

#include <cstdint>
#include <vector>

namespace cardfile {

struct TagTable {
  std::vector<bool> flags;  // indexed by card number; grows as cards are tagged
  std::int32_t count = 0;   // the tags set
};

extern TagTable tagTable;

bool isTagged(std::int32_t cardNumber);
void setTag(std::int32_t cardNumber, bool tagged);  // numbers below 1 are left alone
void toggleTag();  // the current card's tag
bool anyTagged();
void clearTags();

}  // namespace cardfile
