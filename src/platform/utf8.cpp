/*
 * Converts between UTF-8 bytes and code points, one character at a time. Decoding takes the length
 * from the lead byte, gathers six bits from each continuation byte, then checks the value's range.
 * A failed decode returns length 0, so a caller must choose how far to skip.
 */
#include "platform/utf8.h"

#include <cstdint>

namespace platform {

std::size_t utf8Length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2 || lead > 0xF4) return 0;
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

Utf8Character decodeUtf8(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = utf8Length(lead);
  if (length == 0 || text.size() < length) return {};
  // The mask keeps the lead's payload bits: 0x1F for length 2, so C3 A9 gives 3 << 6 | 0x29 =
  // 0xE9.
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (!isUtf8Continuation(text[i])) return {};
    codePoint = codePoint << 6 | (static_cast<std::uint8_t>(text[i]) & 0x3F);
  }
  // Indexed by length; E0 80 80 decodes to 0, below 0x800, and is refused as overlong.
  constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < smallestOfLength[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return {};
  }
  return {codePoint, length};
}

void appendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    // U+20AC goes out as E2 82 AC.
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace platform
