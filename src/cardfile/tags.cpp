#include "cardfile/tags.h"

#include "cardfile/current_file.h"

namespace cardfile {

TagTable tagTable;

namespace {
bool taggable(int number) { return number >= 1 && number < TagTableSize; }
}  // namespace

bool isTagged(int number) { return taggable(number) && tagTable.flags[number] != 0; }

void setTag(int number, bool tagged) {
  if (taggable(number)) tagTable.flags[number] = tagged ? 0xFF : 0;
}

bool toggleTag() {
  const int number = cardNumber();
  if (!taggable(number)) return false;
  tagTable.flags[number] = static_cast<std::uint8_t>(~tagTable.flags[number]);
  return true;
}

void clearTags() { tagTable.flags.fill(0); }

}  // namespace cardfile
