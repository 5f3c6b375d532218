// Card text, in code page 437, to and from UTF-8, through the one table of
// the code page (platform/terminal/cp437.h): each byte is the character the
// screen shows for it, so the control codes 0x01 to 0x1F are their symbols.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace exchange {

void appendAsUtf8(std::string& out, std::string_view cardText);

// Whether `utf8` holds printable ASCII alone, which reads the same in both.
bool isPlainText(std::string_view utf8);

// `utf8` in code page 437, into `out` (replacing what it held). Nothing on
// success; otherwise why not: invalid UTF-8, or a character the code page
// lacks (a control character among them).
std::optional<std::string> convertToCardText(std::string_view utf8, std::string& out);

}  // namespace exchange
