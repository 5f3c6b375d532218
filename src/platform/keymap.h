// The US keyboard layout: which key (scan code) types each ASCII character,
// so a typed character becomes the KeyCode the PC keyboard would deliver.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace platform {

// Scan code of the key that types an ASCII character (shifted or not), or 0.
std::uint8_t scanCodeOf(char c);
// The KeyCode of a typed character: scan code and character; a character
// with no key of its own (a code page 437 letter typed as UTF-8) gets scan
// code 0, as the keyboard's Alt-number entry gives it.
KeyCode keyForCharacter(std::uint8_t c);
// Ctrl with a letter or one of @ \ ] ^ _: the key's scan code and its
// control character (Ctrl-[ is Esc).
KeyCode ctrlKey(char c);
// Alt with the key that types `c` (shifted or not): no character, the key's
// scan code alone, except on the top row (digits, '-' and '='), whose keys
// have Alt codes of their own (0x7800 to 0x8300).
KeyCode altKey(char c);

}  // namespace platform
