#include "platform/typed_text.h"

#include <cstdio>

namespace platform {

TypedText typedText;

std::string untypableNotice() {
  char text[80];
  std::snprintf(text, sizeof text, "U+%04X cannot be typed: the cards have no character like it.",
                static_cast<unsigned>(typedText.lastUntypable));
  return text;
}

}  // namespace platform
