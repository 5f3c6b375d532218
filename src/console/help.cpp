#include "console/help.h"

#include <span>
#include <string>

#include "console/help_pages.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/screen_area.h"

namespace console {

namespace {

// The box: 17 lines of 48 cells at column 26, rows 4 to 20.
constexpr int BoxColumn = 26;
constexpr int BoxTop = 4;
constexpr std::size_t BoxInnerWidth = HelpTextWidth;

// What is saved under the box and put back afterwards.
constexpr ScreenArea UnderTheBox{20, 2, 75, 22};

constexpr char Horizontal = '\xCD';
constexpr char Vertical = '\xB3';
constexpr char TopLeft = '\xD5', TopRight = '\xB8';
constexpr char BottomLeft = '\xD4', BottomRight = '\xBE';

constexpr std::size_t MarkRightMargin = 4;  // border cells between a paging mark and the corner

// The title between blanks, centred as if it were one cell wider: " Help "
// has 19 border cells before it and 21 after.
std::string topBorder(std::string_view title) {
  const std::string caption = " " + std::string(title) + " ";
  const std::size_t before = (BoxInnerWidth - 1 - caption.size()) / 2;
  const std::size_t after = BoxInnerWidth - before - caption.size();
  return TopLeft + std::string(before, Horizontal) + caption + std::string(after, Horizontal) +
         TopRight;
}

std::string bottomBorder(std::string_view mark) {
  const std::size_t before = BoxInnerWidth - mark.size() - (mark.empty() ? 0 : MarkRightMargin);
  return BottomLeft + std::string(before, Horizontal) + std::string(mark) +
         std::string(BoxInnerWidth - before - mark.size(), Horizontal) + BottomRight;
}

// The mark of a page of a topic of several pages: " PgDn " on the first,
// " PgUp " on the last, both on the pages between.
std::string_view pagingMark(std::size_t page, std::size_t pageCount) {
  if (page == 0) return " PgDn ";
  if (page + 1 == pageCount) return " PgUp ";
  return " PgUp/PgDn ";
}

void drawBoxLine(int line, std::string_view cells) {
  putText(BoxColumn, BoxTop + line, Colour::Help, cells);
}

// Draws the page with its paging mark and waits for a key.
KeyCode showHelpPage(const HelpPage& page, std::string_view mark) {
  drawBoxLine(0, topBorder(page.title));
  for (int line = 0; line < HelpTextLines; ++line) {
    drawBoxLine(line + 1, Vertical + std::string(page.lines[line]) + Vertical);
  }
  drawBoxLine(HelpTextLines + 1, bottomBorder(mark));
  return waitKey();
}

// A single page, without a mark, closes on any key; several pages turn
// with PgUp and PgDn, without wrapping, until Esc.
void pageThrough(std::span<const HelpPage> pages) {
  if (pages.size() == 1) {
    showHelpPage(pages.front(), "");
    return;
  }
  std::size_t page = 0;
  for (;;) {
    const KeyCode key = showHelpPage(pages[page], pagingMark(page, pages.size()));
    if (key == Key::Esc) return;
    if (key == Key::PgUp && page > 0) --page;
    if (key == Key::PgDn && page + 1 < pages.size()) ++page;
  }
}

}  // namespace

void showHelp(HelpTopic topic) {
  const std::span<const HelpPage> pages = helpPages(topic);
  if (pages.empty()) return;

  const CursorPosition cursor = getCursor();
  hideCursor();
  const SavedCells saved = UnderTheBox.save();
  pageThrough(pages);
  setCursor(cursor.column, cursor.row);
  saved.restore();
}

}  // namespace console
