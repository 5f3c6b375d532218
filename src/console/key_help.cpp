/*
 * Splits a key-help line into items and finds the key for each name. Both public functions start
 * from itemsOf, so the listed items and the places a click can hit follow the same bounds. Items
 * are found by their "=" first and closed in a second pass, since an end depends on where the next
 * item starts.
 */
#include "console/key_help.h"

#include <algorithm>
#include <vector>

#include "platform/keymap.h"
#include "platform/keys.h"

namespace console {

namespace {

struct Item {
  std::size_t start;  // of the key's name
  std::size_t equals;
  std::size_t end;  // just past what the key does
};

// The name before each "=" runs back to the blank before it.
std::vector<Item> itemsOf(std::string_view line) {
  std::vector<Item> items;
  for (std::size_t equals = line.find('='); equals != std::string_view::npos; equals = line.find('=', equals + 1)) {
    const std::size_t blank = line.substr(0, equals).rfind(' ');
    const std::size_t start = blank == std::string_view::npos ? 0 : blank + 1;
    // An "=" with no name right before it makes no item.
    if (start < equals) items.push_back({start, equals, line.size()});
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::size_t nextItem = i + 1 < items.size() ? items[i + 1].start : line.size();
    // In " F1=help E=edit " the first item runs from 1 up to 9, so the blank at column 8 still
    // counts as F1.
    items[i].end = std::min(nextItem, std::min(line.find("  ", items[i].equals), line.size()));
  }
  return items;
}

std::optional<platform::KeyCode> keyNamed(std::string_view name) {
  // A code of 0 means no key; table names are tried before single characters.
  if (const platform::KeyCode key = platform::keyNamed(name)) return key;
  if (name.size() == 1) {
    if (const platform::KeyCode key = platform::keyForCharacter(static_cast<std::uint8_t>(name[0]))) return key;
  }
  return std::nullopt;
}

std::string_view withoutBlanksAround(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// The names and texts are views into `line`, which has to outlive the items.
std::vector<KeyItem> keyItemsOf(std::string_view line) {
  std::vector<KeyItem> keyItems;
  for (const Item& item : itemsOf(line)) {
    const std::string_view name = line.substr(item.start, item.equals - item.start);
    keyItems.push_back({name, keyNamed(name), withoutBlanksAround(line.substr(item.equals + 1, item.end - item.equals - 1))});
  }
  return keyItems;
}

std::optional<platform::KeyCode> keyOfItemAt(std::string_view line, int column) {
  if (column < 0) return std::nullopt;
  const auto at = static_cast<std::size_t>(column);
  for (const Item& item : itemsOf(line)) {
    if (at >= item.start && at < item.end) return keyNamed(line.substr(item.start, item.equals - item.start));
  }
  return std::nullopt;
}

}  // namespace console
