// Rectangles of screen cells: copied and put back, or read as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

namespace console {

class SavedCells;

// The cells from column `left` to `right` of the rows from `top` to
// `bottom`, all inclusive.
struct ScreenArea {
  int left;
  int top;
  int right;
  int bottom;

  static constexpr ScreenArea ofRow(int row, int firstColumn, int lastColumn) {
    return {firstColumn, row, lastColumn, row};
  }
  static constexpr ScreenArea wholeScreen() {
    return {0, 0, platform::ScreenColumns - 1, platform::ScreenRows - 1};
  }

  constexpr int width() const { return right - left + 1; }
  constexpr int height() const { return bottom - top + 1; }

  // A copy of the cells, characters and attributes.
  SavedCells save() const;
  // The characters of the cells, row after row; empty for an area without
  // cells.
  std::string text() const;
};

class SavedCells {
 public:
  explicit SavedCells(const ScreenArea& area);

  // Puts the cells back where they were taken from.
  void restore() const;
  // Puts them with their top left cell at (left, top).
  void restoreAt(int left, int top) const;
  // Where they were taken from.
  const ScreenArea& area() const { return area_; }

 private:
  ScreenArea area_;
  std::vector<std::uint8_t> cells_;  // row after row, two bytes a cell
};

}  // namespace console
