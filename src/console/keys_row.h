// The key-help line on the keys row: the lines many places share, and the
// one way to write a line there.
#pragma once

#include <string_view>

namespace console {

constexpr std::string_view EscQuitKeys =
    " Esc=quit                                                         ";
constexpr std::string_view HelpEscQuitKeys =
    " F1=help                                                 Esc=quit ";

// Writes a key-help line at column 10 of the keys row in the key colours.
void writeKeysLine(std::string_view text);

}  // namespace console
