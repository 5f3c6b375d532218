/*
 * Builds the notice from the shared typedText, so lastUntypable must be set first; 0xE9 is padded
 * to "U+00E9".
 */
#include "platform/typed_text.h"

#include <cstdio>

#include "platform/module_state.h"

namespace platform {

TypedText typedText;
const StartState<TypedText> typedTextStart(typedText);

std::string untypableNotice() {
  char text[80];
  std::snprintf(text, sizeof text, "U+%04X cannot be typed: the cards have no character like it.",
                static_cast<unsigned>(typedText.lastUntypable));
  return text;
}

}  // namespace platform
