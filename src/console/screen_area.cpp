/*
 * Copies a rectangle of the video memory into a byte vector, row after row, and writes it back at
 * the same or another place; text() reads the characters alone and leaves out the attributes.
 */
#include "console/screen_area.h"

#include <algorithm>

namespace console {

namespace {

auto cellAt(int column, int row) { return platform::video.memory.begin() + platform::cellOffset(column, row); }

}  // namespace

SavedCells ScreenArea::save() const { return SavedCells(*this); }

std::string ScreenArea::text() const {
  std::string characters;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) characters += static_cast<char>(platform::charAt(column, row));
  }
  return characters;
}

SavedCells::SavedCells(const ScreenArea& area) : area_(area) {
  // The max gives an area with right before left a row of no bytes, so the insert copies nothing.
  const int rowBytes = std::max(area.width(), 0) * 2;
  for (int row = area.top; row <= area.bottom; ++row) {
    cells_.insert(cells_.end(), cellAt(area.left, row), cellAt(area.left, row) + rowBytes);
  }
}

void SavedCells::restore() const { restoreAt(area_.left, area_.top); }

void SavedCells::restoreAt(int left, int top) const {
  const int rowBytes = std::max(area_.width(), 0) * 2;
  for (int row = 0; row < area_.height(); ++row) {
    std::copy_n(cells_.begin() + row * rowBytes, rowBytes, cellAt(left, top + row));
  }
}

}  // namespace console
