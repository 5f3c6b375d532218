// Text in a named character set (ISO-8859-1, windows-1252, Shift_JIS,
// UTF-16 ...) made UTF-8, as old address books and spreadsheets write it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct CharsetText {
  enum class Outcome { Converted, UnknownCharset, InvalidBytes };
  Outcome outcome = Outcome::Converted;
  std::string utf8;
};

// `bytes` in the character set `charset` (its name or one of its aliases,
// without regard to case), as UTF-8. Bytes that are no character of the
// set give InvalidBytes, never a replacement character.
CharsetText toUtf8(std::string_view charset, std::string_view bytes);

}  // namespace platform
