// Card text, in code page 437, in UTF-8, through the one table of the code
// page (platform/terminal/cp437.h): each byte is the character the screen
// shows for it, so the control codes 0x01 to 0x1F are their symbols. The
// other way is platform/cp437_conversion.h.
#pragma once

#include <string>
#include <string_view>

namespace exchange {

void appendAsUtf8(std::string& out, std::string_view cardText);

// Whether `utf8` holds printable ASCII alone, which reads the same in both.
bool isPlainText(std::string_view utf8);

}  // namespace exchange
