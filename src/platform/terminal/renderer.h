// Turns the PC text screen into terminal output: each frame sends only the
// cells that changed since the last one, with as few cursor moves and colour
// changes as it can, then places (or hides) the cursor. Every cell goes out
// as the UTF-8 of its code page 437 glyph, so no byte of the screen reaches
// the terminal as a control character. A terminal larger than the screen
// shows it centred in a blank margin; a smaller one shows the size notice.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/video.h"

namespace platform::terminal {

// The escape sequence that shows `attribute` whatever the terminal's state.
// Colour: PC colour n is ANSI colour [0,4,2,6,1,5,3,7][n & 7], bright for 8
// to 15 in the foreground and in the background (no blinking), and both are
// always given. Monochrome: a non-zero background is reverse video,
// foreground 15 is bold, anything else is plain; no colours are sent.
std::string attributeSgr(std::uint8_t attribute, bool monochrome);

struct TerminalSize {
  int columns = ScreenColumns;
  int rows = ScreenRows;
  bool operator==(const TerminalSize&) const = default;
  bool holdsScreen() const { return columns >= ScreenColumns && rows >= ScreenRows; }
};

class FrameRenderer {
 public:
  // The bytes that bring the terminal from the last frame to `screen`;
  // empty when nothing changed, found by one comparison of the whole
  // screen. A change of `monochrome` redraws in full.
  std::string render(const VideoState& screen, bool monochrome);
  // Forgets what the terminal shows (start-up, after a stop or the command
  // shell): the next frame clears it and draws every cell.
  void invalidate();
  // The terminal's size (80 x 25 until told); a new size is drawn afresh.
  void resize(TerminalSize size);
  // True while the terminal is too small and the notice stands in for the
  // screen.
  bool showsSizeNotice() const { return !size_.holdsScreen(); }

 private:
  struct Position {
    int column = 0;
    int row = 0;
  };

  std::string renderSizeNotice();
  void beginFullFrame(std::string& out, bool monochrome);
  void paintMargin(std::string& out);
  void paintBlank(std::string& out, int terminalColumn, int terminalRow, int width);
  void drawChangedCells(std::string& out, const VideoState& screen);
  bool rowChanged(const VideoState& screen, int row) const;
  void drawCell(std::string& out, const VideoState& screen, int column, int row);
  void moveTo(std::string& out, int column, int row);
  bool rewriteGapTo(std::string& out, int column, std::size_t budget);
  void selectAttribute(std::string& out, std::uint8_t attribute);
  bool looksSame(std::uint8_t attribute) const;
  void placeCursor(std::string& out, const VideoState& screen);

  std::array<std::uint8_t, VideoBytes> shown_{};
  TerminalSize size_;
  Position origin_;  // where the screen's top left cell is on the terminal
  bool valid_ = false;
  bool monochrome_ = false;
  std::optional<std::uint8_t> pen_;         // the attribute the terminal writes with
  std::optional<Position> terminalCursor_;  // where the terminal's cursor is
  std::optional<bool> cursorVisible_;
};

// The display question: true when the terminal shows no colours (TERM
// unset, dumb or a monochrome type such as vt100, vt220 or xterm-mono) or
// NO_COLOR is set to anything.
bool terminalIsMonochrome(const char* term, const char* noColor);

// The line shown instead of the screen while the terminal is smaller than
// 80 x 25: cleared terminal, hidden cursor, the text centred.
std::string sizeNotice(int columns, int rows);

}  // namespace platform::terminal
