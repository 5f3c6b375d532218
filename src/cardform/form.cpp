/*
 * Draws the frame, labels and dividers of the card form and blanks its text cells. Everything is
 * placed relative to the text columns: with text from column 30, the left border stands at 15, the
 * 13 label cells at 16 to 28 and the separator at 29. The border and divider functions take their
 * columns as arguments and so serve an outline that is not loaded, while the public functions for
 * labels, text and the whole form read the loaded one.
 */
#include "cardform/form.h"

#include <algorithm>
#include <string>

#include "cardfile/current_file.h"
#include "console/screen.h"
#include "console/screen_area.h"

namespace cardform {

using console::putText;
using console::screen;

namespace {

constexpr char Horizontal = '\xCD';
constexpr char Vertical = '\xBA';
constexpr char Separator = '\xB3';
constexpr char Divider = '\xC4';

void frameText(int column, int row, const std::string& text) {
  putText(column, row, console::Colour::Frame, text);
}

void drawSideBorders(const cardfile::CardOutline& o) {
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    frameText(o.leftColumn - 15, row, std::string(1, Vertical));
    frameText(o.rightColumn + 1, row, std::string(1, Vertical));
    putText(o.leftColumn - 1, row, console::Colour::Rule, std::string(1, Separator));
  }
}

constexpr int LabelOffset = 14;  // the labels start this far left of the text

void drawLabel(const cardfile::CardOutline& o, int row, std::span<const std::uint8_t> labels, std::size_t slot) {
  std::string label;
  // The slot is a byte offset into labels. When they run out, the row gets an empty label instead
  // of a read past the end: with 28 bytes, offset 14 still fits and offset 28 does not.
  if (slot + cardfile::LabelSlot <= labels.size()) {
    label.assign(reinterpret_cast<const char*>(labels.data() + slot), cardfile::LabelWidth);
    label = label.c_str();  // a label ends at its NUL
  }
  putText(o.leftColumn - LabelOffset, row, console::Colour::Label, label);
}

}  // namespace

std::string shownLabel(int row) {
  const int column = cardfile::cardFile.outline.leftColumn - LabelOffset;
  // The label is read back from the screen cells, so it is what the form shows now, at the same
  // offset drawLabel writes to.
  return console::ScreenArea::ofRow(row, column, column + cardfile::LabelWidth - 1).text();
}

void drawTopBorder(int leftColumn, int rightColumn, int row) {
  // Both text columns are inclusive, hence the + 1: text from 30 to 69 takes 40 cells, and the
  // whole border 56, from column 15 to 70.
  frameText(leftColumn - 15, row,
            "\xC9" + std::string(cardfile::LabelWidth, Horizontal) + "\xD1" +
                std::string(rightColumn - leftColumn + 1, Horizontal) + "\xBB");
}

void drawBottomBorder(int leftColumn, int rightColumn, int row) {
  frameText(leftColumn - 15, row,
            "\xC8" + std::string(cardfile::LabelWidth, Horizontal) + "\xCF" +
                std::string(rightColumn - leftColumn + 1, Horizontal) + "\xBC");
}

void drawDividerRow(int leftColumn, int rightColumn, int row) {
  frameText(leftColumn - 15, row, "\xC7");
  putText(leftColumn - 14, row, console::Colour::Label,
          std::string(cardfile::LabelWidth, Divider));
  putText(leftColumn - 1, row, console::Colour::Rule,
          "\xC5" + std::string(rightColumn - leftColumn + 1, Divider));
  frameText(rightColumn + 1, row, "\xB6");
}

void drawCardForm(std::span<const std::uint8_t> labels) {
  const cardfile::CardOutline& o = cardfile::cardFile.outline;
  // The whole form area is wiped first, so that nothing of a wider or taller outline drawn before
  // stays beside the new frame.
  console::clearWindow(10, 2, 75, 22, 15, 0);
  drawTopBorder(o.leftColumn, o.rightColumn, o.firstRow - 1);
  drawBottomBorder(o.leftColumn, o.rightColumn, o.lastRow + 1);
  // The side borders run through divider rows as well, so the dividers must be drawn afterwards to
  // put their joints over them.
  drawSideBorders(o);
  std::size_t slot = 0;
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    if (o.isDividerRow(row)) {
      drawDividerRow(o.leftColumn, o.rightColumn, row);
      continue;
    }
    drawLabel(o, row, labels, slot);
    // Only text rows use up a slot. If the second row is a divider, the third row takes the label
    // at offset 14.
    slot += cardfile::LabelSlot;
  }
}

void clearCardText() {
  const cardfile::CardOutline& o = cardfile::cardFile.outline;
  // The low four bits of the attribute are the foreground and the rest the background: 0x1F gives
  // 15 and 1.
  const int fg = screen.textAttribute & 15;
  const int bg = screen.textAttribute >> 4;
  for (int i = 0; i < o.subSectionCount(); ++i) {
    console::clearWindow(o.leftColumn, o.subStart[i], o.rightColumn, o.subEnd[i], fg, bg);
  }
  cardfile::markCardUnchanged();
  console::setCursor(o.leftColumn, o.firstRow);
}

namespace {
constexpr int NarrowestOpenField = 3;
}  // namespace

console::PromptField fieldToCardEdge(int row, int firstColumn) {
  const int cardEdge = cardfile::cardFile.outline.rightColumn;
  // From column 29 the field reaches at least column 31: a card edge at 25 gives 31, an edge at 60
  // gives 60.
  return {row, firstColumn, std::max(cardEdge, firstColumn + NarrowestOpenField - 1)};
}

}  // namespace cardform
