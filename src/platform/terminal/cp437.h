// Code page 437, the character set of the PC text screen, and its Unicode
// equivalents. Every cell is shown through this graphic mapping, so no byte
// of the screen ever reaches the terminal as a control character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::terminal {

// The glyph the PC shows for `byte`: 0x00 is a blank, 0x01 to 0x1F are the
// PC's symbols (smiley, card suits, arrows...), 0x7F is a house.
char32_t cp437ToUnicode(std::uint8_t byte);

// The byte that shows `codePoint`, for typed text. Control characters
// (U+0000 to U+001F, U+007F) are keys rather than glyphs and give nothing,
// as does every character code page 437 lacks.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

// The UTF-8 bytes of the glyph of `byte`, from a table built once.
std::string_view cp437Glyph(std::uint8_t byte);

}  // namespace platform::terminal
