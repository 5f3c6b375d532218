#include "exchange/code_page.h"

#include <cstdint>
#include <cstdio>

#include "platform/terminal/cp437.h"
#include "platform/utf8.h"

namespace exchange {

namespace {

using platform::appendUtf8;
using platform::decodeUtf8;
using platform::Utf8Character;

std::string lackedCharacter(char32_t codePoint) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
  if (codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0)) {
    return std::string("the control character ") + number + " cannot be on a card";
  }
  std::string shown;
  appendUtf8(shown, codePoint);
  return "the character \"" + shown + "\" (" + number + ") is not in code page 437";
}

// The printable ASCII at the start of `text`, which is the same in both.
std::size_t plainPrefix(std::string_view text) {
  std::size_t length = 0;
  while (length < text.size() && text[length] >= 0x20 && text[length] < 0x7F) ++length;
  return length;
}

}  // namespace

void appendAsUtf8(std::string& out, std::string_view cardText) {
  for (const char c : cardText) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += platform::terminal::cp437Glyph(byte);
    }
  }
}

bool isPlainText(std::string_view utf8) { return plainPrefix(utf8) == utf8.size(); }

std::optional<std::string> convertToCardText(std::string_view utf8, std::string& out) {
  out.clear();
  while (!utf8.empty()) {
    const std::size_t plain = plainPrefix(utf8);
    out.append(utf8.substr(0, plain));
    utf8.remove_prefix(plain);
    if (utf8.empty()) break;
    const Utf8Character decoded = decodeUtf8(utf8);
    if (decoded.length == 0) return "invalid UTF-8";
    const std::optional<std::uint8_t> byte = platform::terminal::unicodeToCp437(decoded.codePoint);
    if (!byte) return lackedCharacter(decoded.codePoint);
    out += static_cast<char>(*byte);
    utf8.remove_prefix(decoded.length);
  }
  return std::nullopt;
}

}  // namespace exchange
