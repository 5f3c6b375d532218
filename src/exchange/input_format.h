// What an input file holds, told from its first bytes, so that a file is
// never read as a format it is not in: a vCard, JSON or a binary file read
// as CSV would become cards of its lines, or a CSV read as vCards nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "exchange/import.h"

namespace exchange {

enum class InputContent { Csv, Json, VCard, Binary };

// By the first text after a byte order mark and blank lines: BEGIN:VCARD
// is vCards, "{" or "[" JSON; a NUL byte near the start, or the start of
// a zip (an .xlsx), a PDF or an old Office file, is binary; all else CSV.
InputContent contentOf(std::string_view input);

// The format that reads such content; none for a binary file.
std::optional<InputFormat> formatOfContent(InputContent content);

// Why `input` may not be read in `format`, or nothing.
std::optional<std::string> contentRefusal(InputFormat format, std::string_view input);

// Text with a UTF-16 byte order mark (as some spreadsheets save "Unicode
// text") in UTF-8; other text as it is. None when it is no UTF-16.
std::optional<std::string> asUtf8(std::string text);

}  // namespace exchange
