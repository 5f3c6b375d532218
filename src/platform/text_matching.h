// Names compared as a user reads them: without regard to case, to the
// blanks around them and to how an accent is encoded ("Téléphone" typed
// with a combining accent is "téléphone").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// `utf8` in NFC, case-folded, blanks around it removed and blanks inside
// made one; two names match when these are equal.
std::string matchingForm(std::string_view utf8);

// The number of characters of `utf8` (continuation bytes not counted).
std::size_t characterCount(std::string_view utf8);

// The first `count` characters of `utf8`.
std::string_view firstCharacters(std::string_view utf8, std::size_t count);

}  // namespace platform
