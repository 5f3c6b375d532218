/*
 * Walks a message one UTF-8 character at a time, copying each character or spelling out its bytes
 * in hex; both printing functions send their text through this walk.
 */
#include "app/diagnostics.h"

#include <cstdint>

#include "platform/utf8.h"

namespace app {

namespace {

bool isControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0); }

void appendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  for (const char c : bytes) {
    // Made unsigned first: where char is signed, a byte from 0x80 up would give a negative index
    // below.
    const auto byte = static_cast<std::uint8_t>(c);
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0F];
  }
}

// A backslash that starts what looks like an escape ("\x") is doubled.
bool startsEscapeForm(std::string_view text) { return text.size() >= 2 && text[0] == '\\' && text[1] == 'x'; }

}  // namespace

std::string visibleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const platform::Utf8Character character = platform::decodeUtf8(text);
    // A length of 0 marks a byte that does not decode; counting it as 1 keeps the loop moving.
    const std::size_t length = character.length == 0 ? 1 : character.length;
    if (character.length == 0 || isControl(character.codePoint)) {
      // U+0085 is stored as C2 85 and comes out as "\xc2\x85".
      appendEscaped(out, text.substr(0, length));
    } else {
      if (startsEscapeForm(text)) out += '\\';
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

void printError(std::string_view message) { std::fprintf(stderr, "everdeck: %s\n", visibleText(message).c_str()); }

void printLine(std::FILE* out, std::string_view message) { std::fprintf(out, "%s\n", visibleText(message).c_str()); }

}  // namespace app
