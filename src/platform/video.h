// The PC text screen: 25 rows of 80 cells (character byte, attribute byte)
// and the hardware cursor. Every part of the program draws only here; the
// host shows this memory to the user whenever the program waits.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
constexpr int RowBytes = ScreenColumns * 2;
constexpr int VideoBytes = ScreenRows * RowBytes;
constexpr int HiddenCursorRow = 25;  // a cursor on row 25 is off the screen
constexpr int NoQuestionRow = -1;

struct VideoState {
  std::array<std::uint8_t, VideoBytes> memory = blankScreen();
  int cursorColumn = 0;
  int cursorRow = 0;
  // The first of the two rows of a yes/no question the program waits on,
  // or NoQuestionRow: a terminal too small for the screen shows their text
  // with its notice, so the question can still be read and answered.
  int questionRow = NoQuestionRow;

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

// The size of the terminal window, in cells.
struct WindowSize {
  int columns = ScreenColumns;
  int rows = ScreenRows;
  bool operator==(const WindowSize&) const = default;
};

// A page of cells as large as the terminal window, shown instead of the
// screen while it is open: the one view that uses all of a larger window
// (the list of the cards). The screen stays as it was underneath, and the
// rest of the program draws only there. Cells are character and attribute,
// row after row; a cursor outside the page is hidden.
struct WindowPage {
  bool open = false;
  WindowSize size{0, 0};
  std::vector<std::uint8_t> cells;
  int cursorColumn = 0;
  int cursorRow = -1;
};

extern WindowPage windowPage;

// Opens the page at `size`, every cell a blank on black, the cursor hidden;
// an open page is cleared to the new size.
void openWindowPage(WindowSize size);
void closeWindowPage();
// Writes `text` from (column, row) on in `attribute`, cut at the row's end.
void putPageText(int column, int row, std::uint8_t attribute, std::string_view text);
void setPageCursor(int column, int row);

}  // namespace platform
