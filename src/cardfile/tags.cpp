/*
 * Keeps one flag per card number beside a running count of the set ones, so that asking whether
 * any card is tagged needs no scan.
 */
#include "cardfile/tags.h"

#include "cardfile/current_file.h"
#include "platform/module_state.h"

namespace cardfile {

TagTable tagTable;
const platform::StartState<TagTable> tagTableStart(tagTable);

bool isTagged(std::int32_t number) {
  return number >= 1 && static_cast<std::size_t>(number) < tagTable.flags.size() && tagTable.flags[number];
}

void setTag(std::int32_t number, bool tagged) {
  if (number < 1 || isTagged(number) == tagged) return;
  std::vector<bool>& flags = tagTable.flags;
  // An untagged number past the end has returned above, so the flags grow only to set a tag; card
  // 7 needs size 8.
  if (static_cast<std::size_t>(number) >= flags.size()) flags.resize(static_cast<std::size_t>(number) + 1);
  flags[number] = tagged;
  tagTable.count += tagged ? 1 : -1;
}

void toggleTag() {
  const std::int32_t number = cardNumber();
  setTag(number, !isTagged(number));
}

bool anyTagged() { return tagTable.count > 0; }

void clearTags() { tagTable = {}; }

}  // namespace cardfile
