// The items of a key-help line, " F1=help E=edit PgDn=next card Q=quit ":
// each is a key's name, "=", and what the key does, up to the next item or
// to two blanks. A click on an item acts as its key.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace console {

// An item of a key-help line: the key as named (a name of the key table,
// "F1", "PgDn", "Esc", "Enter", or a typed character, "E", "Q"), the key
// that name gives (none for a name that is no key), and what the key does,
// without the blanks around it.
struct KeyItem {
  std::string_view keyName;
  std::optional<platform::KeyCode> key;
  std::string_view does;
};

std::vector<KeyItem> keyItemsOf(std::string_view line);

// The key of the item that covers `column` of `line`; empty between the
// items and for a name that is no key.
std::optional<platform::KeyCode> keyOfItemAt(std::string_view line, int column);

}  // namespace console
