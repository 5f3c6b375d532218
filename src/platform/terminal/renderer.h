// Turns the PC text screen into terminal output: each frame sends only the
// cells that changed since the last one, with as few cursor moves and colour
// changes as it can, then places (or hides) the cursor. Every cell goes out
// as the UTF-8 of its code page 437 glyph, so no byte of the screen reaches
// the terminal as a control character.
//
// A window larger than the screen shows it centred in a blank margin. A
// window of 24 rows shows 24 of the screen's 25 (see viewTop). While the
// window page is open, the window shows the page instead, from its top
// left corner. A window smaller than 80 x 24 shows the size notice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/video.h"

namespace platform::terminal {

// The escape sequence that shows `attribute` whatever the terminal's state.
// Colour: PC colour n is ANSI colour [0,4,2,6,1,5,3,7][n & 7], bright for 8
// to 15 in the foreground and in the background (no blinking), and both are
// always given. Monochrome: a non-zero background is reverse video,
// foreground 15 is bold, anything else is plain; no colours are sent.
std::string attributeSgr(std::uint8_t attribute, bool monochrome);

// The fewest rows that show the screen: one of its rows is then left out.
constexpr int ShortestWindowRows = ScreenRows - 1;

constexpr bool showsScreen(WindowSize size) {
  return size.columns >= ScreenColumns && size.rows >= ShortestWindowRows;
}

// The first screen row a window of 24 rows shows: 1 (leaving out row 0)
// when the cursor is on row 24, or when row 0 is blank and row 24 is not;
// else 0 (leaving out row 24). Rows 0 and 24 both carry something only on
// the screens of the tallest cards, where row 0 is the prompt row and row
// 24 the key-help line: the prompt, a question or a notice, and the cursor
// wherever it is, stay in view; the key help shows whenever row 0 is blank.
int viewTop(const VideoState& screen);

struct CellPosition {
  int column = 0;
  int row = 0;
  bool operator==(const CellPosition&) const = default;
};

class FrameRenderer {
 public:
  // The bytes that bring the terminal from the last frame to `screen` (or
  // to `page` while it is open); empty when nothing changed, found by one
  // comparison of the cells shown. A change of
  // `monochrome`, of the rows a short window shows or of what is shown
  // redraws in full.
  std::string render(const VideoState& screen, bool monochrome, const WindowPage& page = WindowPage{});
  // Forgets what the terminal shows (start-up, after a stop or the command
  // shell): the next frame clears it and draws every cell.
  void invalidate();
  // The terminal's size (80 x 25 until told); a new size is drawn afresh.
  void resize(WindowSize size);
  WindowSize size() const { return size_; }
  // True while the terminal is too small and the notice stands in for the
  // screen.
  bool showsSizeNotice() const { return !showsScreen(size_); }
  // The cell of the screen (or of the page) that the last frame drew at a
  // cell of the terminal; empty for the margin and the notice.
  std::optional<CellPosition> cellAt(int terminalColumn, int terminalRow) const;

 private:
  enum class View { Notice, Screen, Page };

  // What a frame shows, and where: a change of it is a full redraw.
  struct Layout {
    View view = View::Notice;
    int top = 0;            // the first screen row shown
    WindowSize pageSize{};  // of the page shown
    bool operator==(const Layout&) const = default;
  };

  // The cells a frame draws from: `rows` rows of `columns` cells,
  // `stride` bytes apart, and the cursor in the same terms.
  struct Grid {
    const std::uint8_t* cells;
    std::size_t stride;
    int columns;
    int rows;
    int cursorColumn;
    int cursorRow;
  };

  Layout layoutFor(const VideoState& screen, const WindowPage& page) const;
  Grid gridOf(const VideoState& screen, const WindowPage& page) const;
  void startLayout(const Layout& layout, const Grid& grid);
  std::string renderSizeNotice(const VideoState& screen);
  void beginFullFrame(std::string& out, bool monochrome);
  void paintMargin(std::string& out);
  void paintBlank(std::string& out, int terminalColumn, int terminalRow, int width);
  bool gridChanged(const Grid& grid) const;
  void drawChangedCells(std::string& out, const Grid& grid);
  bool rowChanged(const Grid& grid, int row) const;
  std::size_t shownOffset(int column, int row) const;
  void drawCell(std::string& out, const Grid& grid, int column, int row);
  void moveTo(std::string& out, int column, int row);
  bool rewriteGapTo(std::string& out, int column, std::size_t budget);
  void selectAttribute(std::string& out, std::uint8_t attribute);
  bool looksSame(std::uint8_t attribute) const;
  void placeCursor(std::string& out, const Grid& grid);

  std::vector<std::uint8_t> shown_;  // the drawn cells as the terminal shows them
  WindowSize size_;
  Layout layout_;
  WindowSize drawn_{0, 0};   // the part of the grid the terminal holds
  CellPosition origin_;      // where the grid's top left cell is on the terminal
  std::vector<std::string> noticeQuestion_;  // the question the notice shows
  bool valid_ = false;
  bool monochrome_ = false;
  std::optional<std::uint8_t> pen_;             // the attribute the terminal writes with
  std::optional<CellPosition> terminalCursor_;  // where the terminal's cursor is, in grid cells
  std::optional<bool> cursorVisible_;
};

// The display question: true when the terminal shows no colours (TERM
// unset, dumb or a monochrome type such as vt100, vt220 or xterm-mono) or
// NO_COLOR is set to anything.
bool terminalIsMonochrome(const char* term, const char* noColor);

// The text of the rows of a question waiting for its answer (the screen's
// questionRow and the row below it), blanks trimmed, the blank rows left
// out; empty when the program waits on no question.
std::vector<std::string> questionLines(const VideoState& screen);

// What a terminal smaller than 80 x 24 shows instead of the screen: the
// size it needs and has, how to make room or leave, and the question the
// program waits on (code page 437 text), each wrapped to the width and
// centred, on a cleared terminal with the cursor hidden.
std::string sizeNotice(WindowSize size, const std::vector<std::string>& question = {});

}  // namespace platform::terminal
