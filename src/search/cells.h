// Small pieces the search shares between its prompts and its card walk:
// reading screen cells and upper-casing text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/video.h"

namespace search {

// The characters of `length` cells of a row from `column` on.
inline std::string screenText(int column, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(platform::charAt(column + i, row));
  return text;
}

// Only a to z change; every other byte stays as it is.
inline char upperCaseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline void upperCaseLetters(std::span<char> text) {
  for (char& c : text) c = upperCaseLetter(c);
}

}  // namespace search
