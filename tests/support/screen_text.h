// What tests compare the screen with: texts padded to a field's width, and
// the two cells of the main screen most tests read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace support {

class Scenario;

// The text cut or filled with blanks to `width` characters.
inline std::string padded(std::string_view text, std::size_t width) {
  std::string result(text);
  result.resize(width, ' ');
  return result;
}

// The first card line of the default form, all 50 cells.
std::string shownFirstLine(const Scenario& s);

// The card number on the status line, 7 cells.
std::string shownCardNumber(const Scenario& s);

}  // namespace support
