/*
 * Keeps the character and attribute cells of the text screen and of the page that can stand in for
 * it, each with its own cursor. Drawing means writing to these two global states. Scrolls clip
 * their window to the screen, move the rows that stay and blank the rest. The page has to be
 * opened before text is put on it, because opening sets the size that the text is cut to.
 */
#include "platform/video.h"

#include <algorithm>

#include "platform/module_state.h"

namespace platform {

VideoState video;
const StartState<VideoState> videoStart(video);

std::uint8_t charAt(int column, int row) { return video.memory[cellOffset(column, row)]; }

std::uint8_t attributeAt(int column, int row) { return video.memory[cellOffset(column, row) + 1]; }

namespace {

struct Window {
  int left, top, right, bottom;
  bool valid() const { return left <= right && top <= bottom; }
};

// Bounds can come out crossed: columns 85 to 90 become 85 to 79, which valid() rejects, so the
// scrolls then change nothing.
Window clampWindow(int left, int top, int right, int bottom) {
  return {std::max(left, 0), std::max(top, 0), std::min(right, ScreenColumns - 1),
          std::min(bottom, ScreenRows - 1)};
}

void copyRow(const Window& w, int fromRow, int toRow) {
  std::copy_n(video.memory.begin() + cellOffset(w.left, fromRow), (w.right - w.left + 1) * 2,
              video.memory.begin() + cellOffset(w.left, toRow));
}

void blankRow(const Window& w, int row, std::uint8_t attribute) {
  for (int column = w.left; column <= w.right; ++column) {
    video.memory[cellOffset(column, row)] = ' ';
    video.memory[cellOffset(column, row) + 1] = attribute;
  }
}

}  // namespace

void scrollWindowUp(int lines, int left, int top, int right, int bottom, std::uint8_t attribute) {
  const Window w = clampWindow(left, top, right, bottom);
  if (!w.valid()) return;
  const int height = w.bottom - w.top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  // Works from the top down so that a row is read before it is overwritten: scrolling rows 5 to 9
  // by 2 copies 7, 8, 9 to 5, 6, 7 and then blanks 8 and 9.
  for (int row = w.top; row + lines <= w.bottom; ++row) copyRow(w, row + lines, row);
  for (int row = w.bottom - lines + 1; row <= w.bottom; ++row) blankRow(w, row, attribute);
}

void scrollWindowDown(int lines, int left, int top, int right, int bottom, std::uint8_t attribute) {
  const Window w = clampWindow(left, top, right, bottom);
  if (!w.valid()) return;
  const int height = w.bottom - w.top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  // Works from the bottom up for the same reason: with rows 5 to 9 and 2 lines, 7, 6, 5 go to 9,
  // 8, 7.
  for (int row = w.bottom; row - lines >= w.top; --row) copyRow(w, row - lines, row);
  for (int row = w.top; row < w.top + lines; ++row) blankRow(w, row, attribute);
}

void setCursorPosition(int column, int row) {
  video.cursorColumn = column;
  video.cursorRow = row;
}

WindowPage windowPage;
const StartState<WindowPage> windowPageStart(windowPage);

void openWindowPage(WindowSize size) {
  windowPage.open = true;
  windowPage.size = size;
  windowPage.cells.assign(static_cast<std::size_t>(std::max(size.columns, 0) * std::max(size.rows, 0)) * 2, 0);
  for (std::size_t i = 0; i < windowPage.cells.size(); i += 2) {
    windowPage.cells[i] = ' ';
    windowPage.cells[i + 1] = 0x07;
  }
  setPageCursor(0, -1);
}

// The size drops to 0 by 0, so putPageText's row check discards text for a closed page.
void closeWindowPage() { windowPage = {}; }

void putPageText(int column, int row, std::uint8_t attribute, std::string_view text) {
  const WindowSize size = windowPage.size;
  if (row < 0 || row >= size.rows || column < 0) return;
  // Negative when the column lies past the row's end, and the loop then writes nothing.
  const int length = std::min(static_cast<int>(text.size()), size.columns - column);
  for (int i = 0; i < length; ++i) {
    const std::size_t offset = static_cast<std::size_t>(row * size.columns + column + i) * 2;
    windowPage.cells[offset] = static_cast<std::uint8_t>(text[i]);
    windowPage.cells[offset + 1] = attribute;
  }
}

void setPageCursor(int column, int row) {
  windowPage.cursorColumn = column;
  windowPage.cursorRow = row;
}

}  // namespace platform
