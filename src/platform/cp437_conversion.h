// Unicode text made into code page 437, the character set of the cards,
// for imported values and typed or pasted text alike. The text is taken
// in normalisation form C first (a decomposed "e" and accent is the "é"
// the code page has); each character the code page has becomes its byte;
// each other one is refused or, when asked, given its nearest form:
// ł→l, ő→ö, ǘ→ü, ’→', –→-, “”→", €→EUR, ™→TM, and words of Cyrillic,
// Greek and other scripts in Latin letters (CJK as Latin syllables).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class LackedCharacters { Refuse, NearestForm };

struct Cp437Fault {
  enum class Kind {
    InvalidUtf8,       // the bytes at `at` are no UTF-8
    ControlCharacter,  // a control character, which is a key and no glyph
    NotInCodePage,     // refused: code page 437 lacks the character
    NoNearestForm,     // nor has it a nearest form there
  };
  Kind kind;
  std::size_t at;          // byte index in the UTF-8 text
  char32_t character = 0;  // the character (none for InvalidUtf8)
};

struct Cp437Text {
  bool nearestForms = false;  // some character was given its nearest form
  std::optional<Cp437Fault> fault;
};

// `utf8` in code page 437 into `out` (replacing what it held). On a fault
// `out` holds what came before it.
Cp437Text toCp437(std::string_view utf8, LackedCharacters lacked, std::string& out);

}  // namespace platform
