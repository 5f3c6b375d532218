#include "cardform/form.h"

#include <string>

#include "cardfile/current_file.h"
#include "cardform/editor.h"
#include "console/screen.h"

namespace cardform {

using console::putText;
using console::screen;

namespace {

constexpr char Horizontal = '\xCD';
constexpr char Vertical = '\xBA';
constexpr char Separator = '\xB3';
constexpr char Divider = '\xC4';

void drawBorders(const cardfile::CardOutline& o) {
  const int fg = screen.scheme.frameFg;
  const int bg = screen.scheme.frameBg;
  const std::string rule(o.rightColumn - o.leftColumn + 1, Horizontal);
  const std::string labelRule(cardfile::LabelWidth, Horizontal);
  const int left = o.leftColumn - 15;
  putText(left, o.firstRow - 1, fg, bg, "\xC9" + labelRule + "\xD1" + rule + "\xBB");
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    putText(o.rightColumn + 1, row, fg, bg, std::string(1, Vertical));
  }
  putText(left, o.lastRow + 1, fg, bg, "\xC8" + labelRule + "\xCF" + rule + "\xBC");
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    putText(left, row, fg, bg, std::string(1, Vertical));
  }
}

void drawLabelColumn(const cardfile::CardOutline& o, std::span<const std::uint8_t> labels) {
  const int fg = screen.scheme.frameFg;
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    putText(o.leftColumn - 1, row, fg, screen.scheme.textBg, std::string(1, Separator));
  }
  std::size_t slot = 0;
  for (int row = o.firstRow; row <= o.lastRow; ++row) {
    if (o.isDividerRow(row)) {
      putText(o.leftColumn - 15, row, fg, screen.scheme.frameBg, "\xC7");
      putText(o.leftColumn - 14, row, fg, screen.scheme.labelBg,
              std::string(cardfile::LabelWidth, Divider));
      continue;
    }
    std::string label;
    if (slot + cardfile::LabelSlot <= labels.size()) {
      const auto* text = reinterpret_cast<const char*>(labels.data() + slot);
      label.assign(text, cardfile::LabelWidth);
      label = label.c_str();  // a label ends at its NUL
    }
    putText(o.leftColumn - 14, row, fg, screen.scheme.labelBg, label);
    slot += cardfile::LabelSlot;
  }
}

void drawDividerLines(const cardfile::CardOutline& o) {
  const int fg = screen.scheme.frameFg;
  for (int i = 0; i < o.dividerCount; ++i) {
    const int row = o.dividerRows[i];
    putText(o.leftColumn - 1, row, fg, screen.scheme.textBg,
            "\xC5" + std::string(o.rightColumn - o.leftColumn + 1, Divider));
    putText(o.rightColumn + 1, row, fg, screen.scheme.frameBg, "\xB6");
  }
}

}  // namespace

void drawCardForm(std::span<const std::uint8_t> labels) {
  const cardfile::CardOutline& outline = cardfile::cardFile.outline;
  console::clearWindow(10, 2, 75, 22, 15, 0);
  drawBorders(outline);
  drawLabelColumn(outline, labels);
  drawDividerLines(outline);
}

void clearCardText() {
  cardfile::CardFile& file = cardfile::cardFile;
  const cardfile::CardOutline& o = file.outline;
  const int fg = screen.textAttribute & 15;
  const int bg = screen.textAttribute >> 4;
  for (int i = 0; i < o.subSectionCount(); ++i) {
    console::clearWindow(o.leftColumn, o.subStart[i], o.rightColumn, o.subEnd[i], fg, bg);
  }
  file.cardChanged = false;
  editor.subTop = static_cast<std::int16_t>(o.subStart[0]);
  editor.subBottom = static_cast<std::int16_t>(o.subEnd[0]);
  console::setCursor(o.leftColumn, o.firstRow);
}

}  // namespace cardform
