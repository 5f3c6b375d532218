// The PC text screen: 25 rows of 80 cells (character byte, attribute byte)
// and the hardware cursor. Every part of the program draws only here; the
// host shows this memory to the user whenever the program waits.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
constexpr int RowBytes = ScreenColumns * 2;
constexpr int VideoBytes = ScreenRows * RowBytes;
constexpr int HiddenCursorRow = 25;  // a cursor on row 25 is off the screen

struct VideoState {
  std::array<std::uint8_t, VideoBytes> memory = blankScreen();
  int cursorColumn = 0;
  int cursorRow = 0;

  static constexpr std::array<std::uint8_t, VideoBytes> blankScreen() {
    std::array<std::uint8_t, VideoBytes> cells{};
    for (int i = 0; i < VideoBytes; i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
    return cells;
  }
};

extern VideoState video;

constexpr int cellOffset(int column, int row) { return row * RowBytes + column * 2; }

std::uint8_t charAt(int column, int row);
std::uint8_t attributeAt(int column, int row);

// Scrolls the window (inclusive bounds) up or down by `lines`, filling the
// freed rows with blanks in `attribute`; 0 lines (or more than the window
// holds) blanks the whole window, as the video service does.
void scrollWindowUp(int lines, int left, int top, int right, int bottom, std::uint8_t attribute);
void scrollWindowDown(int lines, int left, int top, int right, int bottom, std::uint8_t attribute);

void setCursorPosition(int column, int row);

}  // namespace platform
