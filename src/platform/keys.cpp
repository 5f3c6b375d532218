/*
 * Builds one list of key names from the tables here and the codes keymap computes, then searches
 * it from the front in both directions, code to name and name to code. The order of building
 * matters: a code listed twice answers with its first name, so a second spelling has to come after
 * the main one. findModifiedKey() goes to its table directly and does not need the list.
 */
#include "platform/keys.h"

#include <array>
#include <cctype>
#include <vector>

#include "platform/keymap.h"

namespace platform {

namespace {

// Each row gives the plain, Shift, Ctrl and Alt codes in that order. The array size must follow
// the rows: too large a number would compile and leave entries with an empty name and code 0.
constexpr std::array<ModifiedKey, 26> modifiedKeys = {{
    {"Up", Key::Up, Key::Up, 0x8D00, 0x9800},
    {"Down", Key::Down, Key::Down, 0x9100, 0xA000},
    {"Left", Key::Left, Key::Left, 0x7300, 0x9B00},
    {"Right", Key::Right, Key::Right, 0x7400, 0x9D00},
    {"Home", Key::Home, Key::Home, Key::CtrlHome, 0x9700},
    {"End", Key::End, Key::End, Key::CtrlEnd, 0x9F00},
    {"PgUp", Key::PgUp, Key::PgUp, Key::CtrlPgUp, 0x9900},
    {"PgDn", Key::PgDn, Key::PgDn, Key::CtrlPgDn, 0xA100},
    {"Ins", Key::Ins, Key::Ins, 0x9200, 0xA200},
    {"Del", Key::Del, Key::Del, 0x9300, 0xA300},
    {"F1", Key::F1, 0x5400, 0x5E00, 0x6800},
    {"F2", Key::F2, 0x5500, 0x5F00, 0x6900},
    {"F3", Key::F3, 0x5600, 0x6000, 0x6A00},
    {"F4", Key::F4, 0x5700, 0x6100, 0x6B00},
    {"F5", Key::F5, 0x5800, 0x6200, 0x6C00},
    {"F6", Key::F6, 0x5900, 0x6300, 0x6D00},
    {"F7", Key::F7, 0x5A00, 0x6400, 0x6E00},
    {"F8", Key::F8, 0x5B00, 0x6500, 0x6F00},
    {"F9", Key::F9, 0x5C00, 0x6600, Key::AltF9},
    {"F10", Key::F10, 0x5D00, 0x6700, Key::AltF10},
    {"F11", Key::F11, 0x8700, 0x8900, 0x8B00},
    {"F12", Key::F12, 0x8800, 0x8A00, 0x8C00},
    {"Enter", Key::Enter, Key::Enter, 0x1C0A, 0x1C00},
    {"Tab", Key::Tab, Key::ShiftTab, 0x9400, 0xA500},
    {"Backspace", Key::Backspace, Key::Backspace, 0x0E7F, 0x0E00},
    {"Esc", Key::Esc, Key::Esc, Key::Esc, 0x0100},
}};

struct FixedName {
  KeyCode code;
  std::string_view name;
};

constexpr std::array<FixedName, 18> otherNamedKeys = {{
    {Key::CtrlPrtSc, "Ctrl-PrtSc"},
    {Key::Space, "Space"},
    {Key::Keypad0, "Keypad 0"},
    {Key::Keypad1, "Keypad 1"},
    {Key::Keypad2, "Keypad 2"},
    {Key::Keypad3, "Keypad 3"},
    {Key::Keypad4, "Keypad 4"},
    {Key::Keypad5, "Keypad 5"},
    {Key::Keypad6, "Keypad 6"},
    {Key::Keypad7, "Keypad 7"},
    {Key::Keypad8, "Keypad 8"},
    {Key::Keypad9, "Keypad 9"},
    {Key::KeypadPoint, "Keypad ."},
    {Key::KeypadPlus, "Keypad +"},
    {Key::KeypadMinus, "Keypad -"},
    {Key::KeypadTimes, "Keypad *"},
    {Key::KeypadDivide, "Keypad /"},
    {Key::KeypadEnter, "Keypad Enter"},
}};

// Second spellings, for places where a name must be one word.
constexpr std::array<FixedName, 1> aliases = {{
    {Key::KeypadEnter, "Keypad-Enter"},
}};

// The keys Ctrl gives a control character with (Ctrl-[ is Esc).
constexpr std::string_view ctrlCharacters = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ\\]^_";
// The keys of the typing area, as typed without Shift.
constexpr std::string_view altCharacters = "abcdefghijklmnopqrstuvwxyz1234567890-=`[]\\;',./";

// Names a form only when its code differs from the plain one. "Up" gives "Up", "Ctrl-Up" and
// "Alt-Up", but no "Shift-Up", because that name would stand for the same code as "Up".
void addModifiedForms(std::vector<KeyName>& names, const ModifiedKey& key) {
  const std::string name(key.name);
  names.push_back({key.plain, name});
  if (key.shift != key.plain) names.push_back({key.shift, "Shift-" + name});
  if (key.ctrl != key.plain) names.push_back({key.ctrl, "Ctrl-" + name});
  if (key.alt != key.plain) names.push_back({key.alt, "Alt-" + name});
}

void addFixedNames(std::vector<KeyName>& names, std::span<const FixedName> fixed) {
  for (const FixedName& entry : fixed) names.push_back({entry.code, std::string(entry.name)});
}

std::string upperCased(char c) { return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c)))); }

std::vector<KeyName> buildKeyNames() {
  std::vector<KeyName> names;
  for (const ModifiedKey& key : modifiedKeys) addModifiedForms(names, key);
  addFixedNames(names, otherNamedKeys);
  // '@' is typed with the key of '2', scan code 0x03, and its control character is 0, so "Ctrl-@"
  // gets 0x0300.
  for (char c : ctrlCharacters) names.push_back({ctrlKey(c), "Ctrl-" + std::string(1, c)});
  // The code comes from the unshifted character, the name from its capital: 'm' gives 0x3200 and
  // "Alt-M". Digits and punctuation are left as they are.
  for (char c : altCharacters) names.push_back({altKey(c), "Alt-" + upperCased(c)});
  // Added last, so that nameOfKey() still gives "Keypad Enter" for a code that keyNamed() finds
  // under both spellings.
  addFixedNames(names, aliases);
  return names;
}

}  // namespace

const ModifiedKey* findModifiedKey(KeyCode code) {
  for (const ModifiedKey& key : modifiedKeys) {
    // Both 0x3B00 and 0x5400 lead to the F1 row. The pointer is into the constant table and stays
    // valid.
    if (key.plain == code || key.shift == code) return &key;
  }
  return nullptr;
}

std::span<const KeyName> keyNames() {
  // Built on the first call and kept until the program ends; the span returned here and the views
  // from nameOfKey() point into it, so the list must not change afterwards.
  static const std::vector<KeyName> names = buildKeyNames();
  return names;
}

std::string_view nameOfKey(KeyCode code) {
  for (const KeyName& key : keyNames()) {
    if (key.code == code) return key.name;
  }
  return {};
}

KeyCode keyNamed(std::string_view name) {
  for (const KeyName& key : keyNames()) {
    if (key.name == name) return key.code;
  }
  // Key::None can mean "not found" because no entry in the list has code 0.
  return Key::None;
}

}  // namespace platform
