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
  if (c == '\0') return 0;
  for (const KeyRow& row : Rows) {
    if (const char* p = std::strchr(row.plain, c)) return static_cast<std::uint8_t>(row.firstScanCode + (p - row.plain));
    if (const char* p = std::strchr(row.shifted, c)) return static_cast<std::uint8_t>(row.firstScanCode + (p - row.shifted));
  }
  return 0;
}

KeyCode keyForCharacter(std::uint8_t c) {
  const std::uint8_t scan = c < 0x80 ? scanCodeOf(static_cast<char>(c)) : 0;
  return static_cast<KeyCode>(scan << 8 | c);
}

KeyCode ctrlKey(char letter) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return static_cast<KeyCode>(scanCodeOf(lower) << 8 | (lower - 'a' + 1));
}

KeyCode altKey(char c) {
  if (c >= '1' && c <= '9') return static_cast<KeyCode>((0x78 + (c - '1')) << 8);
  if (c == '0') return 0x8100;
  return static_cast<KeyCode>(scanCodeOf(static_cast<char>(std::tolower(static_cast<unsigned char>(c)))) << 8);
}

}  // namespace platform
