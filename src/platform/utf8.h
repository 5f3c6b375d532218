// UTF-8, the text of the host: well-formed characters read one at a time,
// and code points written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Utf8Character {
  char32_t codePoint = 0;
  std::size_t length = 0;  // 0: the bytes at the start are not well-formed UTF-8
};

// The length of the character a byte starts (1 for ASCII), or 0 for a
// byte that starts none: a continuation byte, 0xC0, 0xC1 or one past 0xF4.
std::size_t utf8Length(std::uint8_t lead);
// A byte that goes on a character a byte before it started.
constexpr bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The character at the start of `text` (which must not be empty), when it
// is well-formed: no overlong form, no surrogate, nothing past U+10FFFF,
// not cut short.
Utf8Character decodeUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace platform
