// Key tables that describe themselves: each entry of a screen's key table
// carries the keys that run it, the name its keys row gives it, its line on
// the help pages and its action. Dispatch reads the table, and a test holds
// the keys rows, the help pages and the manual page to it.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "console/keyboard.h"

namespace console {

// A key's line on the help pages: "   PgDn - Read the next file card." is
// {"PgDn", "Read the next file card."}; of a text that runs on, its first
// line. Both empty for a key that another key's line covers.
struct KeyHelpLine {
  std::string_view label;
  std::string_view text;
};

// An entry as the help and the documentation see it.
struct KeyDescription {
  std::array<KeyCode, 3> keys{};  // the keys that run it; Key::None where unused
  std::string_view name;          // what it does, as a keys row names it ("edit", "next card")
  KeyHelpLine help{};

  bool hasKey(KeyCode key) const {
    return key != Key::None && std::find(keys.begin(), keys.end(), key) != keys.end();
  }
};

// The entry of `table` that `key` runs, or nullptr. An entry is any struct
// whose `about` is its KeyDescription.
template <typename Entry>
const Entry* entryForKey(std::span<const Entry> table, KeyCode key) {
  const auto entry = std::find_if(table.begin(), table.end(), [key](const Entry& e) { return e.about.hasKey(key); });
  return entry == table.end() ? nullptr : &*entry;
}

template <typename Entry>
std::vector<KeyDescription> descriptionsOf(std::span<const Entry> table) {
  std::vector<KeyDescription> descriptions;
  for (const Entry& entry : table) descriptions.push_back(entry.about);
  return descriptions;
}

}  // namespace console
