// What the program says outside the screen: errors, usage and summaries
// on standard error and standard output. A name or a value in a message
// may come from anywhere (a file name, a line of an input file), so no
// control character or broken UTF-8 of it may reach the user's terminal.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace app {

// `text` with each control character (U+0000 to U+001F, U+007F and U+0080
// to U+009F) and each byte that is not well-formed UTF-8 written as \xHH,
// and a backslash that would start such a form doubled, so that the
// escaped text says unambiguously what the bytes were.
std::string visibleText(std::string_view text);

// Writes "everdeck: MESSAGE" and a line end to standard error, the message
// made visible.
void printError(std::string_view message);

// Writes a line of a summary (the message made visible) to `out`.
void printLine(std::FILE* out, std::string_view message);

}  // namespace app
