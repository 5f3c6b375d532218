#include "exchange/code_page.h"

#include <cstdint>

#include "platform/terminal/cp437.h"

namespace exchange {

namespace {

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

}  // namespace exchange
