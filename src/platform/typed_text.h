// Typed and pasted text that code page 437 lacks. The key decoder gives
// each character its nearest form there (cp437_conversion.h: "Łódź" is
// typed as "Lódz"); a character with none is not dropped unseen: the
// decoder hands out Key::UntypableCharacter, which no keyboard gives, and
// notes the character here for the notice that says so.
#pragma once

#include <string>

#include "platform/host.h"

namespace platform {

namespace Key {
constexpr KeyCode UntypableCharacter = 0xFFFF;
}  // namespace Key

struct TypedText {
  char32_t lastUntypable = 0;  // the character of the last Key::UntypableCharacter
};

extern TypedText typedText;

// The notice for the last untypable character, in code page 437:
// "U+1F600 cannot be typed: the cards have no character like it."
std::string untypableNotice();

}  // namespace platform
