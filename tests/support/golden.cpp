/*
 * Turns a rectangle of screen memory into lines of text and supplies the text a test expects there
 * from a file. When updating, the shown text is both stored and returned, so the comparison holds
 * in that run.
 */
#include "support/golden.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/terminal/cp437.h"
#include "platform/video.h"

namespace support {

namespace {

std::string hexByte(std::uint8_t byte) {
  // Two digits, a blank and the closing NUL: 0x1F becomes "1F ".
  char text[4];
  std::snprintf(text, sizeof text, "%02X ", byte);
  return text;
}

bool updating() {
  const char* update = std::getenv("EVERDECK_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

std::string goldenPath(const std::string& name) { return std::string(EVERDECK_SOURCE_DIR) + "/tests/golden/" + name + ".txt"; }

}  // namespace

std::string boxText(std::span<const std::uint8_t> memory, ScreenBox box, BoxAttributes attributes) {
  std::string text;
  for (int row = box.top; row <= box.bottom; ++row) {
    for (int column = box.left; column <= box.right; ++column) {
      text += platform::terminal::cp437Glyph(memory[static_cast<std::size_t>(platform::cellOffset(column, row))]);
    }
    text += '\n';
  }
  if (attributes == BoxAttributes::Left) return text;
  for (int row = box.top; row <= box.bottom; ++row) {
    std::string line;
    for (int column = box.left; column <= box.right; ++column) {
      // The attribute byte of a cell follows its character byte.
      line += hexByte(memory[static_cast<std::size_t>(platform::cellOffset(column, row)) + 1]);
    }
    // Drops the blank that hexByte left after the row's last byte.
    line.pop_back();
    text += line + '\n';
  }
  return text;
}

std::string golden(const std::string& name, const std::string& shown) {
  if (updating()) {
    std::ofstream(goldenPath(name), std::ios::binary) << shown;
    return shown;
  }
  std::ifstream in(goldenPath(name), std::ios::binary);
  std::stringstream text;
  // A file that cannot be opened leaves the text empty, so a box with rows does not match it.
  text << in.rdbuf();
  return text.str();
}

}  // namespace support
