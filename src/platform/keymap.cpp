/*
 * Finds a character's key by its place in rows of consecutive scan codes and joins the two into a
 * KeyCode; the Ctrl and Alt forms start from the same lookup.
 */
#include "platform/keymap.h"

#include <cctype>
#include <cstring>

namespace platform {

namespace {

struct KeyRow {
  const char* plain;
  const char* shifted;
  std::uint8_t firstScanCode;
};

constexpr KeyRow Rows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

}  // namespace

std::uint8_t scanCodeOf(char c) {
  if (c == ' ') return 0x39;
  // strchr also finds the terminating zero, so '\0' would otherwise match the first row's end.
  if (c == '\0') return 0;
  for (const KeyRow& row : Rows) {
    // 'e' is at index 2 of its row: 0x10 + 2 = 0x12.
    if (const char* p = std::strchr(row.plain, c)) return static_cast<std::uint8_t>(row.firstScanCode + (p - row.plain));
    if (const char* p = std::strchr(row.shifted, c)) return static_cast<std::uint8_t>(row.firstScanCode + (p - row.shifted));
  }
  return 0;
}

KeyCode keyForCharacter(std::uint8_t c) {
  const std::uint8_t scan = c < 0x80 ? scanCodeOf(static_cast<char>(c)) : 0;
  return static_cast<KeyCode>(scan << 8 | c);
}

KeyCode ctrlKey(char c) {
  // 'a' becomes 0x41, and its low five bits give 1.
  const int control = std::toupper(static_cast<unsigned char>(c)) & 0x1F;
  return static_cast<KeyCode>(scanCodeOf(c) << 8 | control);
}

KeyCode altKey(char c) {
  const int scan = scanCodeOf(c);
  const bool topRow = scan >= 0x02 && scan <= 0x0D;
  // '1' has scan code 0x02, which gives 0x7800.
  return static_cast<KeyCode>((topRow ? scan + 0x76 : scan) << 8);
}

}  // namespace platform
