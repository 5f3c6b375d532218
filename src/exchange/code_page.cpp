#include "exchange/code_page.h"

#include <cstdint>
#include <cstdio>

#include "platform/terminal/cp437.h"

namespace exchange {

namespace {

using platform::terminal::appendUtf8;

struct Decoded {
  char32_t codePoint;
  std::size_t length;  // 0: not valid UTF-8
};

// One character of well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
Decoded decodeUtf8(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return {0, 0};
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  constexpr char32_t smallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < smallestOfLength[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return {0, 0};
  }
  return {codePoint, length};
}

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
    const Decoded decoded = decodeUtf8(utf8);
    if (decoded.length == 0) return "invalid UTF-8";
    const std::optional<std::uint8_t> byte = platform::terminal::unicodeToCp437(decoded.codePoint);
    if (!byte) return lackedCharacter(decoded.codePoint);
    out += static_cast<char>(*byte);
    utf8.remove_prefix(decoded.length);
  }
  return std::nullopt;
}

}  // namespace exchange
