/*
 * Turns the PC text screen, or an open page in its place, into the shortest practical run of
 * terminal escape sequences and UTF-8 glyphs. A frame starts as a Layout and a Grid over the
 * caller's cells; a changed layout, a changed colour mode or a lost frame repaints everything, and
 * otherwise only cells that differ from the copy in shown_ are sent. The pen, the terminal's
 * cursor and its visibility are remembered between calls, so the output of each render must reach
 * the terminal in order, and invalidate must follow whatever else disturbs it. A window that is
 * too small gets a centred notice instead.
 */
#include "platform/terminal/renderer.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/terminal/cp437.h"

namespace platform::terminal {

namespace {

// The PC counts blue as 1 and red as 4, ANSI the other way round, so 1 and 4 change places, as do
// 3 and 6.
constexpr std::array<int, 8> ansiColour = {0, 4, 2, 6, 1, 5, 3, 7};

// The low four bits choose the colour, and 8 to 15 are the bright codes from 90: attribute 0x1E
// has colour 14, which gives 90 + ansiColour[6] = 93.
int foregroundCode(std::uint8_t attribute) {
  const int colour = attribute & 15;
  return (colour < 8 ? 30 : 90) + ansiColour[colour & 7];
}

// The top bit of the attribute selects a bright background here, not blinking. 0x1E has background
// 1, which gives 40 + 4 = 44.
int backgroundCode(std::uint8_t attribute) {
  const int colour = attribute >> 4;
  return (colour < 8 ? 40 : 100) + ansiColour[colour & 7];
}

// Without colours, only bright white stands out as bold and any background but black becomes
// reverse video; all other differences between attributes are lost.
bool monochromeBold(std::uint8_t attribute) { return (attribute & 15) == 15; }
bool monochromeReverse(std::uint8_t attribute) { return (attribute >> 4) != 0; }

std::string monochromeSgr(std::uint8_t attribute) {
  // The leading 0 clears bold and reverse first, so the sequence is right whatever the pen was
  // before.
  std::string sgr = "\x1b[0";
  if (monochromeBold(attribute)) sgr += ";1";
  if (monochromeReverse(attribute)) sgr += ";7";
  return sgr + "m";
}

// Sends only the colours that differ from `from`.
std::string colourSgr(std::optional<std::uint8_t> from, std::uint8_t to) {
  // From 0x07 to 0x17 only the background differs and the result is ESC [ 44 m. The two attributes
  // must not be equal: the sequence would then be ESC [ m, which resets the colours.
  // selectAttribute returns before that can happen.
  const bool foreground = !from || foregroundCode(*from) != foregroundCode(to);
  const bool background = !from || backgroundCode(*from) != backgroundCode(to);
  std::string sgr = "\x1b[";
  if (foreground) sgr += std::to_string(foregroundCode(to));
  if (foreground && background) sgr += ';';
  if (background) sgr += std::to_string(backgroundCode(to));
  return sgr + "m";
}

// Takes positions counted from 0, while the terminal counts from 1 and wants the row first. Column
// 1 is the terminal's default and is left out: column 0, row 4 is ESC [ 5 H.
std::string cursorPosition(int column, int row) {
  std::string sequence = "\x1b[" + std::to_string(row + 1);
  if (column > 0) sequence += ";" + std::to_string(column + 1);
  return sequence + "H";
}

// Needs at least 1 column: a count of 1 is left out as the default, so 0 would also move the
// cursor by one.
std::string cursorForward(int columns) {
  return "\x1b[" + (columns > 1 ? std::to_string(columns) : std::string()) + "C";
}

constexpr const char* ClearTerminal = "\x1b[0m\x1b[2J";
constexpr const char* ShowCursor = "\x1b[?25h";
constexpr const char* HideCursor = "\x1b[?25l";
constexpr std::uint8_t MarginAttribute = 0x07;  // a blank on black, as the PC clears its screen

}  // namespace

// Gives the full sequence for an attribute with nothing known about the pen, so both colours are
// always named.
std::string attributeSgr(std::uint8_t attribute, bool monochrome) {
  return monochrome ? monochromeSgr(attribute) : colourSgr(std::nullopt, attribute);
}

namespace {

constexpr int LastScreenRow = ScreenRows - 1;

bool isBlankCell(const VideoState& screen, int column, int row) {
  const int offset = cellOffset(column, row);
  const std::uint8_t character = screen.memory[offset];
  // Code page 437 shows 0x00, the space and 0xFF all as empty cells. The foreground colour does
  // not matter, but a coloured background makes the cell visible.
  const bool blankGlyph = character == ' ' || character == 0x00 || character == 0xFF;
  return blankGlyph && (screen.memory[offset + 1] >> 4) == 0;
}

bool isBlankRow(const VideoState& screen, int row) {
  for (int column = 0; column < ScreenColumns; ++column) {
    if (!isBlankCell(screen, column, row)) return false;
  }
  return true;
}

bool cursorShownOn(const VideoState& screen, int row) {
  return screen.cursorRow == row && screen.cursorColumn >= 0 && screen.cursorColumn < ScreenColumns;
}

}  // namespace

// Picks the first screen row to show when the window is too short for all of them. The row with
// the cursor wins; failing that, the top row gives way only if it is blank and the last row is
// not, so two blank rows give 0.
int viewTop(const VideoState& screen) {
  if (cursorShownOn(screen, LastScreenRow)) return 1;
  if (cursorShownOn(screen, 0)) return 0;
  return isBlankRow(screen, 0) && !isBlankRow(screen, LastScreenRow) ? 1 : 0;
}

std::string FrameRenderer::render(const VideoState& screen, bool monochrome, const WindowPage& page) {
  if (showsSizeNotice()) return renderSizeNotice(screen);
  const Layout layout = layoutFor(screen, page);
  const Grid grid = gridOf(screen, page);
  std::string out;
  // A layout holds the view's top row too, so a short window that switches between the first and
  // the last row is painted afresh, not compared with cells of another row.
  if (!valid_ || monochrome != monochrome_ || layout != layout_) {
    startLayout(layout, grid);
    beginFullFrame(out, monochrome);
    for (int row = 0; row < drawn_.rows; ++row) {
      for (int column = 0; column < drawn_.columns; ++column) drawCell(out, grid, column, row);
    }
  } else if (gridChanged(grid)) {
    drawChangedCells(out, grid);
  }
  // Comes after the drawing, which leaves the terminal's cursor wherever the last cell was
  // written. It also runs when no cell changed, since the cursor may have moved alone.
  placeCursor(out, grid);
  valid_ = true;
  return out;
}

void FrameRenderer::invalidate() { valid_ = false; }

void FrameRenderer::resize(WindowSize size) {
  // An unchanged size keeps the frame valid and so avoids a full repaint.
  if (size == size_) return;
  size_ = size;
  valid_ = false;
}

// Maps a terminal cell, counted from 0, back to a cell of the screen or page. Margins, the size
// notice and a frame not yet painted give nothing. With the view's top at 1, the first drawn row
// is screen row 1.
std::optional<CellPosition> FrameRenderer::cellAt(int terminalColumn, int terminalRow) const {
  if (!valid_ || layout_.view == View::Notice) return std::nullopt;
  const int column = terminalColumn - origin_.column;
  const int row = terminalRow - origin_.row;
  if (column < 0 || row < 0 || column >= drawn_.columns || row >= drawn_.rows) return std::nullopt;
  return CellPosition{column, row + layout_.top};
}

FrameRenderer::Layout FrameRenderer::layoutFor(const VideoState& screen, const WindowPage& page) const {
  if (page.open) return {View::Page, 0, page.size};
  return {View::Screen, size_.rows < ScreenRows ? viewTop(screen) : 0, {}};
}

// The grid only points into the screen's or page's bytes, so it must not outlive the render call.
// The cursor row is made relative to the view and can fall outside it, which placeCursor treats as
// hidden.
FrameRenderer::Grid FrameRenderer::gridOf(const VideoState& screen, const WindowPage& page) const {
  if (page.open) {
    return {page.cells.data(), static_cast<std::size_t>(page.size.columns) * 2, page.size.columns,
            page.size.rows, page.cursorColumn, page.cursorRow};
  }
  const int top = size_.rows < ScreenRows ? viewTop(screen) : 0;
  return {screen.memory.data() + cellOffset(0, top), RowBytes, ScreenColumns, std::min(ScreenRows, size_.rows),
          screen.cursorColumn, screen.cursorRow - top};
}

// The screen goes in the middle of a larger window (down to its top row in
// a short one); the page starts at the window's top left.
void FrameRenderer::startLayout(const Layout& layout, const Grid& grid) {
  layout_ = layout;
  drawn_ = {std::min(grid.columns, size_.columns), std::min(grid.rows, size_.rows)};
  // A window 10 columns wider than the screen gets origin column 5.
  origin_ = layout.view == View::Page
                ? CellPosition{0, 0}
                : CellPosition{(size_.columns - ScreenColumns) / 2, std::max(0, (size_.rows - ScreenRows) / 2)};
  // Two bytes per drawn cell, character then attribute. The size must be set before drawCell
  // stores into it; the zeros are never compared, as a full frame writes every cell.
  shown_.assign(static_cast<std::size_t>(drawn_.columns * drawn_.rows) * 2, 0);
}

std::string FrameRenderer::renderSizeNotice(const VideoState& screen) {
  std::vector<std::string> question = questionLines(screen);
  // The same notice is not sent twice. A new window size has already cleared valid_ through
  // resize, so only the question needs comparing here.
  if (valid_ && layout_.view == View::Notice && question == noticeQuestion_) return {};
  layout_ = {};
  valid_ = true;
  cursorVisible_.reset();
  noticeQuestion_ = std::move(question);
  return sizeNotice(size_, noticeQuestion_);
}

void FrameRenderer::beginFullFrame(std::string& out, bool monochrome) {
  out += ClearTerminal;
  // Must be set before paintMargin, whose choice of attribute sequence depends on it. The resets
  // below drop what was known of the terminal, so the first cell sends its colours and an absolute
  // position.
  monochrome_ = monochrome;
  pen_.reset();
  terminalCursor_.reset();
  cursorVisible_.reset();
  paintMargin(out);
}

// Every terminal cell around the drawn cells is written as a blank, so the
// terminal's own background never shows.
void FrameRenderer::paintMargin(std::string& out) {
  const int right = origin_.column + drawn_.columns;
  for (int row = 0; row < size_.rows; ++row) {
    if (row < origin_.row || row >= origin_.row + drawn_.rows) {
      paintBlank(out, 0, row, size_.columns);
    } else {
      paintBlank(out, 0, row, origin_.column);
      paintBlank(out, right, row, size_.columns - right);
    }
  }
}

// Works in terminal coordinates, without origin_, and leaves terminalCursor_ alone. That holds
// because beginFullFrame has just emptied it, so the first cell drawn afterwards is placed
// absolutely.
void FrameRenderer::paintBlank(std::string& out, int terminalColumn, int terminalRow, int width) {
  if (width <= 0) return;
  out += cursorPosition(terminalColumn, terminalRow);
  selectAttribute(out, MarginAttribute);
  out.append(static_cast<std::size_t>(width), ' ');
}

void FrameRenderer::drawChangedCells(std::string& out, const Grid& grid) {
  for (int row = 0; row < drawn_.rows; ++row) {
    if (!rowChanged(grid, row)) continue;
    const std::uint8_t* cells = grid.cells + row * grid.stride;
    for (int column = 0; column < drawn_.columns; ++column) {
      const std::size_t shown = shownOffset(column, row);
      if (cells[column * 2] != shown_[shown] || cells[column * 2 + 1] != shown_[shown + 1]) {
        drawCell(out, grid, column, row);
      }
    }
  }
}

// One comparison where the drawn rows follow each other in memory (the
// screen in a window as wide as it or wider, the page).
bool FrameRenderer::gridChanged(const Grid& grid) const {
  const std::size_t rowBytes = static_cast<std::size_t>(drawn_.columns) * 2;
  // Rows that are clipped do not lie end to end, so the answer is a cautious yes and rowChanged
  // decides row by row.
  if (grid.stride != rowBytes) return true;
  return !std::equal(grid.cells, grid.cells + rowBytes * static_cast<std::size_t>(drawn_.rows), shown_.begin());
}

bool FrameRenderer::rowChanged(const Grid& grid, int row) const {
  const std::uint8_t* cells = grid.cells + row * grid.stride;
  return !std::equal(cells, cells + drawn_.columns * 2, shown_.begin() + static_cast<std::ptrdiff_t>(shownOffset(0, row)));
}

// shown_ is packed to the drawn width, whatever the grid's stride: with 80 drawn columns, column 3
// of row 2 is at (2 * 80 + 3) * 2 = 326.
std::size_t FrameRenderer::shownOffset(int column, int row) const {
  return static_cast<std::size_t>(row * drawn_.columns + column) * 2;
}

void FrameRenderer::drawCell(std::string& out, const Grid& grid, int column, int row) {
  moveTo(out, column, row);
  const std::uint8_t* cell = grid.cells + row * grid.stride + column * 2;
  selectAttribute(out, cell[1]);
  out += cp437Glyph(cell[0]);
  const std::size_t shown = shownOffset(column, row);
  shown_[shown] = cell[0];
  shown_[shown + 1] = cell[1];
  // After the last column the terminal waits to wrap; only an absolute move
  // is safe from there.
  if (column + 1 < drawn_.columns) {
    terminalCursor_ = CellPosition{column + 1, row};
  } else {
    terminalCursor_.reset();
  }
}

// Takes a cell of the drawn grid; origin_ is added only for an absolute move. A target further
// right in the same row is reached by a relative move or by rewriting the gap, anything else
// absolutely.
void FrameRenderer::moveTo(std::string& out, int column, int row) {
  if (terminalCursor_ && terminalCursor_->row == row && terminalCursor_->column <= column) {
    if (terminalCursor_->column == column) return;
    const std::string forward = cursorForward(column - terminalCursor_->column);
    if (!rewriteGapTo(out, column, forward.size())) out += forward;
  } else {
    out += cursorPosition(column + origin_.column, row + origin_.row);
  }
  terminalCursor_ = CellPosition{column, row};
}

// Moving right over a few unchanged cells can cost less by writing them
// again; that is done when they need no colour change and fit `budget`.
bool FrameRenderer::rewriteGapTo(std::string& out, int column, std::size_t budget) {
  // Collected apart from `out`, so giving up halfway leaves no stray glyphs. Four unchanged ASCII
  // cells take 4 bytes, as ESC [ 4 C does, and are rewritten; five never fit.
  std::string gap;
  for (int c = terminalCursor_->column; c < column; ++c) {
    const std::size_t shown = shownOffset(c, terminalCursor_->row);
    if (!looksSame(shown_[shown + 1])) return false;
    gap += cp437Glyph(shown_[shown]);
    if (gap.size() > budget) return false;
  }
  out += gap;
  return true;
}

bool FrameRenderer::looksSame(std::uint8_t attribute) const {
  // An unknown pen matches nothing, which forces the next attribute to be sent.
  if (!pen_) return false;
  if (!monochrome_) return *pen_ == attribute;
  return monochromeBold(*pen_) == monochromeBold(attribute) &&
         monochromeReverse(*pen_) == monochromeReverse(attribute);
}

void FrameRenderer::selectAttribute(std::string& out, std::uint8_t attribute) {
  if (looksSame(attribute)) return;
  out += monochrome_ ? monochromeSgr(attribute) : colourSgr(pen_, attribute);
  pen_ = attribute;
}

void FrameRenderer::placeCursor(std::string& out, const Grid& grid) {
  const int column = grid.cursorColumn;
  const int row = grid.cursorRow;
  const bool visible = row >= 0 && row < drawn_.rows && column >= 0 && column < drawn_.columns;
  if (visible) moveTo(out, column, row);
  // An empty cursorVisible_ differs from both true and false, so the state is always sent after a
  // reset. The move comes first, so the cursor appears in its new place.
  if (cursorVisible_ != visible) out += visible ? ShowCursor : HideCursor;
  cursorVisible_ = visible;
}

bool terminalIsMonochrome(const char* term, const char* noColor) {
  // An empty value counts as not set.
  if (noColor != nullptr && *noColor != '\0') return true;
  if (term == nullptr) return true;
  const std::string_view name = term;
  if (name.empty() || name == "dumb") return true;
  if (name.ends_with("-mono") || name.ends_with("-m")) return true;
  // The DEC video terminals (vt52, vt100, vt102, vt220, ...) had no colours.
  return name.size() > 2 && name.starts_with("vt") && std::isdigit(static_cast<unsigned char>(name[2]));
}

// Reads the question's row and the one below it, trimmed, still as code page 437 bytes. Blank rows
// are left out, and a questionRow outside the screen gives no lines.
std::vector<std::string> questionLines(const VideoState& screen) {
  std::vector<std::string> lines;
  if (screen.questionRow < 0 || screen.questionRow >= ScreenRows) return lines;
  for (int row = screen.questionRow; row <= std::min(screen.questionRow + 1, LastScreenRow); ++row) {
    std::string text;
    for (int column = 0; column < ScreenColumns; ++column) text += static_cast<char>(screen.memory[cellOffset(column, row)]);
    std::replace(text.begin(), text.end(), '\0', ' ');
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    lines.push_back(text.substr(first, text.find_last_not_of(' ') - first + 1));
  }
  return lines;
}

namespace {

// A paragraph broken into lines of at most `width` cells at its blanks; a
// word longer than a line is cut.
std::vector<std::string> wrapped(std::string_view paragraph, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < paragraph.size()) {
    const std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
    // `end` stays at the end of the whole word, so the part beyond `width` is dropped, not carried
    // over: at width 5, "abcdefgh ij" gives "abcde" and "ij". A width of 0 would lose every word.
    const std::string_view word = paragraph.substr(at, std::min(end - at, width));
    at = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string sizeNotice(WindowSize size, const std::vector<std::string>& question) {
  const std::vector<std::vector<std::string>> paragraphs = {
      {"Everdeck needs a window of at least " + std::to_string(ScreenColumns) + " x " +
       std::to_string(ShortestWindowRows) + "; this one is " + std::to_string(size.columns) + " x " +
       std::to_string(size.rows) + "."},
      {"Make the window larger (drag its edge or maximise it), or press Q or Ctrl-C to leave."},
      question,
  };
  // Leaves a blank column at each side, and at least 1 for wrapped to work with.
  const std::size_t width = static_cast<std::size_t>(std::max(size.columns - 2, 1));
  std::vector<std::string> lines;
  for (const std::vector<std::string>& paragraph : paragraphs) {
    if (paragraph.empty()) continue;
    if (!lines.empty()) lines.emplace_back();
    for (const std::string& text : paragraph) {
      for (std::string& line : wrapped(text, width)) lines.push_back(std::move(line));
    }
  }
  // Lines that do not fit are cut from the end, so the question goes first and the size message
  // last.
  lines.resize(std::min(lines.size(), static_cast<std::size_t>(std::max(size.rows, 1))));
  std::string out = std::string(ClearTerminal) + HideCursor;
  const int top = std::max(0, (size.rows - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // Centred by bytes, which equal cells only while the text is in code page 437; the conversion
    // to UTF-8 therefore waits until the line is written.
    out += cursorPosition(std::max(0, (size.columns - static_cast<int>(lines[i].size())) / 2), top + static_cast<int>(i));
    for (char c : lines[i]) out += cp437Glyph(static_cast<std::uint8_t>(c));
  }
  return out;
}

}  // namespace platform::terminal
